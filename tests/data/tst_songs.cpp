// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongDatabase.h"
#include "SongRows.h"
#include "TempDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// The library's titles, every style, in the order the library lists them.
QStringList libraryTitles()
{
    // The optional is empty when the rows cannot be read. A marker list is returned instead, so a
    // comparison fails with a visible value rather than dereferencing an empty optional.
    const std::optional<QList<SongRow>> rows = songRows(0, QStringLiteral("-"));
    return rows ? titlesOf(*rows) : QStringList{QStringLiteral("(not read)")};
}

} // namespace

class TestSongs : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void saveInsertsUpdatesAndRefusesMissingSongs();
    void textIsStoredAsTyped_data();
    void textIsStoredAsTyped();
    void deleteSongLeavesListItems();
    void rowsByIdKeepTheOrderGiven();
    void importSkipsRefusedSongsOnly();

private:
    // Replaced in init, which destroys the previous test's database.
    std::unique_ptr<TempDatabase> m_db;
    int m_hymn = 0;
    int m_worship = 0;
};

// Each test starts on a fresh database with three styles, one of them deleted.
void TestSongs::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    QVERIFY(AddStyle(QStringLiteral("HYMN")));
    QVERIFY(AddStyle(QStringLiteral("WORSHIP")));
    QVERIFY(AddStyle(QStringLiteral("GONE")));
    QVERIFY(AddStyle(QStringLiteral("EMPTY")));
    // Style ids follow insertion order from 1: HYMN 1, WORSHIP 2, GONE 3 (deleted here), EMPTY 4
    // (never given a song). m_hymn and m_worship rely on that order.
    QVERIFY(DeleteStyle(3));
    m_hymn = 1;
    m_worship = 2;
}

void TestSongs::saveInsertsUpdatesAndRefusesMissingSongs()
{
    // A last argument of 0 inserts. The second song, with style 0, gets id 2.
    QVERIFY(SaveSong(QStringLiteral("FIRST"), QStringLiteral("C"), QStringLiteral("w1"),
                     QStringLiteral("n1"), m_hymn, 0));
    QVERIFY(SaveSong(QStringLiteral("SECOND"), QStringLiteral("D"), QStringLiteral("w2"),
                     QStringLiteral("n2"), 0, 0));

    // A last argument of 1 updates song 1 in place, changing every field including the style.
    QVERIFY(SaveSong(QStringLiteral("FIRST AGAIN"), QStringLiteral("Eb"), QStringLiteral("w3"),
                     QStringLiteral("n3"), m_worship, 1));
    Song song;
    // FindSong returns 1 when the song exists. deleteSongLeavesListItems shows it returns 0 when
    // it does not.
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongID, 1);
    QCOMPARE(song.SongTitle, QStringLiteral("FIRST AGAIN"));
    QCOMPARE(song.SongKey, QStringLiteral("Eb"));
    QCOMPARE(song.Words, QStringLiteral("w3"));
    QCOMPARE(song.Notes, QStringLiteral("n3"));
    QCOMPARE(song.SongStyleID, m_worship);

    // Another program deletes the second song; saving it then fails and adds no row.
    QVERIFY(m_db->runElsewhere({QStringLiteral("DELETE FROM Songs WHERE SongID = 2")}));
    // Id 2 existed and was deleted; id 99 never existed. Both must give SongNotFound.
    for (const int missing : {2, 99}) {
        QVERIFY(!SaveSong(QStringLiteral("GHOST"), QStringLiteral("C"), {}, {}, 0, missing));
        QCOMPARE(LastErrorNumber(), SongNotFound);
        QVERIFY2(LastErrorDescription().contains(QStringLiteral("song was not found")),
                 qPrintable(LastErrorDescription()));
    }
    // Only one title remains: the update did not add a row, and neither failed save left a GHOST.
    QCOMPARE(libraryTitles(), QStringList{QStringLiteral("FIRST AGAIN")});
}

void TestSongs::textIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("notes");

    // Doubled and single apostrophes must come back exactly, with no quoting left in or taken out.
    QTest::newRow("apostrophes") << "O'ER THE HILLS ''"
                                 << "{\\rtf1 it's}"
                                 << "don't";
    // The words hold two RTF groups joined by U+00AC, stored unchanged along with accented
    // letters.
    QTest::newRow("pane separator and accents")
        << QStringLiteral("CAF\u00c9") << QStringLiteral("{\\rtf1 left}\u00ac{\\rtf1 right}")
        << QStringLiteral("\u00fcber");
    // Null strings are read back as empty, as the comparisons in textIsStoredAsTyped expect.
    QTest::newRow("null texts stored empty") << "NOTHING" << QString() << QString();
    // Statement-like text, LIKE wildcards, a backslash and '?' must all be stored literally.
    QTest::newRow("sql-like text") << "X'); DROP TABLE Songs; --"
                                   << "%_\\"
                                   << "?";
}

void TestSongs::textIsStoredAsTyped()
{
    QFETCH(QString, title);
    QFETCH(QString, words);
    QFETCH(QString, notes);
    QVERIFY2(SaveSong(title, QStringLiteral("C"), words, notes, 0, 0),
             qPrintable(LastErrorDescription()));
    Song song;
    // init gives each data row a new database, so the saved song is id 1.
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongTitle, title);
    QCOMPARE(song.Words, words.isNull() ? QStringLiteral("") : words);
    QCOMPARE(song.Notes, notes.isNull() ? QStringLiteral("") : notes);
}

