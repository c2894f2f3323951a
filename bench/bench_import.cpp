// SPDX-License-Identifier: GPL-3.0-or-later
// The import of 10,000 songs with about 3 KB of words each from another song database, through the
// File menu's command with its progress dialog, against two floors: the same rows read by one bare
// query and written by one prepared insert in one transaction; and the same again with the search
// index filled from them in that transaction, the work every song write now includes. Each run
// imports into a fresh copy of the template; each figure is the median of several runs.

#include "BenchSupport.h"
#include "DatabaseFiles.h"
#include "Prompter.h"
#include "SongDatabase.h"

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

constexpr int SongCount = 10000;
constexpr int Runs = 5;

bool fillSource(const QString &path)
{
    if (!QFile::copy(ensureTemplate(), path) || !OpenDatabase(path))
        return false;
    QSqlDatabase db = QSqlDatabase::database(mainConnectionName());
    QSqlQuery query(db);
    if (!db.transaction())
        return false;
    query.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID)"
                                 " VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < SongCount; ++i) {
        QString words = QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}");
        while (words.size() < 3000)
            words += QStringLiteral("\\cf1\\b G\\cf0\\b0  Amazing grace %1\\par ").arg(i);
        query.addBindValue(QStringLiteral("SONG NUMBER %1").arg(i));
        query.addBindValue(QStringLiteral("G Major"));
        query.addBindValue(words + QLatin1Char('}'));
        query.addBindValue(QStringLiteral("Notes %1").arg(i));
        query.addBindValue(i % 4);
        if (!query.exec())
            return false;
    }
    query.finish();
    return db.commit();
}

// The floor: every source row read by one query and inserted in one transaction; with the index,
// the search rows are added from them by one statement before the commit.
bool bareImport(const QString &source, SearchIndex index)
{
    bool ok = false;
    {
        QSqlDatabase from = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "floor");
        from.setDatabaseName(source);
        QSqlDatabase to = QSqlDatabase::database(mainConnectionName());
        ok = from.open() && to.transaction();
        QSqlQuery read(from);
        read.setForwardOnly(true);
        ok = ok && read.exec(QStringLiteral(
                       "SELECT SongTitle, SongKey, Words, Notes, SongStyleID FROM Songs"));
        QSqlQuery insert(to);
        ok = ok && insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words,"
                                                 " Notes, SongStyleID) VALUES (?, ?, ?, ?, ?)"));
        while (ok && read.next()) {
            for (int c = 0; c < 5; ++c)
                insert.addBindValue(read.value(c));
            ok = insert.exec();
        }
        insert.finish();
        ok = ok && (index == SearchIndex::Without || fillSearchIndex(to));
        ok = ok && to.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    useOwnFolders(dir);
    BenchPrompter prompter;
    prompter.file = dir.filePath(QStringLiteral("source.mdb"));
    if (!fillSource(prompter.file)) {
        out << "could not make the source: " << LastErrorDescription() << '\n';
        return 1;
    }
    Prompter::install(&prompter);
    const QString target = dir.filePath(QStringLiteral("library.mdb"));
    QList<double> importTimes;
    QList<double> floorTimes;
    QList<double> indexedFloorTimes;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        DatabaseFiles files(nullptr);
        if (!openEmptyLibrary(target))
            ++prompter.failures;
        timer.start();
        files.import();
        importTimes.append(timer.nsecsElapsed() / 1e6);
        if (songCount() != SongCount)
            ++prompter.failures;

        if (!openEmptyLibrary(target))
            ++prompter.failures;
        timer.start();
        if (!bareImport(prompter.file, SearchIndex::Without))
            ++prompter.failures;
        floorTimes.append(timer.nsecsElapsed() / 1e6);

        if (!openEmptyLibrary(target))
            ++prompter.failures;
        timer.start();
        if (!bareImport(prompter.file, SearchIndex::With))
            ++prompter.failures;
        indexedFloorTimes.append(timer.nsecsElapsed() / 1e6);
    }
    Prompter::install(nullptr);
    const double figure = medianMs(importTimes);
    const double base = medianMs(floorTimes);
    out << "Import from another database, " << SongCount
        << " songs: " << QString::number(figure, 'f', 1) << " ms, floor "
        << QString::number(base, 'f', 1) << " ms, ratio " << QString::number(figure / base, 'f', 2)
        << (prompter.failures ? " (FAILED)" : "") << '\n';
    const double indexedBase = medianMs(indexedFloorTimes);
    out << "Import from another database, " << SongCount
        << " songs: " << QString::number(figure, 'f', 1) << " ms, floor with the search index "
        << QString::number(indexedBase, 'f', 1) << " ms, ratio "
        << QString::number(figure / indexedBase, 'f', 2) << '\n';
    return prompter.failures ? 1 : 0;
}
