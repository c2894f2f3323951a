// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordGrammar.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_ChordGrammar : public QObject
{
    Q_OBJECT
private slots:
    void chord_data();
    void chord();
    void chordLine_data();
    void chordLine();
    void tokensCountColumnsAfterTabs();
};

void tst_ChordGrammar::chord_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("chord");
    // Each pair is a token and whether isChord() must accept it. The cases pin that a root is an
    // upper-case A to G with at most one accidental (Bbb and H7 fail), that a bass alone such as
    // /F# counts, and that an open bracket, a trailing slash or Cadd without a number fails.
    const std::pair<const char *, bool> cases[] = {
        {"A", true},      {"C#", true},    {"Bb", true},         {"F♯m", true},
        {"E♭", true},     {"Am", true},    {"Ami7", true},       {"Amin", true},
        {"A-7", true},    {"CM7", true},   {"Cmaj7", true},      {"Cma9", true},
        {"CΔ7", true},    {"Bdim", true},  {"B°7", true},        {"Bø7", true},
        {"Caug", true},   {"C+", true},    {"Esus", true},       {"Esus2", true},
        {"E7sus4", true}, {"Cadd9", true}, {"C6/9", true},       {"G7(#9)", true},
        {"G7b5", true},   {"C(#5)", true}, {"C7(b9,#11)", true}, {"Cm(maj7)", true},
        {"D/F#", true},   {"Am7/G", true}, {"/F#", true},        {"C5", true},
        {"Be", false},    {"Em-", false},  {"C'mon", false},     {"am", false},
        {"c", false},     {"bdim", false}, {"Dad", false},       {"Go", false},
        {"Cadd", false},  {"C/", false},   {"G7(#9", false},     {"Bbb", false},
        {"H7", false},    {"/x", false},   {"", false},          {"N.C.", false},
    };
    // fromUtf8 keeps ♯, ♭, Δ, ° and ø as single characters. Each row is named by the token itself.
    for (const auto &[token, chord] : cases)
        QTest::newRow(token) << QString::fromUtf8(token) << chord;
}

void tst_ChordGrammar::chord()
{
    QFETCH(QString, token);
    QFETCH(bool, chord);
    QCOMPARE(isChord(token), chord);
}

void tst_ChordGrammar::chordLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("chords");
    QTest::newRow("spaced chords") << u"G      D/F#   Em7   C"_s << true;
    QTest::newRow("a lone A is a chord") << u"A"_s << true;
    // One word that is not a chord makes the whole line no chord line, even when its first token
    // alone would pass.
    QTest::newRow("words starting with A") << u"A mighty fortress"_s << false;
    QTest::newRow("Am I") << u"Am I wrong"_s << false;
    QTest::newRow("Be") << u"Be still"_s << false;
    QTest::newRow("Em-") << u"Em- ma"_s << false;
    QTest::newRow("C'mon") << u"C'mon now"_s << false;
    // Bar marks and a repeat count are passed over, but a line of marks alone is not a chord line.
    QTest::newRow("bar marks") << u"| G  D | Em  C :| x2"_s << true;
    // N.C. fails as a single chord in chord_data() yet makes a chord line here.
    QTest::newRow("no chord") << u"N.C."_s << true;
    QTest::newRow("only marks") << u"| || :|"_s << false;
    QTest::newRow("slash bass alone") << u"C   /B   Am"_s << true;
    QTest::newRow("lower case") << u"g d em c"_s << false;
    QTest::newRow("mixed") << u"G  D  hallelujah"_s << false;
    QTest::newRow("blank") << u"   "_s << false;
}

void tst_ChordGrammar::chordLine()
{
    QFETCH(QString, line);
    QFETCH(bool, chords);
    QCOMPARE(isChordLine(line), chords);
}

void tst_ChordGrammar::tokensCountColumnsAfterTabs()
{
    // Columns count a tab to the next multiple of eight: G is at 0, the tab moves D to 8, and two
    // blanks bring Em to 11.
    const QList<ChordAt> tokens = lineTokens(u"G\tD  Em"_s);
    const QList<ChordAt> expected = {{0, u"G"_s}, {8, u"D"_s}, {11, u"Em"_s}};
    QCOMPARE(tokens, expected);
}

QTEST_APPLESS_MAIN(tst_ChordGrammar)
#include "tst_chordgrammar.moc"
