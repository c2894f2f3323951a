// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordColour.h"
#include "ChordMeasure.h"
#include "Colours.h"
#include "Transpose.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

struct Chord
{
    int column; // of the syllable in the words
    QString text;
};

// "[G]Amazing [C]grace" as words and the chords over them.
std::pair<QString, QList<Chord>> parse(const QString &line)
{
    QString words;
    QList<Chord> chords;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != u'[') {
            words += line.at(i);
            continue;
        }
        const qsizetype close = line.indexOf(u']', i);
        chords.append({int(words.size()), line.mid(i + 1, close - i - 1)});
        i = close;
    }
    return {words, chords};
}

// The chord line of line, bold in the chord colour, each chord placed by as many blanks as bring
// it nearest its syllable (the import's way), and the words under it in their own line unless
// chordsAlone.
void writeSong(QTextDocument *doc, const QString &line, bool chordsAlone = false)
{
    const auto [words, chords] = parse(line);
    QTextCharFormat chordFormat;
    chordFormat.setForeground(fromWinColour(StoredChordColour));
    chordFormat.setFontWeight(QFont::Bold);
    const QList<double> lefts = textLefts(words, false);
    const double blank = textWidth(u" ", true);
    QString chordLine;
    for (const Chord &chord : chords) {
        const double end = textWidth(chordLine, true);
        const int blanks = int(std::lround((lefts.at(chord.column) - end) / blank));
        chordLine += QString(std::max(blanks, chordLine.isEmpty() ? 0 : 1), u' ') + chord.text;
    }
    QTextCursor cursor(doc);
    cursor.insertText(chordLine, chordFormat);
    if (chordsAlone)
        return;
    QTextCharFormat wordsFormat;
    wordsFormat.setForeground(fromWinColour(StoredWordsColour));
    cursor.insertBlock();
    cursor.insertText(words, wordsFormat);
}

// The left edge of every token of text, as it is laid out in bold.
QList<double> tokenLefts(const QString &text)
{
    const QList<double> lefts = textLefts(text, true);
    QList<double> found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u' ' && (i == 0 || text.at(i - 1) == u' '))
            found.append(lefts.at(i));
    }
    return found;
}

} // namespace

class TestChordSpacing : public QObject
{
    Q_OBJECT
private slots:
    void transposedChordsStayOverTheirSyllables_data();
    void transposedChordsStayOverTheirSyllables();
    void widerChordPushesTheNextOn();
    void chordLineAloneKeepsItsPlaces();
    void respacingIsPartOfTheUndoStep();
};

void TestChordSpacing::transposedChordsStayOverTheirSyllables_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("transposed"); // the chords afterwards
    // clang-format off
    QTest::newRow("chords grow") << "C" << "C#"
        << "[C]Amazing grace how [F]sweet the [G]sound that [C]saved a [G7]wretch like [C]me"
        << "C# F# G# C# G#7 C#";
    QTest::newRow("chords shrink") << "Bb" << "B"
        << "[Bb]Through many [Eb]dangers toils and [F]snares I [Bb]have al[Eb]ready [Bb]come"
        << "B E F# B E B";
    QTest::newRow("F#m7 becomes Gm7") << "F#" << "G"
        << "[F#m7]When we've been [B7]there ten [E]thousand [F#m7]years, bright [C#7]shining"
        << "Gm7 C7 F Gm7 D7";
    QTest::newRow("some grow, some shrink, some stay") << "C" << "D"
        << "[C]Walking [Am7]through the [F]fields of [G]wheat to[Bb]gether a[E]gain"
        << "D Bm7 G A C F#";
    QTest::newRow("slash chords and labels in the chord line") << "G" << "Ab"
        << "[G]Be still my [D/F#]soul the [Em]Lord is [C]on thy [x2]side"
        << "Ab Eb/G Fm Db x2";
    // clang-format on
}

// Each chord starts over its syllable after the transposition as before it: within half a
// blank, as near as blanks can put it.
void TestChordSpacing::transposedChordsStayOverTheirSyllables()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, line);
    QFETCH(QString, transposed);
    const auto [words, chords] = parse(line);
    const QList<double> syllables = textLefts(words, false);
    const double tolerance = textWidth(u" ", true) / 2;

    QTextDocument doc;
    writeSong(&doc, line);
    transposeDocument(&doc, {}, from, to);
    const QString chordLine = doc.begin().text();
    QCOMPARE(chordLine.simplified(), transposed);
    QCOMPARE(doc.begin().next().text(), words);
    const QList<double> lefts = tokenLefts(chordLine);
    QCOMPARE(lefts.size(), chords.size());
    for (qsizetype i = 0; i < chords.size(); ++i) {
        const double syllable = syllables.at(chords.at(i).column);
        QVERIFY2(
            std::abs(lefts.at(i) - syllable) <= tolerance,
            qPrintable(u"%1 over \"%2\": %3 against %4 in \"%5\""_s
                           .arg(transposed.split(u' ').at(i), words.mid(chords.at(i).column, 6))
                           .arg(lefts.at(i))
                           .arg(syllable)
                           .arg(chordLine)));
    }
}

// Chords closer than their widths: a wider chord keeps one blank before the next, which moves on
// rather than run into it; none moves left of its syllable.
void TestChordSpacing::widerChordPushesTheNextOn()
{
    const QString line = u"[C]I [F]a [C]go [G]on"_s;
    const auto [words, chords] = parse(line);
    const QList<double> syllables = textLefts(words, false);
    QTextDocument doc;
    writeSong(&doc, line);
    transposeDocument(&doc, {}, u"C"_s, u"Eb"_s);
    QCOMPARE(doc.begin().text(), u"Eb Ab Eb Bb"_s);
    const QList<double> lefts = tokenLefts(doc.begin().text());
    for (qsizetype i = 0; i < chords.size(); ++i)
        QVERIFY(lefts.at(i) >= syllables.at(chords.at(i).column));
}

// Chords with no words under them keep their own places.
void TestChordSpacing::chordLineAloneKeepsItsPlaces()
{
    QTextDocument doc;
    writeSong(&doc, u"[C]One, two, [G]three, four, [Am]five, six, [F]seven"_s, true);
    const QList<double> before = tokenLefts(doc.begin().text());
    transposeDocument(&doc, {}, u"C"_s, u"Db"_s);
    QCOMPARE(doc.blockCount(), 1);
    QCOMPARE(doc.begin().text().simplified(), u"Db Ab Bbm Gb"_s);
    const QList<double> after = tokenLefts(doc.begin().text());
    for (qsizetype i = 0; i < before.size(); ++i)
        QVERIFY(std::abs(after.at(i) - before.at(i)) <= textWidth(u" ", true) / 2);
}

void TestChordSpacing::respacingIsPartOfTheUndoStep()
{
    QTextDocument doc;
    writeSong(&doc, u"[Bb]Through many [Eb]dangers toils and [F]snares"_s);
    const QString before = doc.toPlainText();
    transposeDocument(&doc, {}, u"Bb"_s, u"B"_s);
    QVERIFY(doc.toPlainText() != before);
    doc.undo();
    QCOMPARE(doc.toPlainText(), before);
}

QTEST_MAIN(TestChordSpacing)
#include "tst_chordspacing.moc"
