#pragma once

#include "ImportReport.h"
#include "SongDatabase.h"
#include "SongFiles.h"

#include <QHash>
#include <QStringList>

// Song files brought into the open library: read all first (what the preview shows), then
// stored some thousands of songs to a transaction with a savepoint per file, so a file goes in
// whole or not at all (one of more songs than that in parts) and a file the library refuses
// leaves the others in. A song already in the library (same title and words) is not added again
// unless asked; one that only shares its title is added and marked. OpenSong sets become song
// lists.
class SongFileImport
{
public:
    // Reads every file; one that cannot be read keeps its error and is skipped by store().
    void read(const QStringList &paths);
    const QList<SongFile> &files() const { return m_files; }
    int songCount() const;

    // Songs already in the library are added again.
    void setAddAgain(bool addAgain) { m_addAgain = addAgain; }

    struct Outcome : ImportCounts
    {
        // One line per song imported, already there or skipped, and per file skipped, with the
        // reason; each song imported is followed by what its conversion noted (the preview's
        // problems), one line each, indented by two spaces.
        QStringList lines;
        QString summary;    // importSummary()
        QString reportPath; // where summary and lines were written; "" when they could not be
        QString reportError;
    };
    // progress hears of the songs done every hundred songs; returning false cancels the rest,
    // and the songs done are stored.
    Outcome store(const ProgressReport &progress = {});

private:
    // Each OpenSong set read becomes a stored song list of its songs that are in the library
    // (those of this import matched by their files), its other songs named in lines.
    void makeSetLists(QStringList *lines);

    QList<SongFile> m_files;
    bool m_addAgain = false;
    // The song each song file gave, imported or already there, by the file's canonical path.
    QHash<QString, Song> m_made;
};
