// SPDX-License-Identifier: GPL-3.0-or-later
// A 100,000-song import (1,000 ChordPro files of 100 songs each, as the command line runs it:
// read, converted and stored a batch of files at a time) against its floor in the same run: the
// same files read whole, each song's text inserted by one prepared statement with its search
// index row, in transactions of the same batches. Each figure is the time and the peak memory
// (resident set) of its step; the floor runs first, as the memory the allocator keeps after a
// step stays counted in the next one's.

#include "BenchSupport.h"
#include "SongFileImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int FileCount = 1000;
constexpr int SongsPerFile = 100;
constexpr int BatchFiles = 500;
constexpr double TargetMegabytes = 200;
const QString NewSong = QStringLiteral("{new_song}\n");

QByteArray chordProSong(int n)
{
    QByteArray text = "{title: Song number " + QByteArray::number(n) + "}\n{key: G}\n";
    for (int section = 0; text.size() < 1500; ++section) {
        text += "\n[Verse " + QByteArray::number(section) + "]\n";
        for (int line = 0; line < 4; ++line)
            text += "[G]Amazing [D/F#]grace how [Em7]sweet the [C]sound " +
                    QByteArray::number(line) + "\n";
    }
    return text;
}

// A figure of the process's memory in megabytes: "VmHWM:" the resident set's high-water mark
// since the last reset, "VmRSS:" the resident set now.
double megabytes(const QByteArray &figure)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(figure))
            return line.mid(figure.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The floor: every file read whole and cut at its songs, each song's text stored as it is.
bool bareImport(const QStringList &paths)
{
    QSqlDatabase db = QSqlDatabase::database(mainConnectionName());
    QSqlQuery insert(db);
    QSqlQuery index(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes,"
                                       " SongStyleID) VALUES (?, 'G', ?, '', 0)")) ||
        !index.prepare(QStringLiteral(
            "INSERT INTO SongSearch (rowid, SongTitle, Words, Notes) VALUES (?, ?, ?, '')")))
        return false;
    for (qsizetype at = 0; at < paths.size(); at += BatchFiles) {
        if (!db.transaction())
            return false;
        for (const QString &path : paths.mid(at, BatchFiles)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QString content = QString::fromUtf8(file.readAll());
            for (const QString &text : content.split(NewSong)) {
                const QString title = text.section(u'\n', 0, 0);
                insert.addBindValue(title);
                insert.addBindValue(text);
                if (!insert.exec())
                    return false;
                index.addBindValue(insert.lastInsertId());
                index.addBindValue(title);
                index.addBindValue(text);
                if (!index.exec())
                    return false;
            }
        }
        if (!db.commit())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    useOwnFolders(dir);
    QStringList paths;
    qint64 totalBytes = 0;
    for (int f = 0; f < FileCount; ++f) {
        QByteArray content;
        for (int s = 0; s < SongsPerFile; ++s) {
            if (s > 0)
                content += NewSong.toUtf8();
            content += chordProSong(f * SongsPerFile + s);
        }
        paths.append(dir.filePath(QStringLiteral("songs%1.cho").arg(f)));
        QFile file(paths.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 1;
        totalBytes += content.size();
    }
    const int total = FileCount * SongsPerFile;
    const QString target = dir.filePath(QStringLiteral("library.mdb"));
    int failures = 0;
    QElapsedTimer timer;

    if (!openEmptyLibrary(target) || !resetPeak())
        ++failures;
    timer.start();
    if (!bareImport(paths) || songCount() != total)
        ++failures;
    const double floorSeconds = timer.nsecsElapsed() / 1e9;
    const double floorPeak = megabytes("VmHWM:");

    if (!openEmptyLibrary(target) || !resetPeak())
        ++failures;
    const double before = megabytes("VmRSS:");
    timer.start();
    SongFileImport import;
    const SongFileImport::Outcome outcome = import.importFiles(paths, {});
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    const double importPeak = megabytes("VmHWM:");
    if (outcome.imported != total || songCount() != total)
        ++failures;

    out << "Import of " << total << " songs in " << FileCount << " ChordPro files ("
        << totalBytes / (1024 * 1024) << " MB): " << QString::number(importSeconds, 'f', 1)
        << " s, peak memory " << QString::number(importPeak, 'f', 0) << " MB (before it "
        << QString::number(before, 'f', 0) << " MB); floor "
        << QString::number(floorSeconds, 'f', 1) << " s, peak memory "
        << QString::number(floorPeak, 'f', 0) << " MB; ratio "
        << QString::number(importSeconds / floorSeconds, 'f', 2) << " (target: memory under "
        << TargetMegabytes << " MB)"
        << (failures || importPeak > TargetMegabytes ? " (FAILED)" : "") << '\n';
    return failures || importPeak > TargetMegabytes ? 1 : 0;
}
