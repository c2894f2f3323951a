// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongFolders.h"

#include <QCollator>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

QStringList songFilesIn(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        // A path that is not a folder, including one that does not exist, is passed on as given,
        // so reading it reports its own error.
        if (!QFileInfo(path).isDir()) {
            files.append(path);
            continue;
        }
        QStringList found;
        QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        // Numeric mode puts "Song 2" before "Song 10"; each folder's files are sorted on their own
        // and follow the files before it.
        QCollator collator;
        collator.setNumericMode(true);
        std::sort(found.begin(), found.end(), collator);
        files += found;
    }
    return files;
}
