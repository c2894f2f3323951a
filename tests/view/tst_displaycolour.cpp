// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayColour.h"

#include <QTest>

namespace {

// 0x00BBGGRR
const int Black = 0x000000;
// The colours are stored as `0x00BBGGRR`, so red sits in the lowest byte and blue in the highest.
const int White = 0xFFFFFF;
const int Red = 0x0000FF;
const int Yellow = 0x00FFFF;
const int Blue = 0xFF0000;
const int Grey = 0x808080;
const int LightGrey = 0xD3D3D3;
const int DarkGrey = 0x333333;

} // namespace

class TestDisplayColour : public QObject
{
    Q_OBJECT
private slots:
    void contrast_data();
    void contrast();
    void shown_data();
    void shown();
};

void TestDisplayColour::contrast_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white, the most") << Black << White << 21.0;
    QTest::newRow("either order") << White << Black << 21.0;
    QTest::newRow("alike") << Grey << Grey << 1.0;
    // Green counts most and blue least: the channels must not be swapped.
    QTest::newRow("blue on black") << Blue << Black << 2.444;
    QTest::newRow("red on black") << Red << Black << 5.252;
    QTest::newRow("yellow on white") << Yellow << White << 1.074;
}

void TestDisplayColour::contrast()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(double, ratio);
    // The tolerance of 0.005 matches the expected ratios being given to three decimals.
    QVERIFY2(qAbs(contrastRatio(first, second) - ratio) < 0.005,
             qPrintable(QString::number(contrastRatio(first, second))));
}

void TestDisplayColour::shown_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chordCol");
    QTest::addColumn<int>("textCol");
    QTest::addColumn<int>("backCol");
    QTest::addColumn<int>("shown");
    // Dark: yellow chords, light grey words on black.
    QTest::newRow("dark: black words in the text colour")
        << Black << Yellow << LightGrey << Black << LightGrey;
    QTest::newRow("dark: red chords in the chord colour")
        << Red << Yellow << LightGrey << Black << Yellow;
    QTest::newRow("dark: yellow chords kept") << Yellow << Yellow << LightGrey << Black << Yellow;
    // Grey contrasts enough with black to stay as stored, while dark grey and blue, below it, fall
    // back to the text colour.
    QTest::newRow("dark: grey stands out, kept") << Grey << Yellow << LightGrey << Black << Grey;
    QTest::newRow("dark: dark grey does not")
        << DarkGrey << Yellow << LightGrey << Black << LightGrey;
    QTest::newRow("dark: blue does not") << Blue << Yellow << LightGrey << Black << LightGrey;
    // Light: red chords, black words on white.
    QTest::newRow("light: song as written is unchanged") << Black << Red << Black << White << Black;
    QTest::newRow("light: red chords kept") << Red << Red << Black << White << Red;
    QTest::newRow("light: blue highlight kept") << Blue << Red << Black << White << Blue;
    // Songs written under Dark stored their chords yellow: still chords.
    QTest::newRow("light: yellow chords of a dark song are chords")
        << Yellow << Red << Black << White << Red;
    QTest::newRow("light: light grey words of a dark song")
        << LightGrey << Red << Black << White << Black;
    // A chord colour of the user's own: the old red chords take it too.
    QTest::newRow("green chords: red shown green") << Red << 0x00FF00 << Black << White << 0x00FF00;
}

void TestDisplayColour::shown()
{
    QFETCH(int, stored);
    QFETCH(int, chordCol);
    QFETCH(int, textCol);
    QFETCH(int, backCol);
    QFETCH(int, shown);
    QCOMPARE(displayColour(stored, chordCol, textCol, backCol), shown);
}

QTEST_MAIN(TestDisplayColour)
#include "tst_displaycolour.moc"
