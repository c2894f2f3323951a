// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "ListFills.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "TempDatabase.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

QStringList titlesOf(const SongListView &view)
{
    QStringList titles;
    for (int row = 1; row <= view.rowCount(); ++row)
        titles.append(view.text(row));
    return titles;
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
    void fillSongViewFilters_data();
    void fillSongViewFilters();
    void fillSongViewColumns();
    void rowsByIdKeepTheOrderGiven();
    void findSongRow();
    void selectComboEntry_data();
    void selectComboEntry();
    void importSkipsRefusedSongsOnly();

private:
    std::unique_ptr<TempDatabase> m_db;
    int m_hymn = 0;
    int m_worship = 0;
    int m_empty = 0;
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
    QVERIFY(DeleteStyle(3));
    m_hymn = 1;
    m_worship = 2;
    m_empty = 4;
}

void TestSongs::saveInsertsUpdatesAndRefusesMissingSongs()
{
    QVERIFY(SaveSong(QStringLiteral("FIRST"), QStringLiteral("C"), QStringLiteral("w1"),
                     QStringLiteral("n1"), m_hymn, 0));
    QVERIFY(SaveSong(QStringLiteral("SECOND"), QStringLiteral("D"), QStringLiteral("w2"),
                     QStringLiteral("n2"), 0, 0));

    QVERIFY(SaveSong(QStringLiteral("FIRST AGAIN"), QStringLiteral("Eb"), QStringLiteral("w3"),
                     QStringLiteral("n3"), m_worship, 1));
    Song song;
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongID, 1);
    QCOMPARE(song.SongTitle, QStringLiteral("FIRST AGAIN"));
    QCOMPARE(song.SongKey, QStringLiteral("Eb"));
    QCOMPARE(song.Words, QStringLiteral("w3"));
    QCOMPARE(song.Notes, QStringLiteral("n3"));
    QCOMPARE(song.SongStyleID, m_worship);

    // Another program deletes the second song; saving it then fails and adds no row.
    QVERIFY(m_db->runElsewhere({QStringLiteral("DELETE FROM Songs WHERE SongID = 2")}));
    for (const int missing : {2, 99}) {
        QVERIFY(!SaveSong(QStringLiteral("GHOST"), QStringLiteral("C"), {}, {}, 0, missing));
        QCOMPARE(LastErrorNumber(), SongNotFound);
        QVERIFY2(LastErrorDescription().contains(QStringLiteral("song was not found")),
                 qPrintable(LastErrorDescription()));
    }
    SongListView view;
    QVERIFY(FillSongView(&view, 0, QStringLiteral("-")));
    QCOMPARE(titlesOf(view), QStringList{QStringLiteral("FIRST AGAIN")});
}

void TestSongs::textIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("notes");

    QTest::newRow("apostrophes") << "O'ER THE HILLS ''"
                                 << "{\\rtf1 it's}"
                                 << "don't";
    QTest::newRow("pane separator and accents")
        << QStringLiteral("CAF\u00c9") << QStringLiteral("{\\rtf1 left}\u00ac{\\rtf1 right}")
        << QStringLiteral("\u00fcber");
    QTest::newRow("null texts stored empty") << "NOTHING" << QString() << QString();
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
    SongListView list;
    list.addRow(1, {}, {}, {}, {});
    list.addRow(2, {}, {}, {}, {});
    QVERIFY(SaveSongListItems(&list, 1));

    QVERIFY(DeleteSong(1));
    Song song;
    QCOMPARE(FindSong(1, song), 0);
    QVERIFY(FillSongListItems(&list, 1));
    QCOMPARE(titlesOf(list), QStringList{QStringLiteral("B")});
    // The item of the deleted song is still stored: a song given its id again would reappear.
    QSqlQuery query(QStringLiteral("SELECT count(*) FROM SongListItems"),
                    QSqlDatabase::database(mainConnectionName()));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 2);
}

