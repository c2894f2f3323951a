// SPDX-License-Identifier: GPL-3.0-or-later
// The library search over 10,000 songs with about 3 KB of words each: the refill after every
// keystroke of a six-letter word, and of a word found in every song, against the floor of the
// bare FTS5 query plus the bare fill of the same rows. Also the time to build the index when a
// database without it is opened, against a bare INSERT INTO ... SELECT of the stored text.
// Each refill figure is the median of several runs and includes the first paint of the view.
// Then ten queries typed into a library of 10,000 songs whose words follow Zipf's law: each
// keystroke to the list's first screen repainted, against the floor of the bare query of one
// screen of rows plus the bare fill of the list; and the count of the matches that follows the
// paint.

#include "BenchSupport.h"
#include "FillBench.h"
#include "ListFills.h"
#include "SongDatabase.h"
#include "SongListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <random>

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

// The Zipf library: the words of rank r come with a weight of 1/r, the commonest real words of
// songs first, then words made of syllables up to ZipfWords in all, drawn with a fixed seed.
constexpr int ZipfWords = 3000;
constexpr int LinesPerSong = 24;
constexpr int WordsPerLine = 8;

QStringList zipfVocabulary()
{
    QStringList words = {
        QStringLiteral("the"),    QStringLiteral("and"),    QStringLiteral("you"),
        QStringLiteral("of"),     QStringLiteral("lord"),   QStringLiteral("love"),
        QStringLiteral("my"),     QStringLiteral("glory"),  QStringLiteral("we"),
        QStringLiteral("holy"),   QStringLiteral("spirit"), QStringLiteral("sing"),
        QStringLiteral("fire"),   QStringLiteral("heaven"), QStringLiteral("grace"),
        QStringLiteral("praise"), QStringLiteral("king"),   QStringLiteral("heart"),
        QStringLiteral("light"),  QStringLiteral("name"),   QStringLiteral("hallelujah")};
    const QStringList syllables = {
        QStringLiteral("ka"),  QStringLiteral("lo"),  QStringLiteral("mi"),  QStringLiteral("ren"),
        QStringLiteral("sa"),  QStringLiteral("tor"), QStringLiteral("vel"), QStringLiteral("an"),
        QStringLiteral("de"),  QStringLiteral("ri"),  QStringLiteral("su"),  QStringLiteral("fa"),
        QStringLiteral("bel"), QStringLiteral("no"),  QStringLiteral("ti"),  QStringLiteral("gar")};
    QSet<QString> taken(words.begin(), words.end());
    std::mt19937 random(20261214);
    while (words.size() < ZipfWords) {
        QString word;
        for (int n = 2 + int(random() % 3); n > 0; --n)
            word += syllables.at(int(random() % syllables.size()));
        if (!taken.contains(word)) {
            taken.insert(word);
            words.append(word);
        }
    }
    return words;
}

QList<Song> zipfSongs()
{
    const QStringList words = zipfVocabulary();
    QList<double> weights;
    for (int rank = 1; rank <= words.size(); ++rank)
        weights.append(1.0 / rank);
    std::mt19937 random(1);
    std::discrete_distribution<int> zipf(weights.begin(), weights.end());
    const QString head = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;"
                                        "\\red255\\green0\\blue0;}\\f0\\fs20 ");
    QList<Song> songs;
    for (int i = 0; i < SongCount; ++i) {
        Song song;
        QStringList title;
        for (int n = 2 + int(random() % 3); n > 0; --n) {
            QString word = words.at(zipf(random));
            word[0] = word.at(0).toUpper();
            title.append(word);
        }
        // The song the leader types, and a title many songs share.
        song.SongTitle = i == SongCount / 2 ? QStringLiteral("Glory Fire Heaven")
                         : i % 120 == 1     ? QStringLiteral("Hallelujah")
                                            : title.join(u' ');
        song.SongKey = QStringLiteral("G");
        song.Words = head;
        for (int line = 0; line < LinesPerSong; ++line) {
            song.Words += QStringLiteral("{\\cf1\\b G       C       D}\\par ");
            for (int w = 0; w < WordsPerLine; ++w)
                song.Words += words.at(zipf(random)) + u' ';
            song.Words += QStringLiteral("\\par ");
        }
        song.Words += u'}';
        songs.append(song);
    }
    return songs;
}

