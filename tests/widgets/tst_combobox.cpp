// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "ListContents.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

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
    void wheelChoosesOnlyWithTheFocus();
};

// Each row gives two texts and the sign their comparison must have. compareEntryTexts also checks
// every row with the texts swapped, so one row covers both orders.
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
    // "É" must sort after the "< ALL >" placeholder, like any other letter.
    QTest::newRow("accented letter is a letter")
        << QStringLiteral("\u00c9T\u00c9") << "< ALL >" << 1;
    // "ÉTOILE" is expected before "FAITH", so É sorts with E rather than after Z.
    QTest::newRow("accented letter beside its base letter")
        << QStringLiteral("\u00c9TOILE") << "FAITH" << -1;
}

void TestComboBox::compareEntryTexts()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = ::compareEntryTexts(a, b);
    // (result > 0) - (result < 0) folds any result into -1, 0 or 1, so the comparison may return
    // any magnitude. A result of 7 gives 1 - 0 = 1.
    QCOMPARE((result > 0) - (result < 0), sign);
    // Swapping the texts must flip the sign. Since -0 is 0, the "case is ignored" row passes only
    // if both calls give 0.
    const int reverse = ::compareEntryTexts(b, a);
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

void TestComboBox::sortedEntriesWhateverTheAddingOrder()
{
    ComboBox combo(nullptr, true);
    QVERIFY(combo.isSorted());
    // The data numbers differ from the adding order, so the checks below can tell which entry
    // landed where. This matters most for "Anthem" (3) and "ANTHEM" (5), which compare equal.
    const QList<std::pair<const char *, int>> entries = {
        {"worship", 1}, {"1980S", 2},  {"\u00c9TOILE", 7}, {"Anthem", 3},
        {"ballad", 4},  {"ANTHEM", 5}, {"(ZEAL)", 8}};
    for (const auto &[text, data] : entries) {
        combo.addEntry(QString::fromUtf8(text), data);
        // The placeholder stays first, whatever it is and whenever it comes.
        if (data == 2)
            combo.addFixedEntry(QStringLiteral("< NONE >"), 0);
    }
    // The fixed placeholder comes first though it was added third. Then come "(ZEAL)" before the
    // digits and the letters with case ignored. "Anthem" comes before "ANTHEM", the order they
    // were added in, and "ÉTOILE" sits between "ballad" and "worship".
    QCOMPARE(entriesOf(combo), (QStringList{"< NONE >", "(ZEAL)", "1980S", "Anthem", "ANTHEM",
                                            "ballad", "\u00c9TOILE", "worship"}));
    QCOMPARE(combo.entryData(4), 5);
    // findEntryData maps data to an index: data 4 belongs to "ballad", at index 5. Data that no
    // entry holds gives -1.
    QCOMPARE(combo.findEntryData(4), 5);
    QCOMPARE(combo.findEntryData(99), -1);
    // addEntry returns where the entry landed. "B" is shorter than "ballad" and shares its first
    // letter, so it goes in front of it at index 5.
    QCOMPARE(combo.addEntry(QStringLiteral("B"), 6), 5);
    // After clearEntries, a fixed entry added behind a plain one still goes to index 0, which
    // addFixedEntry returns.
    combo.clearEntries();
    combo.addEntry(QStringLiteral("A"), 1);
    QCOMPARE(combo.addFixedEntry(QStringLiteral("< ALL >"), 0), 0);
}

void TestComboBox::unsortedKeepsAddingOrder()
{
    ComboBox combo;
    // Unsorted, addEntry appends and returns the new last index, so "Z" stays before "A".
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
    // Adding entries picks no current entry, even in a sorted combo.
    QCOMPARE(combo.currentIndex(), -1);
    combo.setCurrentIndex(1);
    // "0" sorts before "A" and "B", moving "B" from index 1 to 2. The current text staying "B"
    // shows that the selection follows the entry, not the index.
    combo.addEntry(QStringLiteral("0"), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("B"));
}

void TestComboBox::selectingFromCodeOrByTheUserClicks()
{
    ComboBox combo;
    combo.addEntry(QStringLiteral("ONE"), 1);
    combo.addEntry(QStringLiteral("TWO"), 2);
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);

    // selectEntry sets the index and emits entryClicked. The second call shows it emits again for
    // the entry already current.
    combo.selectEntry(1);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(clicks.size(), 1);
    combo.selectEntry(1);
    QCOMPARE(clicks.size(), 2);

    // A plain index change from code is not a choice.
    combo.setCurrentIndex(0);
    QCOMPARE(clicks.size(), 2);

    // Key events need a shown, exposed widget. Down from index 0 picks index 1 and counts as a
    // choice.
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(clicks.size(), 3);
}

void TestComboBox::wheelChoosesOnlyWithTheFocus()
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *combo = new ComboBox(&window);
    // Both children start at the window's origin; moving the combo down keeps the line edit off
    // it.
    combo->move(0, 40);
    combo->addEntry(QStringLiteral("ONE"), 1);
    combo->addEntry(QStringLiteral("TWO"), 2);
    combo->setCurrentIndex(0);
    QSignalSpy clicks(combo, &ComboBox::entryClicked);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The line edit takes the focus, so the first wheel turn reaches a combo without it.
    other->setFocus();

    const auto turn = [combo] {
        const QPointF at(5, 5);
        // An angle delta of (0, -120) is one notch turned down, at a point inside the combo. The
        // global position is mapped from the same point.
        QWheelEvent down(at, combo->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &down);
    };
    // Without the focus, the turn must change nothing, emit nothing and leave the focus where it
    // was.
    turn();
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(clicks.size(), 0);
    QVERIFY(other->hasFocus());

    combo->setFocus();
    // QTRY_VERIFY keeps processing events until the combo reports the focus or the wait times out.
    QTRY_VERIFY(combo->hasFocus());
    // With the focus, one notch down moves from index 0 to 1 and emits one click.
    turn();
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(clicks.size(), 1);
}

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
