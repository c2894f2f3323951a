#include "PrintSong.h"
#include "ProgramValues.h"
#include "RecordingPrinter.h"
#include "SongPanes.h"
#include "SongRtf.h"

#include <QApplication>
#include <QTest>

namespace {

constexpr int Red = 0x0000FF;

// Two lines: a chord line in red, bold, then the words in black.
const QString RedChords = paneRtf("\\cf2\\b G      C\\par\\cf1\\b0 Amazing grace");

} // namespace

class tst_PrintSong : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void linesFontsAndPositions();
    void details_data();
    void details();
    void chordLines_data();
    void chordLines();
    void longSongGoesOnToNewPages();
    void contentsPage();
};

void tst_PrintSong::cleanup()
{
    programValues().ChordCol = Red;
}

void tst_PrintSong::linesFontsAndPositions()
{
    RecordingPrinter printer;
    PrintSong(printer, "AMAZING GRACE", "G", "HYMN", RedChords, "Slowly", true, true, 3);

    QCOMPARE(printer.documentsEnded, 1);
    const QList<RecordingPrinter::Line> &lines = printer.lines;
    QCOMPARE(lines.size(), 4);
    const RecordingPrinter::Line &heading = lines.at(0);
    QCOMPARE(heading.text, "AMAZING GRACE (in G - HYMN style)");
    QCOMPARE(QPoint(heading.x, heading.y), QPoint(500, 300));
    QCOMPARE(heading.fontName, "ARIAL");
    QCOMPARE(heading.fontSize, 14);
    QVERIFY(heading.bold && heading.underline);
    // The words and the notes: 11 points, one line under another from y 800; the chord line
    // bold and red, so that chords stand apart from the words on paper.
    QCOMPARE(lines.at(1).text, "G      C");
    QCOMPARE(lines.at(2).text, "Amazing grace");
    QCOMPARE(lines.at(3).text, "Notes: Slowly");
    for (int i = 1; i < lines.size(); ++i) {
        const RecordingPrinter::Line &line = lines.at(i);
        QCOMPARE(line.x, 500);
        QCOMPARE(line.y, 800 + (i - 1) * 220);
        QCOMPARE(line.fontSize, 11);
        QCOMPARE(line.bold, i == 1);
        QCOMPARE(line.colour, i == 1 ? 0x0000FF : 0);
        QVERIFY(!line.underline);
    }
    for (const RecordingPrinter::Line &line : lines)
        QCOMPARE(line.copies, 3);
}

void tst_PrintSong::details_data()
{
    QTest::addColumn<bool>("details");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("on") << true
                        << QStringList{"AMAZING GRACE (in G - HYMN style)", "Amazing grace",
                                       "Notes: Slowly"};
    QTest::newRow("off") << false << QStringList{"AMAZING GRACE", "Amazing grace"};
}

void tst_PrintSong::details()
{
    QFETCH(bool, details);
    QFETCH(QStringList, expected);
    RecordingPrinter printer;
    PrintSong(printer, "AMAZING GRACE", "G", "HYMN", RedChords, "Slowly", details, false, 1);
    QCOMPARE(printer.texts(0), expected);
}

void tst_PrintSong::chordLines_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("chords");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("chords on: every line")
        << RedChords << true << QStringList{"G      C", "Amazing grace"};
    QTest::newRow("red chord line left out") << RedChords << false << QStringList{"Amazing grace"};
    // Whatever words follow: "Am" over "Amazing" is a chord line all the same.
    QTest::newRow("one-chord line left out") << paneRtf("\\cf2\\b Am\\par\\cf1\\b0 Amazing grace")
                                             << false << QStringList{"Amazing grace"};
    QTest::newRow("a chord inside the words is printed")
        << paneRtf("\\cf2 D\\cf1  How sweet\\par\\cf1 the sound") << false
        << QStringList{"D How sweet", "the sound"};
    QTest::newRow("a label in the chord colour is printed")
        << paneRtf("\\cf2\\b Chorus\\par\\cf1\\b0 Sing") << false << QStringList{"Chorus", "Sing"};
    QTest::newRow("empty line printed, spaces only left out")
        << paneRtf("\\cf1 Verse\\par\\par    \\par Chorus") << false
        << QStringList{"Verse", "", "Chorus"};
    QTest::newRow("blue is no chord colour")
        << paneRtf("\\cf3\\b Em   D\\par\\cf1\\b0 Be thou my vision") << false
        << QStringList{"Em   D", "Be thou my vision"};
    // The right pane follows the left one in the same column, its chords left out the same way.
    QTest::newRow("two panes") << joinSongWords(paneRtf("\\cf1 Left one\\par Left two"),
                                                paneRtf("\\cf2 A   E\\par\\cf1 Right one"))
                               << false << QStringList{"Left one", "Left two", "Right one"};
}

void tst_PrintSong::chordLines()
{
    QFETCH(QString, words);
    QFETCH(bool, chords);
    QFETCH(QStringList, expected);
    RecordingPrinter printer;
    PrintSong(printer, "T", "G", "S", words, "", false, chords, 1);

    QStringList printed = printer.texts(0);
    QCOMPARE(printed.takeFirst(), "T");
    QCOMPARE(printed, expected);
    QCOMPARE(printer.documentsEnded, 1);
}

void tst_PrintSong::longSongGoesOnToNewPages()
{
    QString body;
    for (int i = 1; i <= 30; ++i)
        body += QStringLiteral("\\cf1 Line %1\\par ").arg(i);
    // 11 points is 220 twips a line here: lines at 800 ... 2560 fill the first page.
    RecordingPrinter printer(2900);
    PrintSong(printer, "LONG", "C", "S", paneRtf(body), "", false, false, 1);

    const QList<RecordingPrinter::Line> &lines = printer.lines;
    QCOMPARE(lines.at(9).text, "Line 9");
    QCOMPARE(lines.at(9).page, 0);
    QCOMPARE(lines.at(10).text, "Line 10");
    QCOMPARE(lines.at(10).page, 1);
    QCOMPARE(lines.at(10).y, 0);
    QCOMPARE(lines.at(11).y, 220);
    QCOMPARE(lines.at(10).x, 500);
    QCOMPARE(lines.at(30).text, "Line 30");
    QCOMPARE(printer.documentsEnded, 1);
}

void tst_PrintSong::contentsPage()
{
    RecordingPrinter printer;
    PrintContentsPage(printer, {"FIRST", "SECOND", "THIRD"}, "SUNDAY", 2);

    QCOMPARE(printer.documentsEnded, 1);
    QCOMPARE(printer.texts(0),
             QStringList({"SUNDAY Song List", "1. FIRST", "2. SECOND", "3. THIRD"}));
    const QList<RecordingPrinter::Line> &lines = printer.lines;
    QCOMPARE(QPoint(lines.at(0).x, lines.at(0).y), QPoint(2000, 300));
    QCOMPARE(lines.at(0).fontSize, 20);
    QVERIFY(lines.at(0).bold && lines.at(0).underline);
    for (int i = 1; i < lines.size(); ++i) {
        QCOMPARE(QPoint(lines.at(i).x, lines.at(i).y), QPoint(2000, 1500 + (i - 1) * 280));
        QCOMPARE(lines.at(i).fontName, "ARIAL");
        QCOMPARE(lines.at(i).fontSize, 14);
        QVERIFY(!lines.at(i).bold && !lines.at(i).underline);
        QCOMPARE(lines.at(i).copies, 2);
    }
}

QTEST_MAIN(tst_PrintSong)
#include "tst_printsong.moc"
