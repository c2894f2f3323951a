// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordMeasure.h"
#include "PrintSong.h"
#include "ProgramValues.h"
#include "RecordingPrinter.h"
#include "SongPanes.h"
#include "SongRtf.h"

#include <QApplication>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {

constexpr int Red = 0x0000FF;

// Two lines: a chord line in red, bold, then the words in black.
const QString RedChords = paneRtf("\\cf2\\b G      C\\par\\cf1\\b0 Amazing grace");

bool isPageNumber(const RecordingPrinter::Line &line)
{
    return QRegularExpression("^page \\d+ of \\d+$").match(line.text).hasMatch();
}

// The texts of one document without its page numbers.
QStringList printed(const RecordingPrinter &printer, int document = 0)
{
    QStringList texts;
    for (const RecordingPrinter::Line &line : printer.lines) {
        if (line.document == document && !isPageNumber(line))
            texts.append(line.text);
    }
    return texts;
}

// The lines of the words (below the heading) in order, with their page.
QList<RecordingPrinter::Line> bodyLines(const RecordingPrinter &printer)
{
    QList<RecordingPrinter::Line> lines;
    for (const RecordingPrinter::Line &line : printer.lines) {
        if (line.fontSize == 11)
            lines.append(line);
    }
    return lines;
}

// Twips as the song's lines are printed (11-point Arial).
double printedWidth(const QString &text, bool bold)
{
    return textWidth(text, bold, 11, "ARIAL") * 20;
}

// A words line with one chord above each of the given words, placed where the word starts.
QString chordLineOver(const QString &words, const QMap<int, QString> &chordAtWord)
{
    const QStringList list = words.split(' ');
    QString chords;
    int start = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (chordAtWord.contains(i)) {
            const double x = printedWidth(words.left(start), false);
            while (printedWidth(chords + ' ', true) <= x)
                chords += ' ';
            chords += chordAtWord.value(i);
        }
        start += int(list.at(i).size()) + 1;
    }
    return chords;
}

// The word of wordsLine whose start is nearest the left edge of the chord at column in chordLine.
QString wordUnder(const QString &chordLine, int column, const QString &wordsLine)
{
    const double x = printedWidth(chordLine.left(column), true);
    QString best;
    double distance = 1e9;
    int start = 0;
    for (const QString &word : wordsLine.split(' ')) {
        const double d = std::abs(printedWidth(wordsLine.left(start), false) - x);
        if (!word.isEmpty() && d < distance) {
            distance = d;
            best = word;
        }
        start += int(word.size()) + 1;
    }
    return best;
}

} // namespace

class tst_PrintSong : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void linesFontsAndPositions();
    void details_data();
    void details();
    void tempoTimeAndCopyright();
    void copyrightKeptWithTheSongsEnd();
    void chordLines_data();
    void chordLines();
    void longSongGoesOnToNewPages();
    void longLinesWrap();
    void chordLineWrapsWithItsWords();
    void chordLineAndWordsKeptOnOnePage();
    void sectionLabelNotLeftAtFootOfPage();
    void contentsPage();
    void setListSheetOnOnePage();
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
    QList<RecordingPrinter::Line> lines = printer.lines;
    QCOMPARE(lines.size(), 5);
    // The page number in the top right corner, in small print.
    const RecordingPrinter::Line number = lines.takeAt(1);
    QCOMPARE(number.text, "page 1 of 1");
    QCOMPARE(number.y, 0);
    QCOMPARE(number.fontSize, 9);
    QVERIFY(!number.bold && !number.underline);
    QVERIFY(number.x > 5000);
    QVERIFY(number.x + printedWidth(number.text, false) * 9 / 11 <= 10800);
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
    QCOMPARE(printed(printer), expected);
}

