// SPDX-License-Identifier: GPL-3.0-or-later
// The usage report over 100,000 history rows of 2,000 songs sung through a year, as its window
// reads and shows it, against its floor: the bare grouped query with every value read. Each
// figure is the median of several runs.

#include "BenchSupport.h"
#include "SongDatabase.h"
#include "UsageReportModel.h"
#include "frmUsageReport.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// Songs inserted; the check in main expects the report to find all of them.
constexpr int SongCount = 2000;
constexpr int HistoryRows = 100000;
// Timed runs of each measurement; the median of seven is the fourth.
constexpr int Runs = 7;

bool fillLibrary(const QString &path, const QDateTime &start)
{
    // QFile::copy does not overwrite an existing file, so a leftover library also fails here. On
    // any false return, main prints LastErrorDescription.
    if (!QFile::copy(ensureTemplate(), path) || !OpenDatabase(path))
        return false;
    // Works through the connection OpenDatabase opened, found by its name.
    QSqlDatabase db = QSqlDatabase::database(mainConnectionName());
    // Every insert runs in one transaction. The first failed exec returns false before any commit.
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    // Only the title is bound; key, words, notes and style are fixed in the statement.
    query.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID)"
                                 " VALUES (?, 'G Major', '', '', 0)"));
    for (int i = 0; i < SongCount; ++i) {
        query.addBindValue(QStringLiteral("SONG NUMBER %1").arg(i));
        if (!query.exec())
            return false;
    }
    query.prepare(QStringLiteral("INSERT INTO SongUsage (SongID, SongTitle, UsedAt, MarkedBy)"
                                 " VALUES (?, ?, ?, 'Performance')"));
    // Spreads the rows evenly over one year by integer division. A 365-day year is 31,536,000 s /
    // 100,000 = 315 s per row, so the last row falls just short of a year after start.
    const qint64 step = start.secsTo(start.addYears(1)) / HistoryRows;
    for (int i = 0; i < HistoryRows; ++i) {
        // Some songs far more often than others, as in a real year.
        const int song = (i * 7919) % (i % 3 == 0 ? 50 : SongCount);
        query.addBindValue(song + 1);
        query.addBindValue(QStringLiteral("SONG NUMBER %1").arg(song));
        // This fixed-width format orders as text in the same way as in time, which the >= and <
        // comparisons of bareReport rely on.
        query.addBindValue(start.addSecs(step * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (!query.exec())
            return false;
    }
    // Releases the prepared statement before the commit.
    query.finish();
    return db.commit();
}

// The floor: the grouped query alone, every value read.
int bareReport(const QDateTime &from, const QDateTime &to)
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    // Forward-only, so rows already read are not kept.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT SongID, SongTitle, COUNT(*), MAX(UsedAt) FROM SongUsage"
                                 " WHERE UsedAt >= ? AND UsedAt < ? GROUP BY SongID"));
    query.addBindValue(from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    query.addBindValue(to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!query.exec())
        return -1;
    int rows = 0;
    while (query.next()) {
        // Each value is read and thrown away, so fetching every column is part of the floor's
        // cost.
        for (int c = 0; c < 4; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    useOwnFolders(dir);
    // The report covers from a year ago to today, matching the dates of the inserted history.
    const QDate first = QDate::currentDate().addYears(-1);
    const QDate last = QDate::currentDate();
    if (!fillLibrary(dir.filePath(QStringLiteral("library.mdb")), first.startOfDay().toUTC())) {
        out << "could not make the library: " << LastErrorDescription() << '\n';
        return 1;
    }
    frmUsageReport window;
    // The window's date fields are found by object name and set to the same span the floor uses.
    window.findChild<QDateEdit *>(QStringLiteral("dtpFrom"))->setDate(first);
    window.findChild<QDateEdit *>(QStringLiteral("dtpTo"))->setDate(last);
    const QDateTime from = first.startOfDay().toUTC();
    // to is the start of the day after last, so the half-open range includes all of today.
    const QDateTime to = last.addDays(1).startOfDay().toUTC();

    int failures = 0;
    QList<double> reportTimes;
    QList<double> floorTimes;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        timer.start();
        window.refresh();
        reportTimes.append(timer.nsecsElapsed() / 1e6);
        timer.start();
        const int rows = bareReport(from, to);
        floorTimes.append(timer.nsecsElapsed() / 1e6);
        // A run fails if the floor misses any song, or if the window's model shows a different
        // number of rows than the floor found.
        if (rows != SongCount || window.model()->rowCount() != rows)
            ++failures;
    }
    const double figure = medianMs(reportTimes);
    const double base = medianMs(floorTimes);
    out << "Usage report, " << HistoryRows << " rows of " << SongCount
        << " songs: " << QString::number(figure, 'f', 1) << " ms, floor "
        << QString::number(base, 'f', 1) << " ms, ratio " << QString::number(figure / base, 'f', 2)
        << (failures ? " (FAILED)" : "") << '\n';
    // The exit status is 1 when any run failed, even though the figures are still printed.
    return failures ? 1 : 0;
}
