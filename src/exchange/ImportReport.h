// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// How the songs an import found were accounted for: found = imported + alreadyThere + skipped +
// notReached, always.
struct ImportCounts
{
    int imported = 0;
    int alreadyThere = 0; // same title and words in the library; not added again
    int skipped = 0;      // songs refused, and files that gave no song
    int notReached = 0;   // left when the import was cancelled
    int found() const { return imported + alreadyThere + skipped + notReached; }
};

// "Found 12 songs: 9 imported, 2 already there, 1 skipped." and, after a cancel, how many were
// not imported because of it.
QString importSummary(const ImportCounts &counts);

// Writes the summary and lines to a new report file beside the library file (in the data folder
// for a library on a server, or when the library's folder cannot be written): its path, or "" with
// the reason in error.
QString writeImportReport(const QString &summary, const QStringList &lines, QString *error);