void tst_PrintSong::tempoTimeAndCopyright()
{
    SongDetailValues song;
    song.tempo = 120;
    song.timeSignature = "4/4";
    song.copyright = "1998 Thankyou Music";
    song.ccliNumber = "22025";
    for (const bool details : {true, false}) {
        RecordingPrinter printer;
        PrintSong(printer, "T", "G", "S", paneRtf("\\cf1 Words"), "N", details, false, 1, {}, song);
        QList<RecordingPrinter::Line> lines = printer.lines;
        // The tempo and time with the other details; the notice that licences ask for always.
        QCOMPARE(lines.first().text, details ? "T (in G - S style)  120 BPM, 4/4" : "T");
        const RecordingPrinter::Line notice = lines.last();
        QCOMPARE(notice.text, QStringLiteral("\u00A9 1998 Thankyou Music, CCLI Song # 22025"));
        QCOMPARE(notice.fontSize, 9);
        QCOMPARE(notice.x, 500);
        QVERIFY(!notice.bold && !notice.underline);
        // After the song's last line and a blank one.
        const RecordingPrinter::Line last = lines.at(lines.size() - 2);
        QCOMPARE(last.text, details ? "Notes: N" : "Words");
        QCOMPARE(notice.y, last.y + 2 * 220);
    }
}

void tst_PrintSong::copyrightKeptWithTheSongsEnd()
{
    // Nine lines fill a page from y 800: the notice has no room under the ninth, and takes the
    // song's last line along to the next page.
    QString body;
    for (int i = 1; i <= 9; ++i)
        body += QStringLiteral("\\cf1 Line %1\\par ").arg(i);
    body.chop(5);
    SongDetailValues song;
    song.copyright = "Public domain";
    RecordingPrinter printer(2900);
    PrintSong(printer, "T", "G", "S", paneRtf(body), "", false, false, 1, {}, song);

    const QList<RecordingPrinter::Line> lines = bodyLines(printer);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(7).page, 0);
    QCOMPARE(lines.last().page, 1);
    QCOMPARE(lines.last().y, 800);
    const RecordingPrinter::Line notice = printer.lines.last();
    QCOMPARE(notice.text, QStringLiteral("\u00A9 Public domain"));
    QCOMPARE(notice.page, 1);
    QCOMPARE(notice.y, 800 + 2 * 220);
    QCOMPARE(printer.lines.at(1).text, "page 1 of 2");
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
    // The right pane follows the left one in the same column after a blank line, its chords left
    // out the same way.
    QTest::newRow("two panes") << joinSongWords(paneRtf("\\cf1 Left one\\par Left two"),
                                                paneRtf("\\cf2 A   E\\par\\cf1 Right one"))
                               << false << QStringList{"Left one", "Left two", "", "Right one"};
}

void tst_PrintSong::chordLines()
{
    QFETCH(QString, words);
    QFETCH(bool, chords);
    QFETCH(QStringList, expected);
    RecordingPrinter printer;
    PrintSong(printer, "T", "G", "S", words, "", false, chords, 1);

    QStringList texts = printed(printer);
    QCOMPARE(texts.takeFirst(), "T");
    QCOMPARE(texts, expected);
    QCOMPARE(printer.documentsEnded, 1);
}

void tst_PrintSong::longSongGoesOnToNewPages()
{
    QString body;
    for (int i = 1; i <= 30; ++i)
        body += QStringLiteral("\\cf1 Line %1\\par ").arg(i);
    body.chop(5);
    // 11 points is 220 twips a line here: nine lines from y 800 fill a page.
    RecordingPrinter printer(2900);
    PrintSong(printer, "LONG", "C", "S", paneRtf(body), "", false, false, 1);

    QCOMPARE(printer.documentsEnded, 1);
    // Every page headed by the title and its number.
    for (int page = 0; page < 4; ++page) {
        QStringList texts;
        for (const RecordingPrinter::Line &line : std::as_const(printer.lines)) {
            if (line.page == page)
                texts.append(line.text);
        }
        QCOMPARE(texts.mid(0, 2), QStringList({"LONG", QString("page %1 of 4").arg(page + 1)}));
        QCOMPARE(texts.at(2), QString("Line %1").arg(page * 9 + 1));
    }
    const QList<RecordingPrinter::Line> lines = bodyLines(printer);
    QCOMPARE(lines.size(), 30);
    QCOMPARE(lines.at(9).y, 800);
    QCOMPARE(lines.at(10).y, 1020);
    QCOMPARE(lines.last().page, 3);
}