void TestSongs::fillSongViewFilters_data()
{
    QTest::addColumn<QString>("style"); // a name of init()'s styles, or "" for every style
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("titles");

    const QStringList all = {
        "AMAZING GRACE", "BE THOU MY VISION", "blessed assurance", "100% JOY", "A_B",
        "AXB",           "O'ER THE HILLS"};
    QTest::newRow("no filter") << ""
                               << "-" << all;
    QTest::newRow("prefix B, any case") << ""
                                        << "B" << QStringList{all[1], all[2]};
    QTest::newRow("prefix b") << ""
                              << "b" << QStringList{all[1], all[2]};
    QTest::newRow("style only") << "HYMN"
                                << "-" << QStringList{all[0], all[1]};
    QTest::newRow("style and prefix") << "HYMN"
                                      << "B" << QStringList{all[1]};
    QTest::newRow("underscore is literal") << ""
                                           << "A_" << QStringList{all[4]};
    QTest::newRow("percent is literal") << ""
                                        << "100%" << QStringList{all[3]};
    QTest::newRow("apostrophe") << ""
                                << "O'" << QStringList{all[6]};
    QTest::newRow("no title matches") << ""
                                      << "Z" << QStringList{};
    QTest::newRow("style without songs") << "EMPTY"
                                         << "-" << QStringList{};
    QTest::newRow("empty prefix lists all") << ""
                                            << "" << all;
}

void TestSongs::fillSongViewFilters()
{
    QFETCH(QString, style);
    QFETCH(QString, prefix);
    QFETCH(QStringList, titles);
    const QList<std::pair<const char *, int>> songs = {
        {"AMAZING GRACE", m_hymn}, {"BE THOU MY VISION", m_hymn},
        {"blessed assurance", 0},  {"100% JOY", 3},
        {"A_B", m_worship},        {"AXB", m_worship},
        {"O'ER THE HILLS", 0}};
    for (const auto &[title, styleId] : songs)
        QVERIFY(SaveSong(QString::fromUtf8(title), QStringLiteral("C"), {}, {}, styleId, 0));
    const int styleId = style.isEmpty() ? 0 : (style == QLatin1String("HYMN") ? m_hymn : m_empty);

    SongListView view;
    view.addRow(500, QStringLiteral("OLD ROW"), {}, {}, {});
    QVERIFY(FillSongView(&view, styleId, prefix));
    QCOMPARE(titlesOf(view), titles);
}

void TestSongs::fillSongViewColumns()
{
    QVERIFY(SaveSong(QStringLiteral("STYLED"), QStringLiteral("G"), QStringLiteral("words"),
                     QStringLiteral("slow"), m_hymn, 0));
    QVERIFY(SaveSong(QStringLiteral("PLAIN"), QStringLiteral("Unknown Key"), {}, {}, 0, 0));
    QVERIFY(SaveSong(QStringLiteral("ORPHAN"), QStringLiteral("A"), {}, QStringLiteral("n"), 3, 0));

    SongListView view;
    view.setCurrentRow(0);
    QVERIFY(FillSongView(&view, 0, QStringLiteral("-")));
    QCOMPARE(view.rowCount(), 3);
    QCOMPARE(view.tag(1), 1);
    QCOMPARE(view.text(1), QStringLiteral("STYLED"));
    QCOMPARE(view.subItem(1, 1), QStringLiteral("G"));
    QCOMPARE(view.subItem(1, 2), QStringLiteral("HYMN"));
    QCOMPARE(view.subItem(1, 3), QStringLiteral("slow"));
    QCOMPARE(view.subItem(2, 2), QStringLiteral("< None >")); // style 0
    QCOMPARE(view.tag(3), 3);
    QCOMPARE(view.subItem(3, 2), QStringLiteral("< None >")); // deleted style
    QCOMPARE(view.currentRow(), 0);
    QVERIFY(view.selectedRows().isEmpty());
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
    QList<int> tags;
    for (const SongRow &row : *rows)
        tags.append(row.tag);
    QCOMPARE(tags, (QList<int>{2, 1, 2}));
    QCOMPARE(rows->at(1).text, QStringLiteral("FIRST"));
    QCOMPARE(rows->at(1).sub2, QStringLiteral("HYMN"));
    QCOMPARE(rows->at(0).sub2, QStringLiteral("< None >"));

    // More songs than one statement binds.
    QList<int> many;
    for (int i = 0; i < 1200; ++i)
        many.append(i % 2 + 1);
    const std::optional<QList<SongRow>> all = songRowsById(many);
    QVERIFY(all);
    QCOMPARE(all->size(), 1200);
    QCOMPARE(all->last().tag, 2);
    QVERIFY(songRowsById({})->isEmpty());
}

