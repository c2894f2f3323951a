// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainLayout.h"

#include <QTest>

class TestMainLayout : public QObject
{
    Q_OBJECT
private slots:
    void figures_data();
    void figures();
    void narrowingKeepsListsEqual();
    void smallWindowFallsBack_data();
    void smallWindowFallsBack();
    void minimisedKeepsHeights();
    void sizeChangesAreIndependentOfHistory();
};

// The rows fit listWidth = (width - 3000) / 2, rounded down, and listHeight = height - 2200. For
// example, 13455 gives 10455 / 2 = 5227. The columns then follow from a list left edge of 480, a
// 735-twip button band and 100 twips between bands: 480 + 5227 + 100 = 5807 and 5807 + 735 + 100 =
// 6642.
void TestMainLayout::figures_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("leftColumn");
    QTest::addColumn<int>("setListLeft");
    QTest::addColumn<int>("rightColumn");

    QTest::newRow("16000 by 11000") << 16000 << 11000 << 6500 << 8800 << 7080 << 7915 << 14515;
    QTest::newRow("design size") << 13455 << 10375 << 5227 << 8175 << 5807 << 6642 << 11969;
    // At 5200 the lists are 1100 wide, which leaves the drop-downs 1100 - 1100 = 0 wide. A height
    // of 2200 leaves the lists 0 high. Both are the smallest sizes the arrangement still takes
    // without falling back.
    QTest::newRow("just wide enough for the drop-downs")
        << 5200 << 2200 << 1100 << 0 << 1680 << 2515 << 3715;
}

void TestMainLayout::figures()
{
    QFETCH(int, width);
    QFETCH(int, height);
    // Each row starts from designLayout(), so no earlier arrangement feeds into the result.
    const MainLayout l = arrangeMainWindow(designLayout(), width, height);

    QFETCH(int, listWidth);
    QFETCH(int, listHeight);
    QCOMPARE(l.lvwSongs.width(), listWidth);
    QCOMPARE(l.lvwSongList.width(), listWidth);
    QCOMPARE(l.lvwSongs.height(), listHeight);
    QCOMPARE(l.lvwSongList.height(), listHeight);

    QFETCH(int, leftColumn);
    QFETCH(int, setListLeft);
    QFETCH(int, rightColumn);
    for (const QRect &r : l.leftButtons)
        QCOMPARE(r.left(), leftColumn);
    QCOMPARE(l.lvwSongList.left(), setListLeft);
    for (const QRect &r : l.rightButtons)
        QCOMPARE(r.left(), rightColumn);
    QCOMPARE(l.chkAutoUsed.left(), rightColumn);
    QCOMPARE(l.chkStartFrom.left(), rightColumn);
    QCOMPARE(l.cboFontZoom.left(), rightColumn);
    QCOMPARE(l.lblZoom.left(), rightColumn);

    QCOMPARE(l.frmBorder.width(), width);
    // Both drop-downs are 1100 twips narrower than the lists. The set-list one starts 1090 past
    // the label that shares the set list's left edge.
    QCOMPARE(l.cboSongStyles.width(), listWidth - 1100);
    QCOMPARE(l.lblSongList.left(), setListLeft);
    QCOMPARE(l.cboSongList.left(), setListLeft + 1090);
    QCOMPARE(l.cboSongList.width(), listWidth - 1100);
    QCOMPARE(l.tabAlpha.width(), listWidth);

    // Only the named coordinates move.
    const MainLayout d = designLayout();
    QCOMPARE(l.lvwSongs.topLeft(), d.lvwSongs.topLeft());
    QCOMPARE(l.leftButtons[3].top(), d.leftButtons[3].top());
    QCOMPARE(l.leftButtons[3].size(), d.leftButtons[3].size());
    QCOMPARE(l.tabAlpha.height(), d.tabAlpha.height());
    QCOMPARE(l.cboSongStyles.left(), d.cboSongStyles.left());
    QCOMPARE(l.tbButtons, d.tbButtons);
    QCOMPARE(l.Label1, d.Label1);
}

