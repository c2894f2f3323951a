// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryOpening.h"

#include "Prompter.h"
#include "ServerAddress.h"
#include "SongDatabase.h"

#include <QHash>

namespace {

const QString ServerTitle = QStringLiteral("Open Server Library");

// The passwords that opened a server library in this run, by address, for opening it again.
QHash<QString, QString> &knownPasswords()
{
    // Created on first use and kept for the rest of the run, in memory only.
    static QHash<QString, QString> passwords;
    return passwords;
}

// "songs" on db.example.org, as the questions name a server database.
QString serverDatabaseName(const QString &address)
{
    const std::optional<ServerAddress> parts = parseServerAddress(address);
    // An address that does not parse is shown as typed.
    if (!parts)
        return address;
    return QStringLiteral("\"%1\" on %2").arg(parts->database, parts->host);
}

LibraryOpen opened(const QString &address, const QString &password)
{
    // Only a password that opened the library is kept, replacing any earlier one for that address.
    knownPasswords().insert(address, password);
    return LibraryOpen::Opened;
}

} // namespace

LibraryOpen openLibraryAsking(const QString &location)
{
    // A file gets one attempt and never asks.
    if (!isServerAddress(location))
        return OpenDatabase(location) ? LibraryOpen::Opened : LibraryOpen::Failed;
    // When no password is known yet, the empty one is tried.
    QString password = knownPasswords().value(location);
    // Each pass tries the latest password. The loop ends on opening, a cancel, or any other error.
    for (;;) {
        if (OpenDatabase(location, password))
            return opened(location, password);
        switch (LastErrorNumber()) {
        case ServerPasswordNeeded: {
            QString prompt = QStringLiteral("The password of the server library %1:")
                                 .arg(serverDatabaseName(location));
            // A refused password: the server says why before the box asks again.
            if (!password.isEmpty())
                prompt = LastErrorDescription() + QStringLiteral("\n\n") + prompt;
            password =
                Prompter::current().password(prompt, QStringLiteral("Server Library Password"));
            // An empty typed password is taken as a cancel, so the empty one is never retried.
            if (password.isEmpty())
                return LibraryOpen::Cancelled;
            break;
        }
        case NoLibraryOnServer:
            if (!Prompter::ask(QStringLiteral("The server database %1 holds no song library. "
                                              "Create one there?")
                                   .arg(serverDatabaseName(location)),
                               ServerTitle))
                return LibraryOpen::Cancelled;
            // The library is created with the last password tried.
            if (!CreateServerLibrary(location, password))
                return LibraryOpen::Failed;
            return opened(location, password);
        default:
            return LibraryOpen::Failed;
        }
    }
}

bool reopenLibrary(const QString &location)
{
    // The password is empty when none opened this location in this run. Nothing is asked.
    return OpenDatabase(location, knownPasswords().value(location));
}
