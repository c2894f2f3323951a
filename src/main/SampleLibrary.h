// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Creates the database a new user starts with at path, from the template, unless there is a file
// at path: a few songs with their chords, one of them in two panes, and two styles. The library
// appears at path whole or not at all, also when two copies of the program start at once or one is
// killed on the way. False with the error record naming the folder and the cause when it could not
// be made.
bool createSampleLibrary(const QString &path);
