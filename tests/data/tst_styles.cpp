// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongDatabase.h"
#include "SongRows.h"
#include "TempDatabase.h"

#include <QTest>

// Each test runs against a fresh temporary library and works only through the free functions, so
// every id and name checked here comes from the database code itself.
class TestStyles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void addedStyleIsFoundByName();
    void nameWithApostropheIsStoredAsTyped();
    void updateAndDelete();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestStyles::init()
{
    // Runs before every test function, so ids always start again at 1; the assignment destroys the
    // previous test's TempDatabase once the new one is in place.
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
}

void TestStyles::addedStyleIsFoundByName()
{
    QVERIFY(AddStyle(QStringLiteral("ONE")));
    QVERIFY(AddStyle(QStringLiteral("TWO")));
    const QList<Entry> styles = *styleEntries();
    QCOMPARE(textsOf(styles), (QStringList{"ONE", "TWO"}));
    // Ids follow the order of insertion, starting at 1, so the second style added has id 2.
    QCOMPARE(styles.at(1).id, 2);
}

void TestStyles::nameWithApostropheIsStoredAsTyped()
{
    QVERIFY2(AddStyle(QStringLiteral("GOD'S PRAISE")), qPrintable(LastErrorDescription()));
    QVERIFY(UpdateStyle(1, QStringLiteral("ROCK 'N' ROLL")));
    QCOMPARE(textsOf(*styleEntries()), QStringList{"ROCK 'N' ROLL"});
    QCOMPARE(styleDescription(1), std::optional<QString>("ROCK 'N' ROLL"));
}

void TestStyles::updateAndDelete()
{
    QVERIFY(AddStyle(QStringLiteral("SLOW")));
    QVERIFY(AddStyle(QStringLiteral("FAST")));
    // The song takes style 2 so that the end of the test can show that deleting a style leaves the
    // songs that use it untouched.
    QVERIFY(SaveSong(QStringLiteral("SONG"), QStringLiteral("C"), {}, {}, 2, 0));
    QVERIFY(UpdateStyle(1, QStringLiteral("VERY SLOW")));
    QVERIFY(DeleteStyle(2));
    // Deleting an id no style has changes nothing and succeeds; renaming it (a style another
    // program deleted) fails and says why.
    QVERIFY(DeleteStyle(42));
    // The row is deleted through another connection, so this program still lists id 1 and the
    // rename reaches a row that is gone.
    QVERIFY(m_db->runElsewhere({QStringLiteral("DELETE FROM SongStyles WHERE SongStyleID = 1")}));
    QVERIFY(!UpdateStyle(1, QStringLiteral("RENAMED")));
    QCOMPARE(LastErrorNumber(), RowNotFound);
    QVERIFY2(LastErrorDescription().contains(QStringLiteral("another program may have deleted it")),
             qPrintable(LastErrorText()));
    // Adding a name that a deleted style had succeeds, and it is the only style left.
    QVERIFY(AddStyle(QStringLiteral("VERY SLOW")));

    QCOMPARE(textsOf(*styleEntries()), QStringList{"VERY SLOW"});
    Song song;
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongStyleID, 2); // the song keeps the id of its deleted style
}

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
