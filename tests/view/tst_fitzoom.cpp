// SPDX-License-Identifier: GPL-3.0-or-later
#include "FitZoom.h"

#include <QTest>
#include <cmath>

namespace {

// Text whose size at zoom 0 is unzoomed and grows with the points as 10 pt words would.
FitPane pane(const QSizeF &unzoomed, const QSizeF &room)
{
    // Size scales linearly with 10 + zoom: a pane 300 by 1000 unzoomed is 360 by 1200 at zoom 2
    // and 390 by 1300 at zoom 3.
    return {room, [unzoomed](int points) { return unzoomed * (10.0 + points) / 10.0; }};
}

// A song of lines lines, the widest chars characters long, in 10 pt words, on a screen of this
// size: the words' room is the screen less the lines and buttons around them.
FitPane song(int lines, int chars, const QSize &screen)
{
    // The words get the screen less 40 pixels across and 180 down, so a 1920 by 1080 screen leaves
    // 1880 by 900.
    const QSizeF room(screen.width() - 40, screen.height() - 180);
    return {room, [lines, chars](int points) {
                // Points become pixels at 4/3, so 28 points is about 37.3 pixels; a character is
                // half that wide and a line one and a half times that tall.
                const double pixels = (10.0 + points) * 4 / 3;
                return QSizeF(chars * 0.5 * pixels, lines * 1.5 * pixels);
            }};
}

} // namespace

class TestFitZoom : public QObject
{
    Q_OBJECT
private slots:
    void largestZoomThatFits_data();
    void largestZoomThatFits();
    void songsOnScreens_data();
    void songsOnScreens();
    void pagesRepeatTheirLastLines();
};

void TestFitZoom::largestZoomThatFits_data()
{
    QTest::addColumn<QSizeF>("left");
    QTest::addColumn<QSizeF>("right"); // empty: one pane
    QTest::addColumn<QSizeF>("room");
    QTest::addColumn<int>("zoom");
    QTest::newRow("short song stops at the maximum")
        << QSizeF(200, 100) << QSizeF() << QSizeF(1000, 800) << MaxFitZoom;
    // Fitting means no larger than the room: 1000 tall at zoom 2 is 1200, exactly the room, while
    // zoom 3 gives 1300.
    QTest::newRow("long song, exactly the room's height")
        << QSizeF(300, 1000) << QSizeF() << QSizeF(1000, 1200) << 2;
    QTest::newRow("too long even unzoomed scrolls at 0")
        << QSizeF(300, 2000) << QSizeF() << QSizeF(1000, 1200) << 0;
    // Every pane must fit at the one zoom: the right pane, 800 tall, reaches 1200 at zoom 5, so
    // the left pane's spare height cannot raise it.
    QTest::newRow("the longer pane decides for both")
        << QSizeF(300, 400) << QSizeF(300, 800) << QSizeF(600, 1200) << 5;
    QTest::newRow("the shorter pane on the right decides nothing")
        << QSizeF(300, 800) << QSizeF(300, 400) << QSizeF(600, 1200) << 5;
    // Width counts as well as height: 500 wide at zoom 2 is 600, the room's width, and zoom 3
    // would be 650.
    QTest::newRow("a wide line limits it, never wrapped")
        << QSizeF(500, 100) << QSizeF() << QSizeF(600, 1200) << 2;
    QTest::newRow("window made smaller") << QSizeF(300, 400) << QSizeF() << QSizeF(1000, 600) << 5;
    QTest::newRow("window made larger") << QSizeF(300, 400) << QSizeF() << QSizeF(1000, 1200) << 20;
}

void TestFitZoom::largestZoomThatFits()
{
    QFETCH(QSizeF, left);
    QFETCH(QSizeF, right);
    QFETCH(QSizeF, room);
    QFETCH(int, zoom);
    QList<FitPane> panes = {pane(left, room)};
    if (!right.isEmpty())
        panes.append(pane(right, room));
    QCOMPARE(fitZoom(panes), zoom);
}

void TestFitZoom::songsOnScreens_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("chars");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("points"); // the words' size shown
    QTest::addColumn<int>("pages");
    const QSize fullHd(1920, 1080);
    const QSize laptop(1280, 800);
    // At 50 points, 8 lines are 800 tall and 30 characters 1000 wide; 51 points would still fit in
    // 1880 by 900, so 50 is a cap, not the room.
    QTest::newRow("short song, full HD: the largest zoom") << 8 << 30 << fullHd << 50 << 1;
    QTest::newRow("short song, laptop: whole, above the floor") << 8 << 30 << laptop << 38 << 1;
    // At 28 points, 16 lines take 16 × 1.5 × 37.3 = 896 of the 900 pixels; 29 points would take
    // 928.
    QTest::newRow("whole exactly at the floor") << 16 << 40 << fullHd << 28 << 1;
    QTest::newRow("too long for the floor: two pages, as large as they allow")
        << 16 << 40 << laptop << 35 << 2;
    QTest::newRow("long song, full HD") << 60 << 40 << fullHd << 33 << 5;
    QTest::newRow("very long song, laptop") << 120 << 40 << laptop << 22 << 10;
    QTest::newRow("wide lines decide the size") << 30 << 90 << fullHd << 31 << 3;
    QTest::newRow("lines too wide for the floor wrap") << 20 << 150 << laptop << 21 << 2;
    QTest::newRow("4K: the floor is above the largest zoom")
        << 8 << 30 << QSize(3840, 2160) << 56 << 1;
}

void TestFitZoom::songsOnScreens()
{
    QFETCH(int, lines);
    QFETCH(int, chars);
    QFETCH(QSize, screen);
    QFETCH(int, points);
    QFETCH(int, pages);
    // The floor is a zoom, not a size: readablePoints of 1080 is 28, so the floor there is 18, and
    // the last check holds every row to it.
    const int floor = int(std::ceil(readablePoints(screen.height()) - 10));
    const FitChoice choice = fitToScreen({song(lines, chars, screen)}, floor);
    QCOMPARE(10 + choice.zoom, points);
    QCOMPARE(choice.pages, pages);
    QVERIFY(10 + choice.zoom >= readablePoints(screen.height()));
}

void TestFitZoom::pagesRepeatTheirLastLines()
{
    QCOMPARE(readablePoints(1080), 28.0);
    const double room = 1000;
    // A page turn moves less than the room but at least 80% of it, so the last lines of one page
    // come back at the top of the next.
    QVERIFY(pageStep(room) < room);
    QVERIFY(pageStep(room) >= room * 0.8);
    QCOMPARE(pageCount(room, room), 1);
    QCOMPARE(pageCount(room + 1, room), 2);
    // Each turn shows pageStep more; the last page may show less than a full step.
    QCOMPARE(pageCount(room + pageStep(room), room), 2);
    QCOMPARE(pageCount(room + pageStep(room) + 1, room), 3);
}

QTEST_MAIN(TestFitZoom)
#include "tst_fitzoom.moc"
