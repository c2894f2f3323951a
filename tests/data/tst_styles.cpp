// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "ListContents.h"
#include "ListFills.h"
#include "SongDatabase.h"
#include "TempDatabase.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

class TestStyles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void emptyFilterHoldsOnlyAll();
    void comboIsSortedWithPlaceholderFirst();
    void fillStyleComboSelects_data();
    void fillStyleComboSelects();
    void addedStyleIsFoundByName();
    void nameWithApostropheIsStoredAsTyped();
    void updateAndDelete();
    void fillStyleList();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestStyles::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
}

void TestStyles::emptyFilterHoldsOnlyAll()
{
    ComboBox combo(nullptr, true);
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);
    QVERIFY(FillStyleCombo(&combo, 0, {}, true));
    QCOMPARE(entriesOf(combo), QStringList{QStringLiteral("< ALL >")});
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.entryData(0), 0);
    QCOMPARE(clicks.size(), 1);
}

void TestStyles::comboIsSortedWithPlaceholderFirst()
{
    for (const char *name : {"worship", "1980S", "Anthem", "BALLAD", "ANTHEM"})
        QVERIFY(AddStyle(QString::fromUtf8(name)));
    ComboBox combo(nullptr, true);
    QVERIFY(FillStyleCombo(&combo, 0, {}, false));
    QCOMPARE(entriesOf(combo),
             (QStringList{"< NONE >", "1980S", "Anthem", "ANTHEM", "BALLAD", "worship"}));
    QCOMPARE(combo.entryData(1), 2);
    QCOMPARE(combo.entryData(5), 1);
}

void TestStyles::fillStyleComboSelects_data()
{
    QTest::addColumn<int>("selectId");
    QTest::addColumn<QString>("selectText");
    QTest::addColumn<QString>("selected"); // "" when nothing is selected

    QTest::newRow("0 selects the placeholder") << 0 << ""
                                               << "< ALL >";
    QTest::newRow("by id") << 2 << ""
                           << "FAST";
    QTest::newRow("by text") << -1 << "SLOW"
                             << "SLOW";
    QTest::newRow("text is exact") << -1 << "slow"
                                   << "";
    QTest::newRow("-1 with empty text") << -1 << ""
                                        << "";
    QTest::newRow("deleted id") << 3 << ""
                                << "";
    QTest::newRow("unknown id") << 77 << ""
                                << "";
}

void TestStyles::fillStyleComboSelects()
{
    QFETCH(int, selectId);
    QFETCH(QString, selectText);
    QFETCH(QString, selected);
    QVERIFY(AddStyle(QStringLiteral("SLOW")));
    QVERIFY(AddStyle(QStringLiteral("FAST")));
    QVERIFY(AddStyle(QStringLiteral("GONE")));
    QVERIFY(DeleteStyle(3));

    ComboBox combo(nullptr, true);
    combo.addEntry(QStringLiteral("OLD"), 9);
    combo.setCurrentIndex(0);
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);
    QVERIFY(FillStyleCombo(&combo, selectId, selectText, true));
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.currentText(), selected);
    QCOMPARE(combo.currentIndex() == -1, selected.isEmpty());
    // Only a selection refills what depends on the drop-down.
    QCOMPARE(clicks.size(), selected.isEmpty() ? 0 : 1);
}

void TestStyles::addedStyleIsFoundByName()
{
    QVERIFY(AddStyle(QStringLiteral("ONE")));
    QVERIFY(AddStyle(QStringLiteral("TWO")));
    ComboBox combo(nullptr, true);
    QVERIFY(FillStyleCombo(&combo, -1, QStringLiteral("TWO"), true));
    QCOMPARE(combo.entryData(combo.currentIndex()), 2);
}

void TestStyles::nameWithApostropheIsStoredAsTyped()
{
    QVERIFY2(AddStyle(QStringLiteral("GOD'S PRAISE")), qPrintable(LastErrorDescription()));
    QVERIFY(UpdateStyle(1, QStringLiteral("ROCK 'N' ROLL")));
    ComboBox combo(nullptr, true);
    QVERIFY(FillStyleCombo(&combo, -1, QStringLiteral("ROCK 'N' ROLL"), false));
    QCOMPARE(combo.entryData(combo.currentIndex()), 1);
}

void TestStyles::updateAndDelete()
{
    QVERIFY(AddStyle(QStringLiteral("SLOW")));
    QVERIFY(AddStyle(QStringLiteral("FAST")));
    QVERIFY(SaveSong(QStringLiteral("SONG"), QStringLiteral("C"), {}, {}, 2, 0));
    QVERIFY(UpdateStyle(1, QStringLiteral("VERY SLOW")));
    QVERIFY(DeleteStyle(2));
    // Deleting an id no style has changes nothing and succeeds; renaming it (a style another
    // program deleted) fails and says why.
    QVERIFY(DeleteStyle(42));
    QVERIFY(m_db->runElsewhere({QStringLiteral("DELETE FROM SongStyles WHERE SongStyleID = 1")}));
    QVERIFY(!UpdateStyle(1, QStringLiteral("RENAMED")));
    QCOMPARE(LastErrorNumber(), RowNotFound);
    QVERIFY2(LastErrorDescription().contains(QStringLiteral("another program may have deleted it")),
             qPrintable(LastErrorText()));
    QVERIFY(AddStyle(QStringLiteral("VERY SLOW")));

    ComboBox combo(nullptr, true);
    QVERIFY(FillStyleCombo(&combo, 0, {}, true));
    QCOMPARE(entriesOf(combo), (QStringList{"< ALL >", "VERY SLOW"}));
    Song song;
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongStyleID, 2); // the song keeps the id of its deleted style
}

void TestStyles::fillStyleList()
{
    QVERIFY(AddStyle(QStringLiteral("B STYLE")));
    QVERIFY(AddStyle(QStringLiteral("A STYLE")));
    QListWidget list;
    list.addItem(QStringLiteral("OLD"));
    QVERIFY(FillStyleList(&list));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(0)->text(), QStringLiteral("B STYLE"));
    QCOMPARE(list.item(0)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(list.item(1)->data(Qt::UserRole).toInt(), 2);
    QVERIFY(list.selectedItems().isEmpty());
}

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
