// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordColour.h"
#include "Colours.h"
#include "SongChords.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Colours passed to setLine, which converts them with fromWinColour: Yellow is the chord colour of
// a song written under Dark, Green counts as a chord colour only while setFormerChordColours lists
// it, and Blue does not in these rows.
constexpr int Yellow = 0x00FFFF;
constexpr int Green = 0x00FF00;
constexpr int Blue = 0xFF0000;

// One line in a small markup: [x] is in colour, anything else black words.
void setLine(QTextDocument *doc, const QString &markup, int colour)
{
    // Clearing first leaves one block per call, so doc.begin() in the tests is always the line
    // just built.
    doc->clear();
    QTextCursor c(doc);
    QTextCharFormat words;
    words.setForeground(fromWinColour(StoredWordsColour));
    // The chord format starts as a copy of the words format and only changes colour and weight;
    // the brackets are never inserted, so positions count visible characters only, e.g.
    // "Am[G]azing" puts G at 2.
    QTextCharFormat chord = words;
    chord.setForeground(fromWinColour(colour));
    chord.setFontWeight(QFont::Bold);
    const QTextCharFormat *format = &words;
    for (const QChar ch : markup) {
        if (ch == u'[')
            format = &chord;
        else if (ch == u']')
            format = &words;
        else
            c.insertText(QString(ch), *format);
    }
}

} // namespace

class TestSongChords : public QObject
{
    Q_OBJECT
private slots:
    // Former chord colours outlive a single row, so resetting them after each one keeps a row that
    // sets {Green} from changing the next.
    void cleanup() { setFormerChordColours({}); }
    void chordsOfALine_data();
    void chordsOfALine();
    void shownColourMarksChordsInAShownDocument();
};

void TestSongChords::chordsOfALine_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QList<int>>("former");
    QTest::addColumn<QString>("chords"); // the chords found, as "text@position"
    QTest::addColumn<bool>("chordLine");

    const QList<int> none;
    // clang-format off
    QTest::newRow("chord line") << "[G    D/F#   Em7]" << StoredChordColour << none << "G@0 D/F#@5 Em7@12" << true;
    // The bar mark stays black and "x2" is coloured yet yields no chord; D sits at 4 after the
    // four characters "G | ".
    QTest::newRow("bar marks among chords") << "[G] | [D] [x2]" << StoredChordColour << none << "G@0 D@4" << true;
    QTest::newRow("chords inside words") << "Am[G]azing [C]grace" << StoredChordColour << none << "G@2 C@9" << false;
    QTest::newRow("a red label is no chord") << "[Bridge]" << StoredChordColour << none << "" << false;
    QTest::newRow("capitals in the chord colour") << "[Come, Thou Fount]" << StoredChordColour << none << "" << false;
    // "Chorus:" plus three spaces takes columns 0 to 9, so G lands at 10 and C at 14; the label
    // does not stop the line counting as a chord line.
    QTest::newRow("label beside chords") << "[Chorus:   G   C]" << StoredChordColour << none << "G@10 C@14" << true;
    QTest::newRow("black chord shapes are words") << "G   D   Em" << StoredChordColour << none << "" << false;
    QTest::newRow("written under Dark") << "[G   D]" << Yellow << none << "G@0 D@4" << true;
    QTest::newRow("a chord colour set before") << "[G   D]" << Green << QList<int>{Green} << "G@0 D@4" << true;
    QTest::newRow("a highlight is no chord colour") << "[G   D]" << Blue << QList<int>{Green} << "" << false;
    // clang-format on
}

void TestSongChords::chordsOfALine()
{
    QFETCH(QString, markup);
    QFETCH(int, colour);
    QFETCH(QList<int>, former);
    QFETCH(QString, chords);
    QFETCH(bool, chordLine);

    setFormerChordColours(former);
    QTextDocument doc;
    setLine(&doc, markup, colour);
    QStringList found;
    // Only chord tokens are kept, joined by spaces, so a line with none compares equal to the
    // empty string.
    for (const LineToken &token : lineTokens(doc.begin())) {
        if (token.isChord())
            found.append(token.text + u'@' + QString::number(token.start));
    }
    QCOMPARE(found.join(u' '), chords);
    QCOMPARE(isChordLine(doc.begin()), chordLine);
}

void TestSongChords::shownColourMarksChordsInAShownDocument()
{
    // The editor shows chords in the colour settings: there only that colour marks them.
    QTextDocument doc;
    setLine(&doc, QStringLiteral("[G   D]"), Green);
    // Without a marking, Green is no chord colour here, since cleanup left the former colours
    // empty.
    QVERIFY(!isChordLine(doc.begin()));
    QVERIFY(isChordLine(doc.begin(), ChordMarking{Green}));
    setLine(&doc, QStringLiteral("[G   D]"), StoredChordColour);
    // With the shown marking in force, the stored chord colour no longer marks chords.
    QVERIFY(!isChordLine(doc.begin(), ChordMarking{Green}));
}

QTEST_MAIN(TestSongChords)
#include "tst_songchords.moc"
