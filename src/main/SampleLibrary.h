#pragma once

#include <QString>

// Creates the database a new user starts with at path, from the template: a few songs with
// their chords, one of them in two panes, and two styles. Leaves it as the open database.
// False when the file could not be made.
bool createSampleLibrary(const QString &path);
