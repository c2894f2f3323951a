// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportReport.h"
#include "SongDatabase.h"
#include "SongFiles.h"

#include <QHash>
#include <QStringList>
#include <functional>

// Song files brought into the open library a batch at a time: each batch is stored in one
// transaction with a savepoint per file only where the library refuses a song, so a file goes in
// whole or not at all and a file the library refuses leaves the others in. A song already in the
// library (same title and words) is not added again unless asked; one that only shares its title
// is added and marked. OpenSong sets become song lists. The command line reads the files a batch
// at a time too, so memory holds one batch, not the whole import.
class SongFileImport
{
public:
    // What the import asks of whoever runs it; each may be left empty.
    struct Hooks
    {
        // The lines of a batch (as Outcome::lines), told before its transaction is committed
        // and again as they end up when the commit failed: a kill leaves no song stored that
        // was not told.
        std::function<void(const QStringList &lines)> stored;
        // Another program held the library file locked past the usual wait, so a batch could not
        // be stored: waits for the lock to end, told what is waited for. True to store the batch
        // again, false to stop the import there. Without it the import stops.
        std::function<bool(const QString &what)> waitForLock;
        // Hears of the songs done every hundred songs; returning false cancels the rest, and the
        // songs done are stored.
        ProgressReport progress;
    };

    // Reads every file, for the preview; one that cannot be read keeps its error and is skipped
    // by store().
    void read(const QStringList &paths);
    const QList<SongFile> &files() const { return m_files; }
    int songCount() const;

    // Songs already in the library are added again.
    void setAddAgain(bool addAgain) { m_addAgain = addAgain; }

    struct Outcome : ImportCounts
    {
        // Files never stored because the import stopped (another program kept the library
        // locked, or its server stalled or went away); the last line says so, with how many
        // went in.
        int notImported = 0;
        // One line per song imported, already there or skipped, and per file skipped, with the
        // reason; each song imported is followed by what its conversion noted (the preview's
        // problems), one line each, indented by two spaces; last, the line of a stop or a cancel.
        QStringList lines;
        QString summary;    // importSummary()
        QString reportPath; // where summary and lines were written; "" when they could not be
        QString reportError;
    };
    // Stores the files read.
    Outcome store(const Hooks &hooks = {});
    // Reads and stores paths a batch at a time.
    Outcome importFiles(const QStringList &paths, const Hooks &hooks);

private:
    class Storing;
    // Each OpenSong set read becomes a stored song list of its songs that are in the library
    // (those of this import matched by their files), its other songs named in lines.
    void makeSetLists(const QList<SongFile> &sets, QStringList *lines);

    QList<SongFile> m_files;
    bool m_addAgain = false;
    // The song each song file gave, imported or already there, by the file's canonical path.
    QHash<QString, Song> m_made;
};
