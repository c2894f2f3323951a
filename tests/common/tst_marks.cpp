// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marks.h"
#include "ProgramValues.h"
#include "Settings.h"

#include <QTest>

class TestMarks : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void addMark_data();
    void addMark();
    void removeMark_data();
    void removeMark();
    void marksContain_data();
    void marksContain();
    void operations_data();
    void operations();
    void unmarkingAnUnmarkedSongStoresBothKeys();
};

// init runs before each test function and each data row. Both keys are set to "stale" so that a
// matching read in operations proves the steps wrote the key.
void TestMarks::init()
{
    programValues().UsedMarks.clear();
    programValues().SelectedMarks.clear();
    writeSetting(QStringLiteral("Used"), QStringLiteral("stale"));
    writeSetting(QStringLiteral("Selected"), QStringLiteral("stale"));
}

void TestMarks::addMark_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");

    // Marks are comma-separated ids. addMark appends ",id", or just the id when the string is
    // empty, and leaves the string alone when the id is already an entry.
    QTest::newRow("first mark") << "" << 4 << "4";
    QTest::newRow("appended") << "4" << 9 << "4,9";
    QTest::newRow("already there") << "12,7,30" << 7 << "12,7,30";
    // Empty entries from stray commas are kept: "12," plus 5 gives "12,,5".
    QTest::newRow("after leading comma") << ",9" << 4 << ",9,4";
    QTest::newRow("after trailing comma") << "12," << 5 << "12,,5";
    // Only a whole entry counts, so "12" does not hold 1 and 1 is appended.
    QTest::newRow("prefix of an entry is not it") << "12" << 1 << "12,1";
}

void TestMarks::addMark()
{
    QFETCH(QString, marks);
    QFETCH(int, id);
    QFETCH(QString, expected);
    QCOMPARE(::addMark(marks, id), expected);
}

void TestMarks::removeMark_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");

    // The expected strings fit this rule: blank the first entry equal to id, then turn one ",,"
    // into ",". "5,7,9" less 7 becomes "5,,9" and then "5,9". Removing the first entry leaves a
    // leading comma because no ",," appears.
    QTest::newRow("middle") << "5,7,9" << 7 << "5,9";
    QTest::newRow("first leaves a leading comma") << "5,7,9" << 5 << ",7,9";
    QTest::newRow("last leaves a trailing comma") << "5,7,9" << 9 << "5,7,";
    QTest::newRow("only entry") << "12" << 12 << "";
    QTest::newRow("not there") << "12,7" << 3 << "12,7";
    QTest::newRow("empty") << "" << 3 << "";
    QTest::newRow("after a leading comma") << ",9,4" << 9 << ",4";
    QTest::newRow("only the first match") << "3,3" << 3 << ",3";
    QTest::newRow("double comma closes one pass") << "12,,5" << 12 << ",5";
    // Even with no matching entry, one ",," still becomes ",", so "1,,,2" loses a comma.
    QTest::newRow("three commas become two") << "1,,,2" << 9 << "1,,2";
    // "12" matches only the second entry. Blanking it leaves "123,", which has no ",," to close.
    QTest::newRow("no partial match") << "123,12" << 12 << "123,";
}

void TestMarks::removeMark()
{
    QFETCH(QString, marks);
    QFETCH(int, id);
    QFETCH(QString, expected);
    QCOMPARE(::removeMark(marks, id), expected);
}

void TestMarks::marksContain_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("expected");

    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("in the middle") << "12,7,30" << 7 << true;
    // Entries are compared as text, so an empty entry never names 0, "07" is not 7, and "x" is
    // passed over without stopping the search.
    QTest::newRow("empty entries name nothing") << ",,5," << 0 << false;
    QTest::newRow("not a number") << "x,7" << 7 << true;
    QTest::newRow("leading zero is another text") << "07" << 7 << false;
    QTest::newRow("negative") << "-3" << -3 << true;
}

void TestMarks::marksContain()
{
    QFETCH(QString, marks);
    QFETCH(int, id);
    QFETCH(bool, expected);
    QCOMPARE(::marksContain(marks, id), expected);
}

void TestMarks::operations_data()
{
    // Steps: U n = MarkUsed, S n = MarkSelected, X n = UnmarkSong, C = ClearMarks.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("selected");

    // MarkUsed adds through the same no-duplicate rule, so a second U4 changes nothing.
    QTest::newRow("marked twice, stored once") << "U4 U4"
                                               << "4"
                                               << "";
    // U4 U9 give "4,9", X4 blanks 4 and closes the comma to ",9", and U4 appends to give ",9,4".
    QTest::newRow("the design's example") << "U4 U9 X4 U4"
                                          << ",9,4"
                                          << "";
    // UnmarkSong removes the id from both strings: used "1,2,3" becomes "1,3" and selected "3,2,4"
    // becomes "3,4", with the other entries in place.
    QTest::newRow("unmark leaves others in place") << "U1 U2 U3 S3 S2 S4 X2"
                                                   << "1,3"
                                                   << "3,4";
    // Used "1,2" loses its last entry and keeps the comma as "1,". Selected "2,5" loses its first
    // entry as ",5".
    QTest::newRow("unmark from both ends") << "U1 U2 S2 S5 X2"
                                           << "1,"
                                           << ",5";
    // Marking song 9 as used leaves the selected string "8,9" as it was.
    QTest::newRow("selected separately") << "S8 S9 U9"
                                         << "9"
                                         << "8,9";
    QTest::newRow("clear") << "U1 S2 C"
                           << ""
                           << "";
    QTest::newRow("marking after clear") << "U1 C U7"
                                         << "7"
                                         << "";
}

void TestMarks::operations()
{
    QFETCH(QString, steps);
    QFETCH(QString, used);
    QFETCH(QString, selected);
    const QStringList list = steps.split(QLatin1Char(' '));
    for (const QString &step : list) {
        // The first character picks the operation and the rest is the id. For "C" the rest is
        // empty and toInt gives 0, which ClearMarks does not use.
        const int id = step.mid(1).toInt();
        switch (step.at(0).toLatin1()) {
        case 'U':
            MarkUsed(id, UsageMarking::ByHand);
            break;
        case 'S':
            MarkSelected(id);
            break;
        case 'X':
            UnmarkSong(id);
            break;
        case 'C':
            ClearMarks();
            break;
        }
    }
    QCOMPARE(programValues().UsedMarks, used);
    QCOMPARE(programValues().SelectedMarks, selected);
    // Both are stored at once, not only at shutdown.
    QCOMPARE(readSetting(QStringLiteral("Used"), QStringLiteral("absent")), used);
    // When only U steps ran, the Selected key is not checked, so whether MarkUsed writes it is
    // left open.
    if (steps.contains(QLatin1Char('S')) || steps.contains(QLatin1Char('X')) ||
        steps.contains(QLatin1Char('C')))
        QCOMPARE(readSetting(QStringLiteral("Selected"), QStringLiteral("absent")), selected);
}

void TestMarks::unmarkingAnUnmarkedSongStoresBothKeys()
{
    programValues().UsedMarks = QStringLiteral("1,2");
    programValues().SelectedMarks = QStringLiteral(",3");
    // Song 9 is in neither string, yet both keys must now hold the current values instead of
    // init's "stale".
    UnmarkSong(9);
    QCOMPARE(readSetting(QStringLiteral("Used")), QStringLiteral("1,2"));
    QCOMPARE(readSetting(QStringLiteral("Selected")), QStringLiteral(",3"));
}

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
