// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How an attempt to open a library ended.
enum class LibraryOpen
{
    Opened,
    Failed,   // error record set
    Cancelled // the user stopped: a password or a new library declined
};

// Opens location (a file or a server address) as the main database, as OpenDatabase() does. A
// server library is tried with the password typed for it earlier in this run, if any; when the
// server wants one, it is asked for through the prompter, again with the server's text while the
// server refuses it; a server database without a library is offered a new one. Passwords are
// kept in memory only.
LibraryOpen openLibraryAsking(const QString &location);
// Opens location again without asking (the library in use, after another did not open), with
// the password typed for it in this run.
bool reopenLibrary(const QString &location);