// Arranging from a wider layout rather than from the design checks that shrinking moves every band
// left again, with the two lists kept equal and the 100-twip gaps kept.
void TestMainLayout::narrowingKeepsListsEqual()
{
    const MainLayout wide = arrangeMainWindow(designLayout(), 19000, 12000);
    const MainLayout narrow = arrangeMainWindow(wide, 15000, 12000);
    QCOMPARE(narrow.lvwSongs.width(), narrow.lvwSongList.width());
    QVERIFY(narrow.leftButtons[0].left() < wide.leftButtons[0].left());
    QVERIFY(narrow.lvwSongList.left() < wide.lvwSongList.left());
    QVERIFY(narrow.rightButtons[4].left() < wide.rightButtons[4].left());
    // 100 twips between the bands.
    QCOMPARE(narrow.leftButtons[0].left(), narrow.lvwSongs.right() + 1 + 100);
    QCOMPARE(narrow.lvwSongList.left(), narrow.leftButtons[0].right() + 1 + 100);
    QCOMPARE(narrow.rightButtons[0].left(), narrow.lvwSongList.right() + 1 + 100);
}

// Each row names the step whose size check fails. The expected values are the design's wherever
// that step and the later ones leave the layout alone. At width 4000, (4000 - 3000) / 2 = 500
// still fits, so the bands move (480 + 500 + 100 = 1080), but 500 - 1100 is below zero for the
// drop-downs.
void TestMainLayout::smallWindowFallsBack_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("leftColumn");
    QTest::addColumn<int>("styleComboWidth");

    const MainLayout d = designLayout();
    // The heights fail first: nothing after them moves.
    QTest::newRow("lower than 2200") << 16000 << 2100 << d.lvwSongs.width()
                                     << d.leftButtons[0].left() << d.cboSongStyles.width();
    // The list width fails: the earlier steps stay done.
    QTest::newRow("narrower than 3000") << 2998 << 11000 << d.lvwSongs.width()
                                        << d.leftButtons[0].left() << d.cboSongStyles.width();
    // The drop-down width fails after the bands have moved.
    QTest::newRow("narrower than 5200") << 4000 << 11000 << 500 << 1080 << d.cboSongStyles.width();
}

// In every fallback the lists take the window height less 10 and the border takes the full width,
// whichever later step gave up. The alphabet tabs keep the design width in all three rows.
void TestMainLayout::smallWindowFallsBack()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const MainLayout l = arrangeMainWindow(designLayout(), width, height);
    QCOMPARE(l.lvwSongs.height(), height - 10);
    QCOMPARE(l.lvwSongList.height(), height - 10);
    QCOMPARE(l.frmBorder.width(), width);

    QFETCH(int, listWidth);
    QFETCH(int, leftColumn);
    QFETCH(int, styleComboWidth);
    QCOMPARE(l.lvwSongs.width(), listWidth);
    QCOMPARE(l.leftButtons[0].left(), leftColumn);
    QCOMPARE(l.cboSongStyles.width(), styleComboWidth);
    QCOMPARE(l.tabAlpha.width(), designLayout().tabAlpha.width());
}

// A 0 by 0 size, as when minimised, keeps the list heights as they were instead of the height less
// 10 that a small window gets. Arranging at the old size afterwards gives back exactly the earlier
// layout.
void TestMainLayout::minimisedKeepsHeights()
{
    const MainLayout before = arrangeMainWindow(designLayout(), 16000, 11000);
    const MainLayout minimised = arrangeMainWindow(before, 0, 0);
    QCOMPARE(minimised.lvwSongs.height(), before.lvwSongs.height());
    QCOMPARE(minimised.lvwSongList.height(), before.lvwSongList.height());
    QCOMPARE(arrangeMainWindow(minimised, 16000, 11000), before);
}

// The sizes pass through a height fallback, a width fallback and a larger window. Arranging at
// 17000 by 12000 afterwards must match arranging the design directly, so no fallback leaves
// anything behind.
void TestMainLayout::sizeChangesAreIndependentOfHistory()
{
    const MainLayout direct = arrangeMainWindow(designLayout(), 17000, 12000);
    MainLayout l = designLayout();
    for (const QSize s : {QSize(4000, 1000), QSize(2000, 11000), QSize(30000, 20000)})
        l = arrangeMainWindow(l, s.width(), s.height());
    QCOMPARE(arrangeMainWindow(l, 17000, 12000), direct);
}

QTEST_APPLESS_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
