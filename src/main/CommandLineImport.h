// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QTextStream;

// `--database FILE` naming a file that does not exist: makes a new empty song database there from
// the template and says so on out. True when location exists, is a server address or was made;
// false after saying why not on err.
bool createMissingLibrary(const QString &location, QTextStream &out, QTextStream &err);

// `melvane --import FILE... [--database FILE]`: imports song files (a folder: every file in it
// and its subfolders) into a library without a
// window. The library is database (a file or a server address), or when that is empty the one the
// settings name, made as the first start makes it when there is none yet; a server database
// without a library gets one, and a server's password is taken from PGPASSWORD or ~/.pgpass, never
// asked for. Chords take the chord colour of the settings. A library file found damaged is not
// written: its damage and the repair are named on err. Writes one line per song imported or
// skipped (and per file skipped), each imported song followed by its conversion notes indented,
// to out, and why a library could not be opened to err; control characters are printed as
// escapes, then the count and where the report file is. Returns the exit code: 0 when every song
// was imported or already there, 1 when anything was skipped or the library did not open or is
// damaged.
// With addAgain, songs already in the library (same title and words) are added again.
int importFromCommandLine(const QStringList &files, const QString &database, QTextStream &out,
                          QTextStream &err, bool addAgain = false);
