#include "FitZoom.h"

#include <QTest>

namespace {

// Text whose size at zoom 0 is unzoomed and grows with the points as 10 pt words would.
FitPane pane(const QSizeF &unzoomed, const QSizeF &room)
{
    return {room, [unzoomed](int points) { return unzoomed * (10.0 + points) / 10.0; }};
}

} // namespace

class TestFitZoom : public QObject
{
    Q_OBJECT
private slots:
    void largestZoomThatFits_data();
    void largestZoomThatFits();
};

void TestFitZoom::largestZoomThatFits_data()
{
    QTest::addColumn<QSizeF>("left");
    QTest::addColumn<QSizeF>("right"); // empty: one pane
    QTest::addColumn<QSizeF>("room");
    QTest::addColumn<int>("zoom");
    QTest::newRow("short song stops at the maximum")
        << QSizeF(200, 100) << QSizeF() << QSizeF(1000, 800) << MaxFitZoom;
    QTest::newRow("long song, exactly the room's height")
        << QSizeF(300, 1000) << QSizeF() << QSizeF(1000, 1200) << 2;
    QTest::newRow("too long even unzoomed scrolls at 0")
        << QSizeF(300, 2000) << QSizeF() << QSizeF(1000, 1200) << 0;
    QTest::newRow("the longer pane decides for both")
        << QSizeF(300, 400) << QSizeF(300, 800) << QSizeF(600, 1200) << 5;
    QTest::newRow("the shorter pane on the right decides nothing")
        << QSizeF(300, 800) << QSizeF(300, 400) << QSizeF(600, 1200) << 5;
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

QTEST_MAIN(TestFitZoom)
#include "tst_fitzoom.moc"
