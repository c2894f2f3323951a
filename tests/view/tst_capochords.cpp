// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapoChords.h"
#include "ChordMeasure.h"
#include "SongChords.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A chord line in red over a line of words in black, as the editor writes them.
void writeSong(QTextDocument &doc, const QString &chords, const QString &words)
{
    // The document starts empty, so the chord line becomes the first block and the words the
    // second; the tests reach them through `begin()` and `begin().next()`.
    QTextCursor c(&doc);
    QTextCharFormat chord;
    chord.setForeground(QColor(255, 0, 0));
    chord.setFontWeight(QFont::Bold);
    c.insertText(chords, chord);
    QTextCharFormat plain;
    plain.setForeground(QColor(0, 0, 0));
    // The words get their own plain format explicitly, so the new block does not carry the chord
    // colour and weight into them.
    c.insertBlock();
    c.insertText(words, plain);
}

} // namespace

class TestCapoChords : public QObject
{
    Q_OBJECT
private slots:
    void shapes_data();
    void shapes();
    void chordLinesAsPlayed_data();
    void chordLinesAsPlayed();
    void playedChordsStayOverTheirSyllables();
    void wordsInTheChordColourStay();
};

void TestCapoChords::shapes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("capo");
    QTest::addColumn<QStringList>("sounding");
    QTest::addColumn<QStringList>("played");
    // The target "F" names sharp, as transposition to F does.
    QTest::newRow("G capo 2 plays in F")
        << "G Major" << 2 << QStringList{"G", "Em7", "D/F#", "Cadd9", "A"}
        << QStringList{"F", "Dm7", "C/E", "A#add9", "G"};
    QTest::newRow("G capo 1 plays sharp") << "G Major" << 1 << QStringList{"G", "D", "Am", "Bb"}
                                          << QStringList{"F#", "C#", "G#m", "A"};
    QTest::newRow("Bb capo 1 plays in A") << "Bb Major" << 1 << QStringList{"Bb", "Eb", "F7", "Gm"}
                                          << QStringList{"A", "D", "E7", "F#m"};
    QTest::newRow("Eb capo 3 plays in C, flats kept")
        << "Eb Major" << 3 << QStringList{"Eb", "Ab", "Bbsus4", "Cm"}
        << QStringList{"C", "F", "Gsus4", "Am"};
    QTest::newRow("E capo 4 plays in C") << "E Major" << 4 << QStringList{"E", "B7", "C#m", "G#m"}
                                         << QStringList{"C", "G7", "Am", "Em"};
    // Eleven semitones down from C lands on C# (one up, an octave lower), and G likewise lands on
    // G#.
    QTest::newRow("capo 11 wraps round")
        << "C Major" << 11 << QStringList{"C", "G"} << QStringList{"C#", "G#"};
    // With an unknown key, Bb down one semitone is spelled A, as it would be in C.
    QTest::newRow("no key: taken as C")
        << "Unknown Key" << 1 << QStringList{"C", "F", "Bb"} << QStringList{"B", "E", "A"};
}

void TestCapoChords::shapes()
{
    QFETCH(QString, key);
    QFETCH(int, capo);
    QFETCH(QStringList, sounding);
    QFETCH(QStringList, played);
    // Each sounding chord is shaped on its own, with the same key and capo.
    for (qsizetype i = 0; i < sounding.size(); ++i)
        QCOMPARE(capoShape(sounding[i], key, capo), played[i]);
}

void TestCapoChords::chordLinesAsPlayed_data()
{
    QTest::addColumn<int>("capo");
    QTest::addColumn<bool>("showSounding");
    QTest::addColumn<QString>("chordLine");
    // A capo of 0 leaves the chord line unchanged, even with the sounding chords asked for.
    QTest::newRow("no capo changes nothing") << 0 << true << "G    D/F#  Em   C";
    // Each chord is spaced to stand over the syllable nearest it before.
    QTest::newRow("played, each chord in its place") << 2 << false << "F     C/E     Dm A#";
    QTest::newRow("played and sounding, spaces give way")
        << 2 << true << "F (G) C/E (D/F#) Dm (Em) A# (C)";
}

void TestCapoChords::chordLinesAsPlayed()
{
    QFETCH(int, capo);
    QFETCH(bool, showSounding);
    QFETCH(QString, chordLine);
    QTextDocument doc;
    // Capital letters of the words are no chords.
    writeSong(doc, QStringLiteral("G    D/F#  Em   C"), QStringLiteral("Amazing Grace, how sweet"));
    showCapoChords(&doc, QStringLiteral("G Major"), capo, showSounding);
    QCOMPARE(doc.begin().text(), chordLine);
    QCOMPARE(doc.begin().next().text(), QStringLiteral("Amazing Grace, how sweet"));
    // The chords keep their colour and weight.
    QTextCursor c(&doc);
    // The format at a cursor position is that of the character before it, so this checks the last
    // chord character of the line.
    c.setPosition(chordLine.size());
    QCOMPARE(c.charFormat().foreground().color(), QColor(255, 0, 0));
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
}

// Played chords of another width start over their syllables as the sounding ones did.
void TestCapoChords::playedChordsStayOverTheirSyllables()
{
    QTextDocument doc;
    writeSong(doc, QStringLiteral("Eb          Bb/D      Cm7            Ab"),
              QStringLiteral("Holy, holy, holy! Lord God Almighty"));
    const QList<double> wordLefts = characterLefts(doc.begin().next());
    QList<double> syllables;
    const QList<double> before = characterLefts(doc.begin());
    // For each chord, the x of its first character is matched to the nearest word character,
    // giving the syllable x it must stay over.
    for (const LineToken &token : lineTokens(doc.begin()))
        syllables.append(wordLefts.at(columnAt(wordLefts, before.at(token.start), 0)));

    showCapoChords(&doc, QStringLiteral("Eb Major"), 1, false);
    const QList<LineToken> played = lineTokens(doc.begin());
    // `simplified` drops the spacing to check the names alone, each one semitone down: Eb to D,
    // Bb/D to A/C#, Cm7 to Bm7, Ab to G.
    QCOMPARE(doc.begin().text().simplified(), QStringLiteral("D A/C# Bm7 G"));
    const QList<double> after = characterLefts(doc.begin());
    // The played chords must be as many as the syllables; each must start within half a blank of
    // its syllable's x.
    for (qsizetype i = 0; i < played.size(); ++i)
        QVERIFY2(std::abs(after.at(played.at(i).start) - syllables.at(i)) <=
                     textWidth(u" ", true) / 2,
                 qPrintable(played.at(i).text));
}

void TestCapoChords::wordsInTheChordColourStay()
{
    // Section labels are often written in the chord colour.
    QTextDocument doc;
    // "Bridge:" and "x2" are red too, but only Em and C become Dm and A#; the other red words are
    // left as written.
    writeSong(doc, QStringLiteral("Bridge:  Em   C x2"), QStringLiteral("Amazing Grace"));
    showCapoChords(&doc, QStringLiteral("G Major"), 2, false);
    QCOMPARE(doc.begin().text(), QStringLiteral("Bridge:  Dm   A# x2"));
}

QTEST_MAIN(TestCapoChords)
#include "tst_capochords.moc"