void tst_PrintSong::longLinesWrap()
{
    const QString words = "Amazing grace how sweet the sound that saved a wretch like me I once "
                          "was lost but now am found was blind but now I see";
    const QString notes = "Slowly at first, then the band comes in on the second verse and "
                          "plays on to the end";
    // 3000 twips for the words: about 30 characters a line.
    RecordingPrinter printer(15840, 3500);
    PrintSong(printer, "T", "G", "S", paneRtf("\\cf1 " + words), notes, true, false, 1);

    const QList<RecordingPrinter::Line> lines = bodyLines(printer);
    QVERIFY(lines.size() > 6);
    QStringList wordPieces;
    QStringList notePieces;
    for (const RecordingPrinter::Line &line : lines) {
        QVERIFY2(printedWidth(line.text, false) <= 3000, qPrintable(line.text));
        (notePieces.isEmpty() && !line.text.startsWith("Notes: ") ? wordPieces : notePieces)
            .append(line.text);
    }
    // Broken between words, nothing lost.
    QCOMPARE(wordPieces.join(' '), words);
    QCOMPARE(notePieces.join(' '), "Notes: " + notes);
}

void tst_PrintSong::chordLineWrapsWithItsWords()
{
    const QString words = "Amazing grace how sweet the sound that saved a wretch like me I once "
                          "was lost but now am found";
    const QMap<int, QString> chordAt = {{0, "G"},  {3, "G7"}, {5, "C"},   {8, "G"},
                                        {12, "D"}, {14, "G"}, {17, "Em"}, {19, "D"}};
    const QString chords = chordLineOver(words, chordAt);
    RecordingPrinter printer(15840, 3500);
    PrintSong(printer, "T", "G", "S", paneRtf("\\cf2\\b " + chords + "\\par\\cf1\\b0 " + words), "",
              false, true, 1);

    const QList<RecordingPrinter::Line> lines = bodyLines(printer);
    QVERIFY(lines.size() >= 6);
    QStringList wordPieces;
    QStringList chordsFound;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        // Chords, then the words they stand over, each within the width.
        const RecordingPrinter::Line &chordPiece = lines.at(i);
        const RecordingPrinter::Line &wordPiece = lines.at(i + 1);
        QVERIFY2(chordPiece.bold && !wordPiece.bold, qPrintable(chordPiece.text));
        QVERIFY(printedWidth(chordPiece.text, true) <= 3000);
        QVERIFY(printedWidth(wordPiece.text, false) <= 3000);
        wordPieces.append(wordPiece.text);
        // Every chord still over the word it was written over.
        static const QRegularExpression chord("\\S+");
        for (auto match = chord.globalMatch(chordPiece.text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const int column = int(m.capturedStart());
            const int word =
                int(words.split(' ').indexOf(wordUnder(chordPiece.text, column, wordPiece.text)));
            QCOMPARE(chordAt.value(word), m.captured());
            chordsFound.append(m.captured());
        }
    }
    QCOMPARE(wordPieces.join(' '), words);
    QCOMPARE(chordsFound, chordAt.values());

    // Chords running on past their words wrap on their own, none cut or lost.
    RecordingPrinter past(15840, 3500);
    const QString run = "G   C   D   Em   G   C   D   Em   G   C   D   Em   A7sus4";
    PrintSong(past, "T", "G", "S", paneRtf("\\cf2\\b " + run + "\\par\\cf1\\b0 Hi"), "", false,
              true, 1);
    QStringList chordPieces;
    for (const RecordingPrinter::Line &line : bodyLines(past)) {
        QVERIFY(printedWidth(line.text, line.bold) <= 3000);
        if (line.bold)
            chordPieces.append(line.text.simplified());
    }
    QVERIFY(chordPieces.size() >= 2);
    QCOMPARE(chordPieces.join(' '), run.simplified());
    QCOMPARE(bodyLines(past).at(1).text, "Hi");
}

