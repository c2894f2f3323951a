// SPDX-License-Identifier: GPL-3.0-or-later
// FillSongView over 10,000 songs with about 3 KB of words each, against its floor: the same rows
// read by one bare query and set into the same kind of view directly. Each figure is the median of
// several runs and includes the first paint of the shown view.

#include "BenchSupport.h"
#include "ListFills.h"
#include "SongDatabase.h"
#include "SongListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

constexpr int SongCount = 10000;
constexpr int StyleCount = 20;
constexpr int Runs = 15;

// Builds an RTF text of at least `bytes` characters: a header with a font and colour table, then
// copies of one chord-and-lyric line until the length is reached. The result overshoots by less
// than one appended line, plus the closing brace.
QString wordsOfSize(int n, int bytes)
{
    QString words = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                                   "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}");
    while (words.size() < bytes)
        words += QStringLiteral("\\cf2\\b G\\cf1\\b0  Amazing grace how sweet the sound %1\\par ")
                     .arg(n);
    return words + QLatin1Char('}');
}

bool fillDatabase(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection);
    QSqlQuery query(db);
    // All inserts run in one transaction, and the function returns false at the first step that
    // fails.
    if (!db.transaction())
        return false;
    query.prepare(QStringLiteral("INSERT INTO SongStyles (Description) VALUES (?)"));
    // The style descriptions run from "STYLE 1" to "STYLE 20", one row each.
    for (int i = 1; i <= StyleCount; ++i) {
        query.addBindValue(QStringLiteral("STYLE %1").arg(i));
        if (!query.exec())
            return false;
    }
    query.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID)"
                                 " VALUES (?, ?, ?, ?, ?)"));
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int i = 0; i < SongCount; ++i) {
        // The leading letter cycles with the song number. For example, i = 29 gives 29 % 26 = 3,
        // so the title is "DSONG NUMBER 29".
        query.addBindValue(letters.at(i % 26) + QStringLiteral("SONG NUMBER %1").arg(i));
        query.addBindValue(QStringLiteral("G"));
        query.addBindValue(wordsOfSize(i, 3000));
        query.addBindValue(QStringLiteral("Notes for song %1").arg(i));
        // The style number cycles from 0 to 21. For example, i = 25 gives 25 % 22 = 3.
        query.addBindValue(i % (StyleCount + 2)); // 0 and one missing style among them
        if (!query.exec())
            return false;
    }
    return db.commit();
}

// The floor: one bare query, the rows built and set into the view.
void bareFill(SongListView &view, const QString &where)
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    // A forward-only query keeps the driver from caching rows it has already passed.
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT Songs.SongID, Songs.SongTitle, Songs.SongKey,"
                              " SongStyles.Description, Songs.Notes FROM Songs LEFT JOIN"
                              " SongStyles ON SongStyles.SongStyleID = Songs.SongStyleID") +
               where);
    QList<SongRow> rows;
    while (query.next()) {
        // With the LEFT JOIN, songs with no matching style get a NULL description, which is shown
        // as "< None >".
        const QVariant style = query.value(3);
        rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                     style.isNull() ? QStringLiteral("< None >") : style.toString(),
                     query.value(4).toString(), 0});
    }
    view.setRows(std::move(rows));
}

// Songs of the style whose title begins with the letter of that number, as fillDatabase made them.
int filteredCount(int styleId, int letter)
{
    // A song counts when i % 22 equals styleId and i % 26 equals letter. For 3 and 3 this holds
    // when i % 286 == 3, which gives 3, 289, … up to 9727, so 35 songs.
    int n = 0;
    for (int i = 0; i < SongCount; ++i)
        n += i % (StyleCount + 2) == styleId && i % 26 == letter;
    return n;
}

void compare(QTextStream &out, const QString &name, SongListView &view,
             const std::function<void()> &fill, const std::function<void()> &floor,
             int expectedRows)
{
    // Each fill runs once untimed first, so the cost of the first query stays out of the medians.
    fill();
    floor();
    QList<double> fillTimes;
    QList<double> floorTimes;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        timer.start();
        fill();
        // Repainting now paints at once rather than waiting for the event loop, so the first paint
        // of the rows is inside the timed span.
        view.viewport()->repaint();
        fillTimes.append(timer.nsecsElapsed() / 1e6);
        // Only the program's fill is checked against the expected row count, and a wrong count is
        // printed without stopping the run.
        if (view.rowCount() != expectedRows)
            out << "  wrong row count " << view.rowCount() << '\n';
        timer.start();
        floor();
        view.viewport()->repaint();
        floorTimes.append(timer.nsecsElapsed() / 1e6);
    }
    const double figure = medianMs(fillTimes);
    const double base = medianMs(floorTimes);
    // The ratio is the program's median over the floor's. For example, 12 ms against 8 ms prints
    // 1.50.
    out << name << ": " << QString::number(figure, 'f', 2) << " ms, floor "
        << QString::number(base, 'f', 2) << " ms, ratio " << QString::number(figure / base, 'f', 2)
        << " (" << expectedRows << " rows)\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    useOwnFolders(dir);
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    // Each setup step depends on the one before it: copy the template, open the copy, then fill
    // it. Any failure prints the last error and exits with 1.
    if (!QFile::copy(ensureTemplate(), path) || !OpenDatabase(path) ||
        !fillDatabase(mainConnectionName())) {
        out << "could not make the database: " << LastErrorDescription() << '\n';
        return 1;
    }

    SongListView view;
    // A fixed size means each paint covers the same number of visible rows in every run.
    view.resize(800, 600);
    view.show();

    compare(
        out, QStringLiteral("FillSongView, 10000 songs, no filter"), view,
        [&] { FillSongView(&view, 0, QStringLiteral("-")); }, [&] { bareFill(view, {}); },
        SongCount);
    compare(
        out, QStringLiteral("FillSongView, style 3 and prefix \"D\""), view,
        [&] { FillSongView(&view, 3, QStringLiteral("D")); },
        [&] {
            bareFill(view,
                     QStringLiteral(" WHERE Songs.SongStyleID = 3 AND Songs.SongTitle LIKE 'D%'"));
        },
        filteredCount(3, 3));
    return 0;
}
