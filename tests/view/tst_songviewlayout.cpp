// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongViewLayout.h"

#include <QTest>

// Checks each control's rectangle on a 1024 x 768 screen, then the one-pane, odd-width and
// enlarged-label cases. QTEST_APPLESS_MAIN runs these tests without a QApplication.
class TestSongViewLayout : public QObject
{
    Q_OBJECT
private slots:
    void screen1024x768_data();
    void screen1024x768();
    void onePaneTakesTheWidth();
    void oddWidthKeepsHalfTwips();
    void linesAndNextRowGrowIntoTheWords();
};

void TestSongViewLayout::screen1024x768_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRectF>("expected");
    // 1024 x 768 pixels at 15 twips a pixel.
    QTest::newRow("left pane") << "rtfWords" << QRectF(120, 600, 7330, 9520);
    // The right pane starts 200 twips after the left one ends: 120 + 7330 + 200 = 7650.
    QTest::newRow("right pane") << "rtfWords2" << QRectF(7650, 600, 7330, 9520);
    QTest::newRow("title") << "lblTitle" << QRectF(120, 120, 13610, 495);
    QTest::newRow("clock") << "lblClock" << QRectF(13930, 120, 1215, 375);
    QTest::newRow("notes") << "lblNotes" << QRectF(120, 10120, 15010, 375);
    QTest::newRow("next song") << "lblNextSong" << QRectF(120, 10495, 13360, 375);
    QTest::newRow("next") << "cmdNext" << QRectF(13680, 10495, 1335, 375);
    QTest::newRow("jump") << "cmdJump" << QRectF(13280, 10495, 375, 375);
    QTest::newRow("close") << "cmdClose" << QRectF(120, 600, 855, 255);
}

void TestSongViewLayout::screen1024x768()
{
    QFETCH(QString, control);
    QFETCH(QRectF, expected);
    // The first two arguments are the screen size in twips, 1024 x 15 = 15360 and 768 x 15 =
    // 11520; true asks for two panes.
    const SongViewLayout l = songViewLayout(15360, 11520, true);
    const QHash<QString, QRectF> rects{
        {"rtfWords", l.rtfWords}, {"rtfWords2", l.rtfWords2}, {"lblTitle", l.lblTitle},
        {"lblClock", l.lblClock}, {"lblNotes", l.lblNotes},   {"lblNextSong", l.lblNextSong},
        {"cmdNext", l.cmdNext},   {"cmdJump", l.cmdJump},     {"cmdClose", l.cmdClose}};
    // value() returns a null QRectF for an unknown name, so a misspelt row fails the comparison
    // and does not crash.
    QCOMPARE(rects.value(control), expected);
}

void TestSongViewLayout::onePaneTakesTheWidth()
{
    const SongViewLayout l = songViewLayout(15360, 11520, false);
    QVERIFY(!l.twoPanes);
    QCOMPARE(l.rtfWords, QRectF(120, 600, 15010, 9520));
    // Lines below the pane do not depend on the number of panes.
    QCOMPARE(l.lblNotes.top(), 10120.0);
    QCOMPARE(l.cmdNext.left(), 13680.0);
}

void TestSongViewLayout::oddWidthKeepsHalfTwips()
{
    // The screen is one twip wider than the design. Each pane takes half of it, so the right pane
    // starts at 120 + 7330.5 + 200 = 7650.5.
    const SongViewLayout l = songViewLayout(15361, 11520, true);
    QCOMPARE(l.rtfWords.width(), 7330.5);
    QCOMPARE(l.rtfWords2.left(), 7650.5);
}

void TestSongViewLayout::linesAndNextRowGrowIntoTheWords()
{
    QCOMPARE(labelScale(0), 1.0);
    QCOMPARE(labelScale(12), 2.0);
    QCOMPARE(labelScale(40), 3.0);
    const SongViewLayout design = songViewLayout(15360, 11520, true);
    // With 2 as the fourth argument, the clock and the next button come out at twice their design
    // size: 1215 x 375 becomes 2430 x 750, and 1335 x 375 becomes 2670 x 750.
    const SongViewLayout l = songViewLayout(15360, 11520, true, 2);
    QCOMPARE(l.lblClock.size(), QSizeF(2430, 750));
    QCOMPARE(l.cmdNext.size(), QSizeF(2670, 750));
    // They keep their edges of the screen; the title and the words give way.
    QCOMPARE(l.lblClock.right(), design.lblClock.right());
    QCOMPARE(l.cmdNext.right(), design.cmdNext.right());
    QCOMPARE(l.cmdNext.bottom(), design.cmdNext.bottom());
    QCOMPARE(l.lblTitle.right() + 200, l.lblClock.left());
    // The title and the notes grow with them, so that everything reads from as far.
    QCOMPARE(l.lblTitle.height(), 990.0);
    QCOMPARE(l.lblNotes.height(), 750.0);
    // The pane still overlaps the title by 15 twips, as in the design, where the title ends at 120
    // + 495 = 615 and the pane starts at 600.
    QCOMPARE(l.rtfWords.top(), l.lblTitle.bottom() - 15);
    QCOMPARE(l.rtfWords.bottom(), l.lblNotes.top());
    QCOMPARE(l.rtfWords2.height(), l.rtfWords.height());
    QCOMPARE(l.lblNotes.bottom(), l.lblNextSong.top());
    QVERIFY(l.cmdJump.right() < l.cmdNext.left());
    QCOMPARE(l.cmdJump.width(), 750.0);
}

QTEST_APPLESS_MAIN(TestSongViewLayout)
#include "tst_songviewlayout.moc"