void tst_PrintSong::chordLineAndWordsKeptOnOnePage()
{
    QString body;
    for (int i = 1; i <= 8; ++i)
        body += QStringLiteral("\\cf1 Line %1\\par ").arg(i);
    body += "\\cf2\\b G   C\\par\\cf1\\b0 Sing\\par ";
    // Nine lines a page: the chord line would be the ninth, its words the tenth.
    RecordingPrinter printer(2900);
    PrintSong(printer, "T", "G", "S", paneRtf(body), "", false, true, 1);

    const QList<RecordingPrinter::Line> lines = bodyLines(printer);
    QCOMPARE(lines.at(7).text, "Line 8");
    QCOMPARE(lines.at(7).page, 0);
    QCOMPARE(lines.at(8).text, "G   C");
    QCOMPARE(lines.at(8).page, 1);
    QCOMPARE(lines.at(9).text, "Sing");
    QCOMPARE(lines.at(9).page, 1);
}

void tst_PrintSong::sectionLabelNotLeftAtFootOfPage()
{
    QString body;
    for (int i = 1; i <= 7; ++i)
        body += QStringLiteral("\\cf1 Line %1\\par ").arg(i);
    // The label would be the last line of the first page; the empty line before it is left out
    // at the top of the next.
    body += "\\par Chorus\\par Sing it\\par ";
    RecordingPrinter printer(2900);
    PrintSong(printer, "T", "G", "S", paneRtf(body), "", false, false, 1);

    const QList<RecordingPrinter::Line> lines = bodyLines(printer);
    QCOMPARE(lines.at(7).text, "");
    QCOMPARE(lines.at(7).page, 0);
    QCOMPARE(lines.at(8).text, "Chorus");
    QCOMPARE(lines.at(8).page, 1);
    QCOMPARE(lines.at(8).y, 800);
    QCOMPARE(lines.at(9).text, "Sing it");
}

void tst_PrintSong::contentsPage()
{
    RecordingPrinter printer;
    PrintContentsPage(
        printer,
        {{"FIRST", "G", 0, {}}, {"SECOND", "D", 2, "Count in\nSlow end"}, {"THIRD", {}, 0, {}}},
        "SUNDAY", 2);

    QCOMPARE(printer.documentsEnded, 1);
    QCOMPARE(printer.texts(0),
             QStringList({"SUNDAY Song List", "1. FIRST   Key G", "2. SECOND   Key D   Capo 2",
                          "Count in", "Slow end", "3. THIRD"}));
    const QList<RecordingPrinter::Line> &lines = printer.lines;
    QCOMPARE(QPoint(lines.at(0).x, lines.at(0).y), QPoint(2000, 300));
    QCOMPARE(lines.at(0).fontSize, 20);
    QVERIFY(lines.at(0).bold && lines.at(0).underline);
    int y = 1500;
    for (int i = 1; i < lines.size(); ++i) {
        const bool note = i == 3 || i == 4;
        QCOMPARE(QPoint(lines.at(i).x, lines.at(i).y), QPoint(note ? 2400 : 2000, y));
        QCOMPARE(lines.at(i).fontName, "ARIAL");
        QCOMPARE(lines.at(i).fontSize, note ? 13 : 14);
        QVERIFY(!lines.at(i).bold && !lines.at(i).underline);
        QCOMPARE(lines.at(i).copies, 2);
        y += lines.at(i).fontSize * 20;
    }
}

void tst_PrintSong::setListSheetOnOnePage()
{
    QList<SetListSheetEntry> songs;
    for (int i = 1; i <= 25; ++i)
        songs.append({QString("SONG %1").arg(i), "G", i % 3, "Two bars intro\nEnd on the one"});
    RecordingPrinter printer;
    PrintContentsPage(printer, songs, "SUNDAY", 1);

    // 75 lines do not fit at 14 points: they are made smaller until they do.
    QCOMPARE(printer.lines.size(), 76);
    QVERIFY(printer.lines.at(1).fontSize < 14);
    QVERIFY(printer.lines.at(1).fontSize >= 7);
    for (const RecordingPrinter::Line &line : std::as_const(printer.lines))
        QCOMPARE(line.page, 0);
}

QTEST_MAIN(tst_PrintSong)
#include "tst_printsong.moc"
