#pragma once

#include "SongFiles.h"

#include <QStringList>
#include <functional>

// Song files brought into the open library a batch at a time: each batch is stored in one
// transaction with a savepoint per file only where the library refuses a song, so a file goes in
// whole or not at all and a file the library refuses leaves the others in. Memory holds one batch
// of files, not the whole import.
class SongFileImport
{
public:
    // What the import asks of whoever runs it; each may be left empty.
    struct Hooks
    {
        // The lines of a batch (as Outcome::lines), once its transaction is committed.
        std::function<void(const QStringList &lines)> stored;
        // Another program held the library file locked past the usual wait, so a batch could not
        // be stored: waits for the lock to end, told what is waited for. True to store the batch
        // again, false to stop the import there. Without it the import stops.
        std::function<bool(const QString &what)> waitForLock;
    };

    // Reads every file, for the preview; one that cannot be read keeps its error and is skipped
    // by store().
    void read(const QStringList &paths);
    const QList<SongFile> &files() const { return m_files; }
    int songCount() const;

    struct Outcome
    {
        int imported = 0;
        int skipped = 0; // songs refused, and files that gave no song
        // Files never stored because the import stopped (another program kept the library
        // locked, or its server stalled or went away); the last line says so, with how many
        // went in.
        int notImported = 0;
        // One line per song imported or skipped, and per file skipped, with the reason; each
        // song imported is followed by what its conversion noted (the preview's problems), one
        // line each, indented by two spaces; last, the line of a stop. importFiles() keeps only
        // that last line: it hands the others to Hooks::stored.
        QStringList lines;
    };
    // Stores the files read.
    Outcome store(const Hooks &hooks = {});
    // Reads and stores paths a batch at a time.
    static Outcome importFiles(const QStringList &paths, const Hooks &hooks);

private:
    QList<SongFile> m_files;
};
