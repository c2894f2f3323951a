// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongDatabase.h"
#include "SongRows.h"
#include "SongUsage.h"
#include "TempDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>

namespace {

// The rows of a stored list; none when it could not be read.
QList<SongRow> listRows(int listId)
{
    return songListRows(listId).value_or(QList<SongRow>{});
}

// Song ids stored for a list, in the order they were saved.
QList<int> storedItems(int listId)
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    query.prepare(QStringLiteral(
        "SELECT SongID FROM SongListItems WHERE SongListID = ? ORDER BY SongListItemID"));
    query.addBindValue(listId);
    query.exec();
    QList<int> ids;
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

} // namespace

class TestSongLists : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void itemsKeepTheirOrder();
    void sameNamesAreListsOfTheirOwn();
    void savingNoItemsRemovesAllItems();
    void itemsShowTheSongColumns();
    void deletedSongsDoNotAppear();
    void failingSaveKeepsTheOldItems();
    void deleteListRemovesItsItemsOnly();
    void failingDeleteKeepsTheList();
    void listDeletedElsewhereTakesNoSave();
    void namesAreStoredAsTyped();
    void keysStayWithTheirRows();
    void keysOfAListRewrittenWithoutThemAreGone();
    void usageHistoryKeepsTheKeySung();

private:
    std::unique_ptr<TempDatabase> m_db;
};

// Songs A (1), B (2), C (3), D (4); style 1 "HYMN" on A; lists SUNDAY (1) and EVENING (2).
void TestSongLists::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    QVERIFY(AddStyle(QStringLiteral("HYMN")));
    QVERIFY(SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, QStringLiteral("note"), 1, 0));
    for (const char *title : {"B", "C", "D"})
        QVERIFY(SaveSong(QString::fromUtf8(title), QStringLiteral("D"), {}, {}, 0, 0));
    QVERIFY(AddSongList(QStringLiteral("SUNDAY")));
    QVERIFY(AddSongList(QStringLiteral("EVENING")));
}

void TestSongLists::itemsKeepTheirOrder()
{
    QVERIFY(saveSongListItems(1, {3, 1, 2}));
    QVERIFY(saveSongListItems(2, {4}));
    QCOMPARE(tagsOf(listRows(1)), (QList<int>{3, 1, 2}));

    // Saving again replaces the items and the order.
    QVERIFY(saveSongListItems(1, {2, 4, 3, 1}));
    QCOMPARE(tagsOf(listRows(1)), (QList<int>{2, 4, 3, 1}));
    QCOMPARE(storedItems(2), QList<int>{4});
}

void TestSongLists::sameNamesAreListsOfTheirOwn()
{
    const int again = AddSongList(QStringLiteral("SUNDAY"));
    QCOMPARE(again, 3);
    QVERIFY(saveSongListItems(1, {1, 2}));
    QVERIFY(saveSongListItems(again, {3}));
    QCOMPARE(CountSongListItems(1), 2);
    QCOMPARE(CountSongListItems(again), 1);
    QCOMPARE(CountSongListItems(2), 0);

    // A refused insert reports no id.
    QVERIFY(m_db->refuse(QStringLiteral("INSERT ON SongLists"), {}, QStringLiteral("no")));
    QCOMPARE(AddSongList(QStringLiteral("MORE")), 0);
    QCOMPARE(LastErrorDescription(), QStringLiteral("no"));
}

void TestSongLists::savingNoItemsRemovesAllItems()
{
    QVERIFY(saveSongListItems(1, {1, 2}));
    QVERIFY(saveSongListItems(1, {}));
    QVERIFY(storedItems(1).isEmpty());
    QVERIFY(songListRows(1));
    QVERIFY(songListRows(1)->isEmpty());
}

void TestSongLists::itemsShowTheSongColumns()
{
    QVERIFY(saveSongListItems(1, {2, 1}));
    const QList<SongRow> rows = listRows(1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).text, QStringLiteral("B"));
    QCOMPARE(rows.at(0).sub2, QStringLiteral("< None >"));
    QCOMPARE(rows.at(1).text, QStringLiteral("A"));
    QCOMPARE(rows.at(1).sub1, QStringLiteral("C"));
    QCOMPARE(rows.at(1).sub2, QStringLiteral("HYMN"));
    QCOMPARE(rows.at(1).sub3, QStringLiteral("note"));
    QCOMPARE(rows.at(1).tag, 1);
}

