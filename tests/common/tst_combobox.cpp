/*
 * Tests a combo box that stores an integer with each text entry. compareEntryTexts ignores case
 * and puts the angle-bracketed placeholders before digits and digits before letters. A sorted
 * combo places each new entry by that order, while an unsorted one appends. Row-to-data and
 * data-to-row lookups are checked, as is the entryClicked signal, which selectEntry and a keyboard
 * choice emit but a plain setCurrentIndex does not. Each test builds its own combo, so no state
 * passes between them.
 */
#include "ComboBox.h"
#include "ListContents.h"

#include <QSignalSpy>
#include <QTest>

class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    void compareEntryTexts_data();
    void compareEntryTexts();
    void sortedEntriesWhateverTheAddingOrder();
    void unsortedKeepsAddingOrder();
    void addingSelectsNothing();
    void selectingFromCodeOrByTheUserClicks();
};

void TestComboBox::compareEntryTexts_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    QTest::newRow("case is ignored") << "anthem"
                                     << "ANTHEM" << 0;
    QTest::newRow("letters in order") << "Ballad"
                                      << "anthem" << 1;
    QTest::newRow("placeholder before digits") << "< ALL >"
                                               << "1980S" << -1;
    QTest::newRow("placeholder before letters") << "< NONE >"
                                                << "A" << -1;
    QTest::newRow("digits before letters") << "9"
                                           << "A" << -1;
    QTest::newRow("shorter first") << "ROCK"
                                   << "ROCK 'N' ROLL" << -1;
    QTest::newRow("accented letter is a letter")
        << QStringLiteral("\u00c9T\u00c9") << "< ALL >" << 1;
}

void TestComboBox::compareEntryTexts()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = ::compareEntryTexts(a, b);
    // Only the sign is compared, folded to -1, 0 or 1 by (r > 0) - (r < 0); a result of 17 becomes
    // 1. The swapped call must give the opposite sign.
    QCOMPARE((result > 0) - (result < 0), sign);
    const int reverse = ::compareEntryTexts(b, a);
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

void TestComboBox::sortedEntriesWhateverTheAddingOrder()
{
    // The second constructor argument makes the combo sorted, as isSorted confirms.
    ComboBox combo(nullptr, true);
    QVERIFY(combo.isSorted());
    const QList<std::pair<const char *, int>> entries = {
        {"worship", 1}, {"1980S", 2}, {"< ALL >", 0}, {"Anthem", 3}, {"ballad", 4}, {"ANTHEM", 5}};
    for (const auto &[text, data] : entries)
        combo.addEntry(QString::fromUtf8(text), data);
    // "Anthem" and "ANTHEM" compare equal, and "Anthem" stays first because it was added first.
    QCOMPARE(entriesOf(combo),
             (QStringList{"< ALL >", "1980S", "Anthem", "ANTHEM", "ballad", "worship"}));
    // entryData(3) is the data of row 3, ANTHEM's 5. findEntryData maps data back to its row, or
    // -1 when no entry holds it.
    QCOMPARE(combo.entryData(3), 5);
    QCOMPARE(combo.findEntryData(4), 4);
    QCOMPARE(combo.findEntryData(99), -1);
    // addEntry returns the row the entry landed in. "B" goes after "ANTHEM" and before "ballad",
    // at row 4.
    QCOMPARE(combo.addEntry(QStringLiteral("B"), 6), 4);
}

void TestComboBox::unsortedKeepsAddingOrder()
{
    ComboBox combo;
    QCOMPARE(combo.addEntry(QStringLiteral("Z"), 1), 0);
    QCOMPARE(combo.addEntry(QStringLiteral("A"), 2), 1);
    QCOMPARE(entriesOf(combo), (QStringList{"Z", "A"}));
    combo.clearEntries();
    QCOMPARE(combo.count(), 0);
}

void TestComboBox::addingSelectsNothing()
{
    ComboBox combo(nullptr, true);
    combo.addEntry(QStringLiteral("B"), 1);
    combo.addEntry(QStringLiteral("A"), 2);
    QCOMPARE(combo.currentIndex(), -1);
    combo.setCurrentIndex(1);
    // "0" sorts to row 0 and pushes "B" from row 1 to row 2. The selection follows the entry, not
    // the row number.
    combo.addEntry(QStringLiteral("0"), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("B"));
}

void TestComboBox::selectingFromCodeOrByTheUserClicks()
{
    ComboBox combo;
    combo.addEntry(QStringLiteral("ONE"), 1);
    combo.addEntry(QStringLiteral("TWO"), 2);
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);

    combo.selectEntry(1);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(clicks.size(), 1);
    combo.selectEntry(1);
    // Choosing the entry that is already current emits the signal again.
    QCOMPARE(clicks.size(), 2);

    // A plain index change from code is not a choice.
    combo.setCurrentIndex(0);
    QCOMPARE(clicks.size(), 2);

    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // Down from row 0 moves to row 1 and counts as the user's choice, so the signal count rises.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(clicks.size(), 3);
}

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
