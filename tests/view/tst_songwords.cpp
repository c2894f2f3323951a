// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rtf.h"
#include "SongWords.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Checks two things. Stored words split into two panes at the ¬ sign, and a QTextDocument's font
// sizes are zoomed, either after reading the RTF or while reading it.
class TestSongWords : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void zoomKeepsMixedSizes();
    void zoomGivesUnsizedTextTheDefaultPlusZoom();
    void zoomGrowsEmptyLines();
    void zoomZeroChangesNothing();
    void zoomLongSongByRuns();
    void zoomWhileReadingMatchesZoomAfter();
};

void TestSongWords::split_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("no separator") << "{\\rtf1 A}"
                                  << "{\\rtf1 A}"
                                  << "";
    QTest::newRow("two documents") << "{\\rtf1 A}\u00ac{\\rtf1 B}"
                                   << "{\\rtf1 A}"
                                   << "{\\rtf1 B}";
    QTest::newRow("trailing separator") << "{\\rtf1 A}\u00ac"
                                        << "{\\rtf1 A}"
                                        << "";
    // Only the first separator splits the words; text after a second separator is dropped.
    QTest::newRow("third ignored") << "A\u00acB\u00acC"
                                   << "A"
                                   << "B";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("empty left") << "\u00acB"
                                << ""
                                << "B";
}

void TestSongWords::split()
{
    QFETCH(QString, words);
    QFETCH(QString, left);
    QFETCH(QString, right);
    const SongPanes panes = splitSongWords(words);
    QCOMPARE(panes.left, left);
    QCOMPARE(panes.right, right);
}

namespace {

// Appends text at the end in the given size (0: no size of its own).
void append(QTextDocument &doc, const QString &text, qreal size)
{
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    // When no size is given, the format has no font point size of its own, so fontPointSize()
    // reads 0 for that text.
    QTextCharFormat f;
    if (size > 0)
        f.setFontPointSize(size);
    c.insertText(text, f);
}

qreal sizeAt(const QTextDocument &doc, int position)
{
    // QTextCursor takes a non-const document, but this cursor only reads.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // A cursor's charFormat() is that of the character before it, so position + 1 reads the
    // character at position.
    c.setPosition(position + 1);
    return c.charFormat().fontPointSize();
}

QFont defaultFont()
{
    QFont f(QStringLiteral("Arial"));
    // Unsized text zooms from this size: 9.75 + 2 gives the 11.75 expected below.
    f.setPointSizeF(9.75);
    return f;
}

} // namespace

void TestSongWords::zoomKeepsMixedSizes()
{
    QTextDocument doc;
    doc.setDefaultFont(defaultFont());
    append(doc, QStringLiteral("G  D"), 12);
    append(doc, QStringLiteral("\nAmazing grace"), 10);
    append(doc, QStringLiteral(" how sweet"), 14);
    // Every explicit size rises by exactly 3. Positions 0 to 3 hold the chord line at 12, position
    // 4 is the newline, 5 to 17 hold "Amazing grace" at 10, and 19 falls in " how sweet" at 14.
    zoomDocument(&doc, 3);
    QCOMPARE(sizeAt(doc, 0), 15.0);
    QCOMPARE(sizeAt(doc, 3), 15.0);
    QCOMPARE(sizeAt(doc, 5), 13.0);
    QCOMPARE(sizeAt(doc, 17), 13.0);
    QCOMPARE(sizeAt(doc, 19), 17.0);
    QCOMPARE(doc.toPlainText(), QStringLiteral("G  D\nAmazing grace how sweet"));
}

void TestSongWords::zoomGivesUnsizedTextTheDefaultPlusZoom()
{
    QTextDocument doc;
    doc.setDefaultFont(defaultFont());
    append(doc, QStringLiteral("plain"), 0);
    append(doc, QStringLiteral("sized"), 20);
    zoomDocument(&doc, 2);
    QCOMPARE(sizeAt(doc, 0), 11.75);
    QCOMPARE(sizeAt(doc, 5), 22.0);
}

