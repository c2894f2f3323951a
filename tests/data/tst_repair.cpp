// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchText.h"
#include "SongDatabase.h"
#include "TempDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int SongCount = 100;
const QString RecoveredMark = u"[Recovered in part: "_s;

Song librarySong(int number)
{
    // Every tenth song's words run on over overflow pages; every seventh has a chord line.
    const QString words =
        u"Words of song %1, line after line. "_s.arg(number).repeated(number % 10 ? 8 : 400);
    return {number,
            u"SONG %1"_s.arg(number, 3, 10, QLatin1Char('0')),
            QStringList{u"C"_s, u"G"_s, u"Bb"_s}.at(number % 3),
            number % 7 ? words
                       : u"{\\rtf1{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
                         "\\cf2 G    D\\cf1\\par %1\\par}"_s.arg(words),
            u"notes %1"_s.arg(number),
            1 + number % 2};
}

// Runs sql on path through a connection of its own; the first column of every row, or the error.
QStringList firstColumn(const QString &path, const QString &sql)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"peek"_s);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(sql)) {
            while (query.next())
                values.append(query.value(0).toString());
        }
        if (query.lastError().isValid())
            values.append(u"error: "_s + query.lastError().text());
    }
    QSqlDatabase::removeDatabase(u"peek"_s);
    return values;
}

// Inverts the first 100 bytes of page number page (the page's header and its first cells).
bool spoilPage(const QString &path, qint64 page)
{
    const QStringList pageSize = firstColumn(path, u"PRAGMA page_size"_s);
    QFile file(path);
    if (page < 2 || pageSize.size() != 1 || !file.open(QIODevice::ReadWrite))
        return false;
    const qint64 at = (page - 1) * pageSize.first().toInt();
    file.seek(at);
    QByteArray bytes = file.read(100);
    for (char &byte : bytes)
        byte = char(~byte);
    file.seek(at);
    return file.write(bytes) == bytes.size();
}

// Spoils what part names: "header" zeroes the file's first 100 bytes, "Songs leaf" a leaf in the
// middle of the songs' table and "Songs leaves" every leaf of it, any other name the root page of
// that table or index.
bool damage(const QString &path, const QString &part)
{
    if (part == u"header") {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.write(QByteArray(100, '\0')) == 100;
    }
    if (part == u"Songs leaf" || part == u"Songs leaves") {
        const QStringList leaves = firstColumn(
            path, u"SELECT pageno FROM dbstat WHERE name = 'Songs' AND pagetype = 'leaf'"
                  " ORDER BY pageno"_s);
        if (leaves.size() < 3)
            return false;
        if (part == u"Songs leaf")
            return spoilPage(path, leaves.at(leaves.size() / 2).toLongLong());
        return std::all_of(leaves.begin(), leaves.end(),
                           [&](const QString &page) { return spoilPage(path, page.toLongLong()); });
    }
    const QStringList root =
        firstColumn(path, u"SELECT rootpage FROM sqlite_schema WHERE name = '%1'"_s.arg(part));
    return root.size() == 1 && spoilPage(path, root.first().toLongLong());
}

} // namespace

class TestRepair : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void damagedLibraryGivesBackWhatItsPagesHold_data();
    void damagedLibraryGivesBackWhatItsPagesHold();
};

void TestRepair::cleanup()
{
    OpenDatabase(QString());
}

void TestRepair::damagedLibraryGivesBackWhatItsPagesHold_data()
{
    QTest::addColumn<QStringList>("damaged");
    // The songs that come back; of them incomplete (-1: some, not all), and whether the words
    // and the keys and styles come back.
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("incomplete");
    QTest::addColumn<bool>("words");
    QTest::addColumn<bool>("keys");

    QTest::newRow("header zeroed") << QStringList{u"header"_s} << SongCount << 0 << true << true;
    // The leaves below a damaged root still hold every row.
    QTest::newRow("roots of the songs and both indexes")
        << QStringList{u"Songs"_s, u"SongsForLists"_s, u"SongSearch_content"_s} << SongCount << 0
        << true << true;
    QTest::newRow("a leaf of the songs")
        << QStringList{u"Songs leaf"_s} << SongCount << -1 << true << true;
    QTest::newRow("every leaf of the songs")
        << QStringList{u"Songs leaves"_s} << SongCount << SongCount << true << true;
    QTest::newRow("songs and their list index")
        << QStringList{u"Songs leaves"_s, u"SongsForLists"_s} << SongCount << SongCount << true
        << false;
    QTest::newRow("songs and the search text")
        << QStringList{u"Songs leaves"_s, u"SongSearch_content"_s} << SongCount << SongCount
        << false << true;
    QTest::newRow("songs and both indexes")
        << QStringList{u"Songs leaves"_s, u"SongsForLists"_s, u"SongSearch_content"_s} << 0 << 0
        << false << false;
}

