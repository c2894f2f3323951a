// SPDX-License-Identifier: GPL-3.0-or-later
// The import of 1,000 ChordPro files of about 1.5 KB each, as the File menu's preview and the
// command line run it (read every file, then store each file's songs in a transaction of its own),
// against its floor: the same files read whole and the same rows inserted by one prepared
// statement in one transaction; also against that floor with the search index filled from the
// rows in the same transaction, as every song write keeps it. Each run imports into a fresh copy
// of the template; each figure is the median of several runs.

#include "BenchSupport.h"
#include "SongDatabase.h"
#include "SongFileImport.h"
#include "SongFiles.h"
#include "StoredSong.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int FileCount = 1000;
constexpr int Runs = 5;

QByteArray chordProFile(int n)
{
    QByteArray text = "{title: Song number " + QByteArray::number(n) +
                      "}\n{key: G}\n{artist: Someone}\n{capo: 2}\n";
    for (int section = 0; text.size() < 1500; ++section) {
        text += section % 2 ? "\n{start_of_chorus}\n"
                            : "\n[Verse " + QByteArray::number(section) + "]\n";
        for (int line = 0; line < 4; ++line)
            text += "[G]Amazing [D/F#]grace how [Em7]sweet the [C]sound " +
                    QByteArray::number(line) + "\n";
        if (section % 2)
            text += "{end_of_chorus}\n";
    }
    return text;
}

// The floor: every file read whole, then the rows the import makes (made beforehand) inserted in
// one transaction, with or without filling the search index from them.
bool bareImport(const QStringList &paths, const QList<Song> &rows, SearchIndex index)
{
    qint64 bytes = 0;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        bytes += file.readAll().size();
    }
    QSqlDatabase db = QSqlDatabase::database(mainConnectionName());
    if (bytes == 0 || !db.transaction())
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes,"
                                  " SongStyleID) VALUES (?, ?, ?, ?, ?)"));
    for (const Song &song : rows) {
        insert.addBindValue(song.SongTitle);
        insert.addBindValue(song.SongKey);
        insert.addBindValue(song.Words);
        insert.addBindValue(song.Notes);
        insert.addBindValue(0);
        if (!insert.exec())
            return false;
    }
    insert.finish();
    return (index == SearchIndex::Without || fillSearchIndex(db)) && db.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    useOwnFolders(dir);
    QStringList paths;
    QList<Song> rows;
    qint64 totalBytes = 0;
    for (int n = 0; n < FileCount; ++n) {
        const QString path = dir.filePath(QStringLiteral("song%1.cho").arg(n));
        const QByteArray content = chordProFile(n);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 1;
        file.close();
        totalBytes += content.size();
        paths.append(path);
        SongFile read = readSongFile(path);
        QStringList problems;
        rows.append(librarySong(read.songs.value(0), &problems));
    }

    const QString target = dir.filePath(QStringLiteral("library.mdb"));
    QList<double> importTimes;
    QList<double> floorTimes;
    QList<double> indexedFloorTimes;
    QList<double> readTimes; // of the import: reading and parsing the files
    int failures = 0;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        if (!openEmptyLibrary(target))
            ++failures;
        timer.start();
        SongFileImport import;
        import.read(paths);
        readTimes.append(timer.nsecsElapsed() / 1e6);
        const SongFileImport::Outcome outcome = import.store();
        importTimes.append(timer.nsecsElapsed() / 1e6);
        if (outcome.imported != FileCount || songCount() != FileCount)
            ++failures;

        if (!openEmptyLibrary(target))
            ++failures;
        timer.start();
        if (!bareImport(paths, rows, SearchIndex::Without))
            ++failures;
        floorTimes.append(timer.nsecsElapsed() / 1e6);

        if (!openEmptyLibrary(target))
            ++failures;
        timer.start();
        if (!bareImport(paths, rows, SearchIndex::With))
            ++failures;
        indexedFloorTimes.append(timer.nsecsElapsed() / 1e6);
    }
    const double figure = medianMs(importTimes);
    const double base = medianMs(floorTimes);
    const double indexedBase = medianMs(indexedFloorTimes);
    out << "Import of " << FileCount << " ChordPro files (" << totalBytes / FileCount
        << " bytes each): " << QString::number(figure, 'f', 1) << " ms (reading and parsing "
        << QString::number(medianMs(readTimes), 'f', 1) << " ms), floor "
        << QString::number(base, 'f', 1) << " ms, ratio " << QString::number(figure / base, 'f', 2)
        << "; floor with the search index " << QString::number(indexedBase, 'f', 1) << " ms, ratio "
        << QString::number(figure / indexedBase, 'f', 2) << " (target: under 2 and under 500 ms)"
        << (failures ? " (FAILED)" : "") << '\n';
    return failures ? 1 : 0;
}
