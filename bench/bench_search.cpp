// The library search over 10,000 songs with about 3 KB of words each: the refill after every
// keystroke of a six-letter word, and of a word found in every song, against the floor of the
// bare FTS5 query plus the bare fill of the same rows. Also the time to build the index when a
// database without it is opened, against a bare INSERT INTO ... SELECT of the stored text.
// Each refill figure is the median of several runs and includes the first paint of the view.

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

namespace {

constexpr int SongCount = 10000;
constexpr int Runs = 15;
// The rows the fill reads first (ListFills' page).
constexpr int PageRows = 100;

const QStringList Vocabulary = {
    QStringLiteral("shelter"),     QStringLiteral("shepherd"), QStringLiteral("shine"),
    QStringLiteral("shore"),       QStringLiteral("mercy"),    QStringLiteral("mountain"),
    QStringLiteral("river"),       QStringLiteral("glory"),    QStringLiteral("holy"),
    QStringLiteral("light"),       QStringLiteral("faithful"), QStringLiteral("wonder"),
    QStringLiteral("\u00e9glise"), QStringLiteral("king"),     QStringLiteral("peace"),
    QStringLiteral("joy")};

QString wordsOf(int n)
{
    QString words = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}");
    quint32 k = quint32(n);
    while (words.size() < 3000) {
        k = k * 1103515245u + 12345u;
        words += QStringLiteral("\\b G\\b0  Amazing grace ") +
                 Vocabulary.at((k >> 16) % Vocabulary.size()) + QLatin1Char(' ') +
                 Vocabulary.at((k >> 24) % Vocabulary.size()) + QStringLiteral(" the sound") +
                 (n % 7 == 0 ? QStringLiteral(" shelter") : QString()) + QStringLiteral("\\par ");
    }
    return words + QLatin1Char('}');
}

bool fillDatabase(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection);
    QSqlQuery query(db);
    if (!db.transaction() || !query.exec(QStringLiteral("DROP TABLE SongSearch")))
        return false;
    query.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID)"
                                 " VALUES (?, ?, ?, ?, 0)"));
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int i = 0; i < SongCount; ++i) {
        query.addBindValue(letters.at(i % 26) + QStringLiteral("SONG NUMBER %1").arg(i));
        query.addBindValue(QStringLiteral("G"));
        query.addBindValue(wordsOf(i));
        query.addBindValue(QStringLiteral("Notes for song %1").arg(i));
        if (!query.exec())
            return false;
    }
    return db.commit();
}

// The floor: the bare FTS5 query of the same rows, in the list's order (by title), built and set
// into the view. Unordered, the query stops at the first hits in id order: a lower bound that
// shows other rows, also reported.
void bareSearch(SongListView &view, const QString &word, bool byTitle)
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral(
            "SELECT Songs.SongID, Songs.SongTitle, Songs.SongKey, SongStyles.Description, "
            "Songs.Notes"
            " FROM SongSearch JOIN Songs ON Songs.SongID = SongSearch.rowid LEFT JOIN SongStyles ON"
            " SongStyles.SongStyleID = Songs.SongStyleID WHERE SongSearch MATCH ?") +
        (byTitle ? QStringLiteral(" ORDER BY Songs.SongTitle COLLATE NOCASE, Songs.SongID")
                 : QString()) +
        QStringLiteral(" LIMIT ?"));
    query.addBindValue(QLatin1Char('"') + word + QStringLiteral("\" *"));
    query.addBindValue(PageRows);
    query.exec();
    QList<SongRow> rows;
    while (query.next()) {
        const QVariant style = query.value(3);
        rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                     style.isNull() ? QStringLiteral("< None >") : style.toString(),
                     query.value(4).toString(), 0});
    }
    view.setRows(std::move(rows));
}

void compare(QTextStream &out, SongListView &view, const QString &word)
{
    QList<double> fillTimes;
    QList<double> floorTimes;
    QList<double> unorderedTimes;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        timer.start();
        FillSongSearch(&view, 0, QStringLiteral("-"), word);
        view.viewport()->repaint();
        fillTimes.append(timer.nsecsElapsed() / 1e6);
        const int rows = view.rowCount();
        timer.start();
        bareSearch(view, word, true);
        view.viewport()->repaint();
        floorTimes.append(timer.nsecsElapsed() / 1e6);
        if (i == 0 && rows != view.rowCount())
            out << "  rows differ: " << rows << " against " << view.rowCount() << '\n';
        timer.start();
        bareSearch(view, word, false);
        view.viewport()->repaint();
        unorderedTimes.append(timer.nsecsElapsed() / 1e6);
    }
    const double figure = medianMs(fillTimes);
    const double base = medianMs(floorTimes);
    const double unordered = medianMs(unorderedTimes);
    out << "search \"" << word << "\": " << QString::number(figure, 'f', 2) << " ms, floor "
        << QString::number(base, 'f', 2) << " ms, ratio " << QString::number(figure / base, 'f', 2)
        << "; unordered floor " << QString::number(unordered, 'f', 2) << " ms, ratio "
        << QString::number(figure / unordered, 'f', 2) << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    useOwnFolders(dir);
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    const QString bare = dir.filePath(QStringLiteral("bare.mdb"));
    if (!QFile::copy(ensureTemplate(), path) || !OpenDatabase(path) ||
        !fillDatabase(mainConnectionName()) || !QFile::copy(path, bare)) {
        out << "could not make the database: " << LastErrorDescription() << '\n';
        return 1;
    }

    // The floor of the build: the stored text, RTF and all, put into the same kind of table.
    QElapsedTimer timer;
    OpenTransferDatabase(bare);
    {
        QSqlDatabase db = QSqlDatabase::database(transferConnectionName());
        QSqlQuery query(db);
        timer.start();
        db.transaction();
        query.exec(
            QStringLiteral("CREATE VIRTUAL TABLE SongSearch USING fts5(SongTitle, Words, Notes,"
                           " tokenize = \"unicode61 remove_diacritics 2\", prefix = '2 3')"));
        query.exec(QStringLiteral("INSERT INTO SongSearch (rowid, SongTitle, Words, Notes)"
                                  " SELECT SongID, SongTitle, Words, Notes FROM Songs"));
        db.commit();
    }
    const double bareBuild = timer.nsecsElapsed() / 1e6;
    CloseTransferDatabase();
    timer.start();
    OpenDatabase(path);
    const double build = timer.nsecsElapsed() / 1e6;
    out << "index built on open, 10000 songs: " << QString::number(build, 'f', 0)
        << " ms, floor (INSERT INTO fts SELECT) " << QString::number(bareBuild, 'f', 0)
        << " ms, ratio " << QString::number(build / bareBuild, 'f', 2)
        << (hasSearchIndex() ? "" : " (NOT BUILT)") << '\n';

    SongListView view;
    view.resize(800, 600);
    view.show();
    const QString word = QStringLiteral("shelte");
    for (int n = 1; n <= word.size(); ++n)
        compare(out, view, word.left(n));
    compare(out, view, QStringLiteral("grace"));
    compare(out, view, QStringLiteral("eglise"));
    return 0;
}