void TestSongs::findSongRow()
{
    SongListView view;
    QCOMPARE(FindSongRow(&view, 7, false), 0);
    QCOMPARE(FindSongRow(&view, 7, true), 0);
    for (int tag : {3, 4, 5, 6, 7, 8, 7})
        view.addRow(tag, {}, {}, {}, {});
    QCOMPARE(FindSongRow(&view, 7, false), 5);
    QCOMPARE(FindSongRow(&view, 7, true), 1);
    QCOMPARE(FindSongRow(&view, 3, false), 1);
    QCOMPARE(FindSongRow(&view, 9, false), 0);
}

void TestSongs::selectComboEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("itemData");
    QTest::addColumn<int>("selected"); // entry index afterwards; the start is entry 1
    QTest::addColumn<bool>("clicked");

    QTest::newRow("text") << "BETA" << -1 << 2 << true;
    QTest::newRow("text wins over item data") << "GAMMA" << 20 << 3 << true;
    QTest::newRow("text is exact") << "beta" << 30 << 1 << false;
    QTest::newRow("first of equal texts") << "ALPHA" << -1 << 0 << true;
    QTest::newRow("item data") << "" << 30 << 3 << true;
    QTest::newRow("item data -1 does nothing") << "" << -1 << 1 << false;
    QTest::newRow("unknown item data") << "" << 99 << 1 << false;
    QTest::newRow("reselecting still clicks") << "" << 20 << 1 << true;
}

void TestSongs::selectComboEntry()
{
    QFETCH(QString, text);
    QFETCH(int, itemData);
    QFETCH(int, selected);
    QFETCH(bool, clicked);
    ComboBox combo;
    combo.addEntry(QStringLiteral("ALPHA"), 10);
    combo.addEntry(QStringLiteral("ALPHA"), 20);
    combo.addEntry(QStringLiteral("BETA"), 20);
    combo.addEntry(QStringLiteral("GAMMA"), 30);
    combo.setCurrentIndex(1);
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);

    SelectComboEntry(&combo, text, itemData);
    QCOMPARE(combo.currentIndex(), selected);
    QCOMPARE(clicks.size(), clicked ? 1 : 0);
}

// A file made elsewhere whose second song has no words, notes or style (NULL): it is imported with
// them empty. A song the library refuses is skipped alone; the songs around it are imported whole.
void TestSongs::importSkipsRefusedSongsOnly()
{
    const QString source = m_db->folder() + QStringLiteral("/elsewhere.mdb");
    {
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
    QVERIFY(m_db->refuse(QStringLiteral("INSERT ON Songs"),
                         QStringLiteral("NEW.SongTitle = 'REFUSED'"), QStringLiteral("no thanks")));
    QStringList refused;
    int imported = 0;
    QCOMPARE(ImportSongs(
                 source,
                 [&](const QString &title) {
                     refused.append(title + QStringLiteral(": ") + LastErrorDescription());
                 },
                 [](qint64, qint64) { return true; }, &imported),
             StepResult::Done);
    QCOMPARE(imported, 3);
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().startsWith(QStringLiteral("REFUSED: ")) &&
                 refused.first().contains(QStringLiteral("no thanks")),
             qPrintable(refused.first()));
    SongListView view;
    QVERIFY(FillSongView(&view, 0, QStringLiteral("-")));
    QCOMPARE(titlesOf(view), (QStringList{QStringLiteral("FIRST"), QStringLiteral("NO WORDS"),
                                          QStringLiteral("FOURTH")}));
    Song empty;
    QCOMPARE(FindSong(view.tag(2), empty), 1);
    QCOMPARE(empty.Words, QString());
    QCOMPARE(empty.Notes, QString());
    QCOMPARE(empty.SongStyleID, 0);
}

QTEST_MAIN(TestSongs)
#include "tst_songs.moc"
