#pragma once

#include "SongFiles.h"

#include <QStringList>

// Song files brought into the open library: read all first (what the preview shows), then
// stored in one transaction with a savepoint per file, so a file goes in whole or not at all and
// a file the library refuses leaves the others in.
class SongFileImport
{
public:
    // Reads every file; one that cannot be read keeps its error and is skipped by store().
    void read(const QStringList &paths);
    const QList<SongFile> &files() const { return m_files; }
    int songCount() const;

    struct Outcome
    {
        int imported = 0;
        int skipped = 0; // songs refused, and files that gave no song
        // One line per song imported or skipped, and per file skipped, with the reason; each
        // song imported is followed by what its conversion noted (the preview's problems), one
        // line each, indented by two spaces.
        QStringList lines;
    };
    Outcome store();

private:
    QList<SongFile> m_files;
};