void TestSongWords::zoomGrowsEmptyLines()
{
    QTextDocument doc;
    doc.setDefaultFont(defaultFont());
    // Block 0 is "one" and block 1 is the empty line at position 4. Only block 1 gets a sized
    // block char format, and it zooms from 10 to 12. Block 0's block format has no size, so it
    // takes 9.75 + 2.
    append(doc, QStringLiteral("one\n\nthree"), 10);
    QTextCursor c(&doc);
    c.setPosition(4);
    QTextCharFormat f;
    f.setFontPointSize(10);
    c.setBlockCharFormat(f);
    zoomDocument(&doc, 2);
    QCOMPARE(doc.findBlockByNumber(1).charFormat().fontPointSize(), 12.0);
    QCOMPARE(doc.findBlockByNumber(0).charFormat().fontPointSize(), 11.75);
}

void TestSongWords::zoomZeroChangesNothing()
{
    QTextDocument doc;
    doc.setDefaultFont(defaultFont());
    append(doc, QStringLiteral("plain"), 0);
    append(doc, QStringLiteral("sized"), 20);
    zoomDocument(&doc, 0);
    // With a zoom of 0, unsized text stays unsized rather than taking the default size, unlike the
    // zoom of 2 above.
    QCOMPARE(sizeAt(doc, 0), 0.0);
    QCOMPARE(sizeAt(doc, 5), 20.0);
}

void TestSongWords::zoomLongSongByRuns()
{
    // Every character differs from its neighbour: each must move by exactly the zoom.
    QTextDocument doc;
    doc.setDefaultFont(defaultFont());
    // Sizes cycle through 8 to 14, so neighbours always differ and every character is a run of its
    // own. After a zoom of 5 the first character reads 8 + 5 = 13.
    for (int i = 0; i < 2000; ++i)
        append(doc, QString(QChar(u'a' + i % 26)), 8 + i % 7);
    zoomDocument(&doc, 5);
    for (int i = 0; i < 2000; ++i)
        QCOMPARE(sizeAt(doc, i), 13.0 + i % 7);
}

// The song view zooms as it reads; the sizes must be those of the zoom pass it replaces, paragraph
// marks (empty lines) included.
void TestSongWords::zoomWhileReadingMatchesZoomAfter()
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\f0\\fs20 {\\cf1\\b\\fs24 G  D}\\par Amazing {\\fs28 grace}\\par\\fs16\\par "
        "{\\fs36 end}}");
    // Records each block's own size, which is the only size an empty line has, and then the size
    // of every fragment in that block, each paired with its position.
    const auto sizes = [](const QTextDocument &doc) {
        QList<std::pair<int, qreal>> result;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            result.append({block.position(), block.charFormat().fontPointSize()});
            for (auto it = block.begin(); !it.atEnd(); ++it)
                result.append(
                    {it.fragment().position(), it.fragment().charFormat().fontPointSize()});
        }
        return result;
    };
    QTextDocument whileReading;
    // The third argument zooms while reading. The second document is read at its stored sizes and
    // zoomed afterwards.
    QVERIFY(readRtf(rtf, &whileReading, 4));
    QTextDocument after;
    QVERIFY(readRtf(rtf, &after));
    zoomDocument(&after, 4);
    // The plain text must match as well, so zooming while reading leaves the words unchanged.
    QCOMPARE(whileReading.toPlainText(), after.toPlainText());
    QCOMPARE(sizes(whileReading), sizes(after));
    // Entry 1 is the first fragment, the chord line. It is set by \fs24, which RTF counts in
    // half-points, so it is 12 points plus the zoom of 4.
    QCOMPARE(sizes(whileReading).at(1).second, 16.0);
}

QTEST_MAIN(TestSongWords)
#include "tst_songwords.moc"