void TestSongLists::deletedSongsDoNotAppear()
{
    QVERIFY(saveSongListItems(1, {1, 2, 3}));
    QVERIFY(DeleteSong(2));
    QCOMPARE(tagsOf(listRows(1)), (QList<int>{1, 3}));
    QVERIFY(DeleteSong(1));
    QVERIFY(DeleteSong(3));
    QVERIFY(songListRows(1));
    QVERIFY(songListRows(1)->isEmpty());
    QCOMPARE(storedItems(1), (QList<int>{1, 2, 3})); // until the list is saved again
}

void TestSongLists::failingSaveKeepsTheOldItems()
{
    QVERIFY(saveSongListItems(1, {1, 2}));
    QVERIFY(m_db->refuse(QStringLiteral("INSERT ON SongListItems"),
                         QStringLiteral("NEW.SongID = 4"), QStringLiteral("no four")));

    QVERIFY(!saveSongListItems(1, {3, 1, 4, 2}));
    QCOMPARE(LastErrorDescription(), QStringLiteral("no four"));
    QCOMPARE(storedItems(1), (QList<int>{1, 2}));
    // The connection is usable afterwards: no transaction is left open.
    QVERIFY(saveSongListItems(1, {3}));
    QCOMPARE(storedItems(1), QList<int>{3});
}

void TestSongLists::deleteListRemovesItsItemsOnly()
{
    QVERIFY(saveSongListItems(1, {1, 2}));
    QVERIFY(saveSongListItems(2, {1, 2}));
    QVERIFY(DeleteSongList(1));
    QVERIFY(storedItems(1).isEmpty());
    QCOMPARE(storedItems(2), (QList<int>{1, 2}));
    Song song;
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(textsOf(*songListEntries()), QStringList{QStringLiteral("EVENING")});
}

void TestSongLists::failingDeleteKeepsTheList()
{
    QVERIFY(saveSongListItems(1, {1, 2}));
    QVERIFY(m_db->refuse(QStringLiteral("DELETE ON SongLists"), {}, QStringLiteral("kept")));
    QVERIFY(!DeleteSongList(1));
    QCOMPARE(LastErrorDescription(), QStringLiteral("kept"));
    QCOMPARE(storedItems(1), (QList<int>{1, 2}));
}

// Another program deleted the list while it was shown here: saving into it or renaming it fails
// and says why, and no item is stored that no list would show.
void TestSongLists::listDeletedElsewhereTakesNoSave()
{
    QVERIFY(m_db->runElsewhere({QStringLiteral("DELETE FROM SongListItems WHERE SongListID = 1"),
                                QStringLiteral("DELETE FROM SongLists WHERE SongListID = 1")}));
    QVERIFY(!saveSongListItems(1, {1, 2}));
    QCOMPARE(LastErrorNumber(), RowNotFound);
    QVERIFY2(LastErrorDescription().contains(QStringLiteral("another program may have deleted it")),
             qPrintable(LastErrorText()));
    QVERIFY(storedItems(1).isEmpty());
    QVERIFY(!UpdateSongList(1, QStringLiteral("RENAMED")));
    QCOMPARE(LastErrorNumber(), RowNotFound);
    QCOMPARE(songListEntries()->size(), 1);

    QVERIFY(saveSongListItems(2, {1, 2}));
    QVERIFY(UpdateSongList(2, QStringLiteral("LATE")));
    QCOMPARE(storedItems(2), (QList<int>{1, 2}));
}

void TestSongLists::namesAreStoredAsTyped()
{
    QVERIFY(AddSongList(QStringLiteral("MARY'S WEDDING")));
    QVERIFY(UpdateSongList(2, QStringLiteral("EVENING 'LATE'")));
    const QList<Entry> lists = *songListEntries();
    QCOMPARE(lists.size(), 3);
    QCOMPARE(lists.at(1).text, QStringLiteral("EVENING 'LATE'"));
    QCOMPARE(lists.at(2).text, QStringLiteral("MARY'S WEDDING"));
    QCOMPARE(lists.at(2).id, 3);
}