// The bare query of one screen of rows: every word found anywhere, the first rows the index
// yields, without order (with order, in title order: every hit read and sorted).
QString bareScreenQuery(bool byTitle)
{
    return QStringLiteral(
               "SELECT Songs.SongID, Songs.SongTitle, Songs.SongKey, SongStyles.Description,"
               " Songs.Notes FROM SongSearch JOIN Songs ON Songs.SongID = SongSearch.rowid"
               " LEFT JOIN SongStyles ON SongStyles.SongStyleID = Songs.SongStyleID"
               " WHERE SongSearch MATCH ?") +
           (byTitle ? QStringLiteral(" ORDER BY Songs.SongTitle COLLATE NOCASE") : QString()) +
           QStringLiteral(" LIMIT ?");
}

QString bareExpression(const QString &typed)
{
    QStringList words;
    for (const QString &word : typed.split(u' ', Qt::SkipEmptyParts))
        words.append(u'"' + QString(word).remove(u'"') + QStringLiteral("\" *"));
    return words.join(u' ');
}

void typeQueries(QTextStream &out, SongListView &view)
{
    const QStringList queries = {QStringLiteral("glory fir"),  QStringLiteral("holy spirit"),
                                 QStringLiteral("the"),        QStringLiteral("g"),
                                 QStringLiteral("hallelujah"), QStringLiteral("love"),
                                 QStringLiteral("lord of"),    QStringLiteral("kalo"),
                                 QStringLiteral("fire and"),   QStringLiteral("zzz")};
    for (const QString &query : queries) {
        QList<double> keystrokes, floors, ordered, counts;
        QElapsedTimer timer;
        int count = 0;
        for (int i = 0; i < Runs; ++i) {
            // The list as the keystroke before left it.
            FillSongSearch(&view, 0, QStringLiteral("-"), query.chopped(1));
            view.viewport()->repaint();
            timer.start();
            FillSongSearch(&view, 0, QStringLiteral("-"), query);
            ShowMarks(&view);
            view.viewport()->repaint();
            keystrokes.append(timer.nsecsElapsed() / 1e6);
            const int rows = view.rowCount();
            timer.start();
            count = searchSongCount(0, QStringLiteral("-"), query);
            counts.append(timer.nsecsElapsed() / 1e6);
            for (const bool byTitle : {false, true}) {
                timer.start();
                bareFill(view, bareScreenQuery(byTitle), {bareExpression(query), rows});
                view.viewport()->repaint();
                (byTitle ? ordered : floors).append(timer.nsecsElapsed() / 1e6);
            }
        }
        const double figure = medianMs(keystrokes);
        const double floor = medianMs(floors);
        out << "keystroke to first screen, \"" << query << "\" (" << count
            << " songs): " << QString::number(figure, 'f', 2) << " ms, floor "
            << QString::number(floor, 'f', 2) << " ms, ratio "
            << QString::number(figure / floor, 'f', 2) << (figure < 10 ? "" : " (OVER 10 ms)")
            << "; floor in title order " << QString::number(medianMs(ordered), 'f', 2)
            << " ms; count after the paint " << QString::number(medianMs(counts), 'f', 2)
            << " ms\n";
        out.flush();
    }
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
    // A bare connection: the program's own open would build the index itself.
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(bare);
        db.open();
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
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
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

    const QString zipfPath = dir.filePath(QStringLiteral("zipf.mdb"));
    QList<QList<Song>> groups;
    for (const Song &song : zipfSongs())
        groups.append({song});
    if (!QFile::copy(ensureTemplate(), zipfPath) || !OpenDatabase(zipfPath) ||
        AddSongGroups(groups) != QStringList(groups.size())) {
        out << "could not make the Zipf library: " << LastErrorDescription() << '\n';
        return 1;
    }
    typeQueries(out, view);
    return 0;
}