void TestSongs::deleteSongLeavesListItems()
{
    QVERIFY(SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, {}, 0, 0));
    QVERIFY(SaveSong(QStringLiteral("B"), QStringLiteral("C"), {}, {}, 0, 0));
    QVERIFY(AddSongList(QStringLiteral("SUNDAY")));
    QVERIFY(saveSongListItems(1, {1, 2}));

    QVERIFY(DeleteSong(1));
    Song song;
    QCOMPARE(FindSong(1, song), 0);
    // The list row for the deleted song is left out when the list is read.
    QCOMPARE(titlesOf(*songListRows(1)), QStringList{QStringLiteral("B")});
    // The item of the deleted song is still stored: a song given its id again would reappear.
    QSqlQuery query(QStringLiteral("SELECT count(*) FROM SongListItems"),
                    QSqlDatabase::database(mainConnectionName()));
    QVERIFY(query.next());
    // Both items are still stored, including the one for song 1.
    QCOMPARE(query.value(0).toInt(), 2);
}

void TestSongs::rowsByIdKeepTheOrderGiven()
{
    QVERIFY(
        SaveSong(QStringLiteral("FIRST"), QStringLiteral("G"), {}, QStringLiteral("n"), m_hymn, 0));
    QVERIFY(SaveSong(QStringLiteral("SECOND"), QStringLiteral("A"), {}, {}, 0, 0));
    QVERIFY(SaveSong(QStringLiteral("GONE"), QStringLiteral("C"), {}, {}, 0, 0));
    QVERIFY(DeleteSong(3));

    // Given order, an id twice, a deleted and an unknown song left out.
    const std::optional<QList<SongRow>> rows = songRowsById({2, 3, 1, 99, 2});
    QVERIFY(rows);
    // Song 3 (deleted) and 99 (unknown) are dropped, while both 2s are kept in place, giving 2, 1,
    // 2.
    QCOMPARE(tagsOf(*rows), (QList<int>{2, 1, 2}));
    QCOMPARE(rows->at(1).text, QStringLiteral("FIRST"));
    QCOMPARE(rows->at(1).sub2, QStringLiteral("HYMN"));
    // Song 2 has style 0 and shows "< None >".
    QCOMPARE(rows->at(0).sub2, QStringLiteral("< None >"));

    // More songs than one statement binds.
    QList<int> many;
    for (int i = 0; i < 1200; ++i)
        many.append(i % 2 + 1);
    const std::optional<QList<SongRow>> all = songRowsById(many);
    QVERIFY(all);
    QCOMPARE(all->size(), 1200);
    QCOMPARE(all->last().tag, 2);
    // An empty request gives an empty list, not an empty optional, so the dereference is valid.
    QVERIFY(songRowsById({})->isEmpty());
}

// A file made elsewhere whose second song has no words, notes or style (NULL): it is imported with
// them empty. A song the library refuses is skipped alone; the songs around it are imported whole.
void TestSongs::importSkipsRefusedSongsOnly()
{
    const QString source = m_db->folder() + QStringLiteral("/elsewhere.mdb");
    {
        // The inner block makes sure db and query are destroyed before removeDatabase, which would
        // otherwise find the connection still in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        db.setDatabaseName(source);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const char *statement :
             {"CREATE TABLE Songs (SongID INTEGER PRIMARY KEY, SongTitle, SongKey, Words, Notes,"
              " SongStyleID)",
              "CREATE TABLE SongStyles (SongStyleID INTEGER PRIMARY KEY, Description)",
              "CREATE TABLE SongLists (SongListID INTEGER PRIMARY KEY, Description)",
              "CREATE TABLE SongListItems (SongListID, SongID)",
              "INSERT INTO Songs VALUES (1, 'FIRST', 'C', 'w1', '', 0)",
              "INSERT INTO Songs VALUES (2, 'NO WORDS', 'C', NULL, NULL, NULL)",
              "INSERT INTO Songs VALUES (3, 'REFUSED', 'C', 'w', '', 0)",
              "INSERT INTO Songs VALUES (4, 'FOURTH', 'D', 'w4', 'n4', 0)"})
            QVERIFY2(query.exec(QString::fromLatin1(statement)), statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    // The refusal applies only to the title REFUSED, so the songs around it still insert.
    QVERIFY(m_db->refuse(QStringLiteral("INSERT ON Songs"),
                         QStringLiteral("NEW.SongTitle = 'REFUSED'"), QStringLiteral("no thanks")));
    QStringList refused;
    int imported = 0;
    QCOMPARE(ImportSongs(
                 source,
                 [&](const QString &title) {
                     // LastErrorDescription is read inside the callback, while it still describes
                     // this song's refusal.
                     refused.append(title + QStringLiteral(": ") + LastErrorDescription());
                 },
                 [](qint64, qint64) { return true; }, &imported),
             StepResult::Done);
    // Three of the four songs are imported.
    QCOMPARE(imported, 3);
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().startsWith(QStringLiteral("REFUSED: ")) &&
                 refused.first().contains(QStringLiteral("no thanks")),
             qPrintable(refused.first()));
    const QList<SongRow> rows = *songRows(0, QStringLiteral("-"));
    QCOMPARE(titlesOf(rows), (QStringList{QStringLiteral("FIRST"), QStringLiteral("NO WORDS"),
                                          QStringLiteral("FOURTH")}));
    Song empty;
    // rows.at(1) is "NO WORDS". Its NULL words and notes come back empty, and its NULL style comes
    // back as 0.
    QCOMPARE(FindSong(rows.at(1).tag, empty), 1);
    QCOMPARE(empty.Words, QString());
    QCOMPARE(empty.Notes, QString());
    QCOMPARE(empty.SongStyleID, 0);
}

QTEST_MAIN(TestSongs)
#include "tst_songs.moc"
