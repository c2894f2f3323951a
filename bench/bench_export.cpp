// SPDX-License-Identifier: GPL-3.0-or-later
// The new-database export of 10,000 selected songs with about 3 KB of words each, against two
// floors: the template copied by hand and the same rows read by one bare query and written by one
// prepared insert in one transaction; and the same again with the new file's search index filled
// in that transaction. Each figure is the median of several runs.

#include "BenchSupport.h"
#include "ListFills.h"
#include "Prompter.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// The export copies every one of these songs on each run, each with about 3 KB of words.
constexpr int SongCount = 10000;
// With five runs, medianMs takes the third-fastest time, at index 5 / 2 = 2.
constexpr int Runs = 5;

// Fills the open main library with SongCount songs in one transaction, all of style 0. It returns
// false at the first insert that fails, and then leaves the transaction uncommitted.
bool fillDatabase()
{
    QSqlDatabase db = QSqlDatabase::database(mainConnectionName());
    QSqlQuery query(db);
    if (!db.transaction())
        return false;
    query.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID)"
                                 " VALUES (?, ?, ?, ?, 0)"));
    for (int i = 0; i < SongCount; ++i) {
        QString words = QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}");
        // The words grow a whole line at a time, so each text ends at 3000 characters or a little
        // over.
        while (words.size() < 3000)
            words += QStringLiteral("\\cf1\\b G\\cf0\\b0  Amazing grace %1\\par ").arg(i);
        query.addBindValue(QStringLiteral("SONG NUMBER %1").arg(i));
        query.addBindValue(QStringLiteral("G"));
        query.addBindValue(words + QLatin1Char('}'));
        query.addBindValue(QStringLiteral("Notes %1").arg(i));
        if (!query.exec())
            return false;
    }
    return db.commit();
}

// The floor: template copied, every song read by one query and inserted in one transaction, with
// or without the search index.
bool bareExport(const QString &target, SearchIndex index)
{
    // QFile::copy does not overwrite a file, so the previous run's floor must go first.
    QFile::remove(target);
    if (!QFile::copy(ensureTemplate(), target))
        return false;
    bool ok = false;
    {
        // A connection of its own, so the main connection stays free for the read below.
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "floor");
        out.setDatabaseName(target);
        // Each step is chained onto ok, so a failure skips the rest but still reaches
        // removeDatabase.
        ok = out.open() && out.transaction();
        QSqlQuery read(QSqlDatabase::database(mainConnectionName()));
        read.setForwardOnly(true);
        ok = ok && read.exec(QStringLiteral("SELECT SongTitle, SongKey, Words, Notes FROM Songs"));
        QSqlQuery insert(out);
        ok = ok && insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words,"
                                                 " Notes, SongStyleID) VALUES (?, ?, ?, ?, 0)"));
        while (ok && read.next()) {
            for (int c = 0; c < 4; ++c)
                insert.addBindValue(read.value(c));
            ok = insert.exec();
        }
        // Ends the insert statement's active state before the index fill and the commit.
        insert.finish();
        // The search-index rows are added inside the same transaction, as every song write does.
        ok = ok && (index == SearchIndex::Without || fillSearchIndex(out));
        ok = ok && out.commit();
    }
    // Runs after the block, so out, read and insert are already destroyed and no longer use the
    // connection.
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
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    if (!QFile::copy(ensureTemplate(), path) || !OpenDatabase(path) || !fillDatabase()) {
        out << "could not make the database: " << LastErrorDescription() << '\n';
        return 1;
    }
    // Answers the dialog's questions without a window, and counts an exclamation or critical
    // message as a failure.
    BenchPrompter prompter;
    Prompter::install(&prompter);
    SongListView songs;
    // The rows of this view are the selection each export dialog is given.
    FillSongView(&songs, 0, QStringLiteral("-"));

    const QString folder = dir.filePath(QStringLiteral("out"));
    QList<double> exportTimes;
    QList<double> floorTimes;
    QList<double> indexedFloorTimes;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        // A new dialog for each run, so no state carries over from the last export.
        frmExport dialog(songs.rows());
        dialog.findChild<QLineEdit *>(QStringLiteral("txtExportPath"))->setText(dir.path());
        dialog.optExport(2)->click();
        dialog.findChild<QLineEdit *>(QStringLiteral("txtNewDatabase"))->setText("exported");
        // Only the OK click is timed; setting up the dialog is left out.
        timer.start();
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        exportTimes.append(timer.nsecsElapsed() / 1e6);

        timer.start();
        // A failed floor counts as a failure, just like a warning shown by the prompter.
        if (!bareExport(dir.filePath(QStringLiteral("floor.mdb")), SearchIndex::Without))
            ++prompter.failures;
        floorTimes.append(timer.nsecsElapsed() / 1e6);

        // Reuses floor.mdb, which bareExport removes and copies again from the template.
        timer.start();
        if (!bareExport(dir.filePath(QStringLiteral("floor.mdb")), SearchIndex::With))
            ++prompter.failures;
        indexedFloorTimes.append(timer.nsecsElapsed() / 1e6);
    }
    // Uninstalls the prompter before it goes out of scope at the end of main.
    Prompter::install(nullptr);
    const double figure = medianMs(exportTimes);
    const double base = medianMs(floorTimes);
    out << "Export into a new database, " << SongCount
        << " songs: " << QString::number(figure, 'f', 1) << " ms, floor "
        << QString::number(base, 'f', 1) << " ms, ratio " << QString::number(figure / base, 'f', 2)
        << (prompter.failures ? " (FAILED)" : "") << '\n';
    // The same export figure is compared a second time, now against the floor that also fills the
    // search index.
    const double indexedBase = medianMs(indexedFloorTimes);
    out << "Export into a new database, " << SongCount
        << " songs: " << QString::number(figure, 'f', 1) << " ms, floor with the search index "
        << QString::number(indexedBase, 'f', 1) << " ms, ratio "
        << QString::number(figure / indexedBase, 'f', 2) << '\n';
    // Status 1 when any message or floor failed in any run.
    return prompter.failures ? 1 : 0;
}