// Each row's key and capo come back with the row they were saved with, also when a row before it
// is left out (its song deleted); a list saved again or deleted takes its keys with it.
void TestSongLists::keysStayWithTheirRows()
{
    const SungKey inE{QStringLiteral("E Major"), -1};
    const SungKey capo2{QString(), 2};
    const SungKey both{QStringLiteral("Bb Minor"), 0};
    QVERIFY(saveSongListItems(1, {3, 1, 2, 4}, {inE, {}, capo2, both}));
    QVERIFY(saveSongListItems(2, {1}, {inE}));
    QVERIFY(DeleteSong(3));
    std::optional<QList<SongRow>> rows = songListRows(1);
    QVERIFY(rows);
    QCOMPARE(rows->size(), 3);
    QCOMPARE(rows->at(0).sung, SungKey());
    QCOMPARE(rows->at(1).sung, capo2);
    QCOMPARE(rows->at(2).sung, both);
    QCOMPARE(sungKeyText(rows->at(1)), QStringLiteral("D, capo 2"));
    QCOMPARE(sungKeyText(rows->at(2)), QStringLiteral("Bb Minor"));

    // Saved again without keys: the rows are sung in their own.
    QVERIFY(saveSongListItems(1, {4, 2}));
    rows = songListRows(1);
    QCOMPARE(rows->at(0).sung, SungKey());
    QCOMPARE(rows->at(1).sung, SungKey());
    QVERIFY(DeleteSongList(2));
    QSqlQuery left(QSqlDatabase::database(mainConnectionName()));
    QVERIFY(left.exec(QStringLiteral("SELECT COUNT(*) FROM SongListKeys")) && left.next());
    QCOMPARE(left.value(0).toInt(), 0);
}

// A program that knows nothing of the keys saves the list as before: its rows then come back in
// their songs' own keys, never in the keys of the rows they replaced.
void TestSongLists::keysOfAListRewrittenWithoutThemAreGone()
{
    QVERIFY(saveSongListItems(1, {1, 2},
                              {{QStringLiteral("E Major"), 3}, {QStringLiteral("F Major"), -1}}));
    QVERIFY(m_db->runElsewhere(
        {QStringLiteral("DELETE FROM SongListItems WHERE SongListID = 1"),
         QStringLiteral("INSERT INTO SongListItems (SongListID, SongID) VALUES (1, 1)"),
         QStringLiteral("INSERT INTO SongListItems (SongListID, SongID) VALUES (1, 2)")}));
    const std::optional<QList<SongRow>> rows = songListRows(1);
    QVERIFY(rows);
    QCOMPARE(rows->size(), 2);
    QCOMPARE(rows->at(0).sung, SungKey());
    QCOMPARE(rows->at(1).sung, SungKey());
}

void TestSongLists::usageHistoryKeepsTheKeySung()
{
    const QDateTime day(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
    QCOMPARE(lastSungKey(1), std::optional(QString()));
    QVERIFY(addSongUsage(1, day, UsageMarking::Performance, QStringLiteral("E Major")));
    QVERIFY(addSongUsage(1, day.addDays(1), UsageMarking::ByHand));
    QVERIFY(addSongUsage(2, day, UsageMarking::Performance, QStringLiteral("F Major")));
    // Marked by hand: the song's own key then.
    QCOMPARE(lastSungKey(1), std::optional(QStringLiteral("C")));
    QCOMPARE(lastSungKey(2), std::optional(QStringLiteral("F Major")));
    // A program that records no key leaves the last key recorded.
    QVERIFY(m_db->runElsewhere({QStringLiteral("INSERT INTO SongUsage (SongID, SongTitle, UsedAt,"
                                               " MarkedBy) VALUES (2, 'B', '2026-03-05 10:00:00',"
                                               " 'Hand')")}));
    QCOMPARE(lastSungKey(2), std::optional(QStringLiteral("F Major")));
    const std::optional<QList<UsageCount>> counts = usageCounts(day, day.addDays(3));
    QVERIFY(counts);
    QMap<int, QString> keys;
    for (const UsageCount &count : *counts)
        keys.insert(count.songId, count.lastKey);
    QCOMPARE(keys, (QMap<int, QString>{{1, QStringLiteral("C")}, {2, QStringLiteral("F Major")}}));
}

QTEST_MAIN(TestSongLists)
#include "tst_songlists.moc"