void TestRepair::damagedLibraryGivesBackWhatItsPagesHold()
{
    QFETCH(QStringList, damaged);
    QFETCH(int, songs);
    QFETCH(int, incomplete);
    QFETCH(bool, words);
    QFETCH(bool, keys);

    TempDatabase library;
    QVERIFY(library.open());
    QVERIFY(AddStyle(u"HYMN"_s) && AddStyle(u"PRAISE"_s));
    for (int i = 1; i <= SongCount; ++i) {
        const Song song = librarySong(i);
        QVERIFY(
            SaveSong(song.SongTitle, song.SongKey, song.Words, song.Notes, song.SongStyleID, 0));
    }
    OpenDatabase(QString());
    for (const QString &part : damaged)
        QVERIFY2(damage(library.path(), part), qPrintable(part));
    QFile file(library.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const QString target = library.folder() + u"/repaired.mdb"_s;
    RepairReport report;
    if (damaged == QStringList{u"header"_s}) {
        QVERIFY(!OpenDatabase(library.path()));
        QCOMPARE(LastErrorNumber(), DamagedHeader);
        QVERIFY(SaveRepairedCopyOfFile(library.path(), target, &report));
        QVERIFY(!QFile::exists(target + u".source"_s));
    } else {
        QVERIFY(OpenDatabase(library.path()));
        QVERIFY(SaveRepairedCopy(target, &report));
        OpenDatabase(QString());
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(firstColumn(target, u"PRAGMA quick_check"_s), QStringList{u"ok"_s});

    QCOMPARE(report.songs, songs);
    QCOMPARE(report.styles, 2);
    if (incomplete >= 0)
        QCOMPARE(report.incomplete, incomplete);
    else
        QVERIFY2(report.incomplete > 0 && report.incomplete < SongCount,
                 qPrintable(QString::number(report.incomplete)));
    // Without one whole way of reading the songs' ids, some may be missing unseen.
    const bool idsWhole =
        !damaged.contains(u"SongsForLists"_s) || !damaged.contains(u"SongSearch_content"_s);
    QCOMPARE(report.unreadable.contains(u"some songs"_s), !idsWhole);

    QVERIFY(OpenDatabase(target));
    int marked = 0;
    for (int i = 1; i <= songs; ++i) {
        const Song original = librarySong(i);
        Song song;
        QCOMPARE(FindSong(i, song), 1);
        QCOMPARE(song.SongTitle, original.SongTitle);
        const bool recovered = song.Notes.startsWith(RecoveredMark);
        marked += recovered ? 1 : 0;
        QVERIFY2(song.Notes.endsWith(original.Notes), qPrintable(song.Notes));
        // Words read from the search index are plain text, their chord lines in place.
        QCOMPARE(song.Words, !recovered ? original.Words
                             : words    ? songPlainWords(original.Words)
                                        : QString());
        QCOMPARE(song.SongKey, keys || !recovered ? original.SongKey : QString());
        QCOMPARE(song.SongStyleID, keys || !recovered ? original.SongStyleID : 0);
    }
    QCOMPARE(marked, report.incomplete);
    // The search finds the songs by their words as the copy holds them.
    const std::optional<QList<SongRow>> found = searchSongRows(0, u"-"_s, u"line"_s, 0, -1);
    QVERIFY(found);
    QCOMPARE(found->size(), words ? songs : songs - report.incomplete);
}

QTEST_MAIN(TestRepair)
#include "tst_repair.moc"
