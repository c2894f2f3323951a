// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandSong.h"
#include "ChordMeasure.h"
#include "ShownSong.h"

#include <QJsonArray>
#include <QTest>
#include <cmath>

namespace {

// Tests `bandSong`, which turns a shown song's RTF words into JSON for band devices. The JSON
// holds lines, each of kind label, pairs or blank, and each pairs line lists chord and words
// pairs. It also holds sections with a name and a first line, a chords table of 12 spellings per
// chord, and a keys array indexed by offset, plus `lineOfBlock`, which maps each text block to its
// line. `chordsOver` builds chord lines as a leader types them, measuring character lefts and
// widths with `textLefts` and `textWidth`, so each `Chord` lands over its `column`, a character
// index in the words. `pane` wraps a body in an RTF header with red as colour 1 and black as
// colour 2.
struct Chord
{
    QString name;
    int column; // the character of the words it stands over
};

QString escaped(const QString &text)
{
    QString out = text;
    // Backslashes are doubled first, so the backslash added before each brace is not doubled
    // again.
    return out.replace(u'\\', QStringLiteral("\\\\")).replace(u'{', QStringLiteral("\\{"));
}

// A chord line in red and bold with each chord placed over the left edge of its column of the
// words below, by spaces, as a leader types them; then the words in black.
QString chordsOver(const QList<Chord> &chords, const QString &words)
{
    // Lefts are measured in the plain words font. The space width is bold, because the chord line
    // is bold.
    const QList<double> lefts = textLefts(words, false);
    const double space = textWidth(u" ", true);
    QString line;
    for (const Chord &chord : chords) {
        // A column past the words is clamped to the last character's left. The column 40 row, over
        // 23 characters, lands there and then follows the previous chord after one space.
        const double x = lefts.at(std::min<qsizetype>(chord.column, lefts.size() - 1));
        // Rounds the gap to whole spaces. For example, a target of 30, a line already 12 wide and
        // a space 6 wide give 3 spaces. Every chord after the first gets at least one space so
        // names never run together.
        const int spaces = int(std::lround((x - textWidth(line, true)) / space));
        line += QString(std::max(spaces, line.isEmpty() ? 0 : 1), u' ') + chord.name;
    }
    return QStringLiteral("\\cf1\\b ") + escaped(line) + QStringLiteral("\\cf2\\b0\\par ") +
           escaped(words) + QStringLiteral("\\par ");
}

QString pane(const QString &body)
{
    // Font size 20 is in half-points, so 10 points.
    return QStringLiteral(
               "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;"
               "\\red0\\green0\\blue0;}\\f0\\fs20 ") +
           body + QStringLiteral("}");
}

ShownSong song(const QString &words, const QString &key = QStringLiteral("G Major"))
{
    // The title is fixed, the key defaults to G Major, and `StoredKey` is left as default.
    ShownSong shown;
    shown.SongTitle = QStringLiteral("AMAZING GRACE");
    shown.SongKey = key;
    shown.SongWords = words;
    return shown;
}

// A line's pairs as "chord:words" joined by "|".
QString pairsOf(const QJsonObject &line)
{
    // For example, [["G","Am"],["D","azing grace "]] gives "G:Am|D:azing grace ".
    QStringList out;
    const QJsonArray pairs = line.value(QStringLiteral("p")).toArray();
    for (const QJsonValue &pair : pairs)
        out.append(pair[0].toString() + u':' + pair[1].toString());
    return out.join(u'|');
}

} // namespace

class TestBandSong : public QObject
{
    Q_OBJECT
private slots:
    void chordsPairWithTheirSyllables_data();
    void chordsPairWithTheirSyllables();
    void sectionsAndLinesOfBlocks();
    void spellingsAtEveryOffset_data();
    void spellingsAtEveryOffset();
    void rowSungInAnotherKeyShowsItsChords();
};

void TestBandSong::chordsPairWithTheirSyllables_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("pairs");
    const QString words = QStringLiteral("Amazing grace how sweet");
    // Each chord takes the words from its column up to the next chord's column. The words before
    // the first chord pair with an empty chord, and a chord past the end pairs with empty words.
    QTest::newRow("chords over syllables") << chordsOver({{"G", 0}, {"D", 2}, {"Em", 14}}, words)
                                           << "G:Am|D:azing grace |Em:how sweet";
    QTest::newRow("words before the first chord")
        << chordsOver({{"C", 8}}, words) << ":Amazing |C:grace how sweet";
    QTest::newRow("a chord past the end of the words")
        << chordsOver({{"G", 0}, {"A7", 40}}, words) << "G:Amazing grace how sweet|A7:";
    // A bar mark splits the words like a chord, but it gets no entry in the chords table.
    QTest::newRow("a bar mark is paired but no chord")
        << chordsOver({{"G", 0}, {"|", 8}}, words) << "G:Amazing ||:grace how sweet";
    QTest::newRow("a chord line alone")
        << QStringLiteral("\\cf1\\b G  D/F#  Em\\cf2\\b0\\par ") << "G:|D/F#:|Em:";
    QTest::newRow("words without chords") << QStringLiteral("Just words\\par ") << ":Just words";
}

void TestBandSong::chordsPairWithTheirSyllables()
{
    QFETCH(QString, body);
    QFETCH(QString, pairs);
    // Only the first line is compared. The bodies here each give a single chord line or words
    // line.
    const BandSong band = bandSong(song(pane(body)));
    const QJsonArray lines = band.json.value(QStringLiteral("lines")).toArray();
    QVERIFY(!lines.isEmpty());
    QCOMPARE(pairsOf(lines.at(0).toObject()), pairs);
    // Every chord that is one comes with its spellings; the bar mark does not.
    const QJsonObject chords = band.json.value(QStringLiteral("chords")).toObject();
    QVERIFY(!chords.contains(QStringLiteral("|")));
    for (const QString &chord : chords.keys())
        QCOMPARE(chords.value(chord).toArray().size(), 12);
}

void TestBandSong::sectionsAndLinesOfBlocks()
{
    // The left pane holds a verse label, a chord-and-words line, plain words, an empty paragraph,
    // a red label without bold and a second chord-and-words line. The right pane follows after
    // U+00AC.
    const QString left = pane(QStringLiteral("Verse 1:\\par ") +
                              chordsOver({{"G", 0}}, QStringLiteral("Amazing grace")) +
                              QStringLiteral("That saved\\par \\par \\cf1 Chorus\\cf2\\par ") +
                              chordsOver({{"C", 0}}, QStringLiteral("My chains")));
    const QString right = pane(QStringLiteral("Second pane\\par "));
    const BandSong band = bandSong(song(left + QChar(0x00AC) + right));
    const QJsonArray lines = band.json.value(QStringLiteral("lines")).toArray();
    QStringList kinds;
    for (const QJsonValue &line : lines)
        kinds.append(line[QStringLiteral("k")].toString());
    QCOMPARE(kinds, QStringList({"label", "pairs", "pairs", "blank", "label", "pairs", "blank",
                                 "pairs", "blank"}));
    QCOMPARE(pairsOf(lines.at(7).toObject()), QStringLiteral(":Second pane"));
    const QJsonArray sections = band.json.value(QStringLiteral("sections")).toArray();
    QCOMPARE(sections.size(), 3);
    QCOMPARE(sections.at(0)[QStringLiteral("name")].toString(), QStringLiteral("Verse 1:"));
    QCOMPARE(sections.at(1)[QStringLiteral("name")].toString(), QStringLiteral("Chorus"));
    QCOMPARE(sections.at(1)[QStringLiteral("line")].toInt(), 4);
    QCOMPARE(sections.at(2)[QStringLiteral("line")].toInt(), 7);
    // The left pane's blocks: the label, a chord line and its words on one line, ...; the
    // closing empty paragraph of the pane is a blank line of its own.
    QCOMPARE(band.lineOfBlock.mid(0, 8), QList<int>({0, 1, 1, 2, 3, 4, 5, 5}));
}

void TestBandSong::spellingsAtEveryOffset_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("keyNote");
    QTest::addColumn<QStringList>("chords");
    QTest::addColumn<QStringList>("spelled");
    const QStringList gChords = {"G", "D/F#", "Em7", "Cadd9"};
    // The offset counts semitones up from the song's key. G up 11 is F#, spelled with sharps
    // because G is. Slash basses move too, so D/F# up 2 becomes E/G#.
    QTest::newRow("unchanged at 0") << "G Major" << 0 << "G" << gChords << gChords;
    QTest::newRow("G up 2, slash bass too")
        << "G Major" << 2 << "A" << gChords << QStringList{"A", "E/G#", "F#m7", "Dadd9"};
    QTest::newRow("G up 11 is down 1, sharp")
        << "G Major" << 11 << "F#" << gChords << QStringList{"F#", "C#/F", "D#m7", "Badd9"};
    QTest::newRow("a flat key spells flat")
        << "Eb Major" << 3 << "Gb" << QStringList{"Eb", "Bb7", "Cm"}
        << QStringList{"Gb", "Db7", "Ebm"};
    QTest::newRow("no key counts as C")
        << "Unknown Key" << 5 << "F" << QStringList{"C", "Am"} << QStringList{"F", "Dm"};
}

void TestBandSong::spellingsAtEveryOffset()
{
    QFETCH(QString, key);
    QFETCH(int, offset);
    QFETCH(QString, keyNote);
    QFETCH(QStringList, chords);
    QFETCH(QStringList, spelled);
    const BandSong band =
        bandSong(song(pane(QStringLiteral("\\cf1\\b ") + chords.join(u' ') + "\\par "), key));
    // The keys array gives the key note at each offset.
    QCOMPARE(band.json.value(QStringLiteral("keys")).toArray().at(offset).toString(), keyNote);
    const QJsonObject table = band.json.value(QStringLiteral("chords")).toObject();
    for (qsizetype i = 0; i < chords.size(); ++i)
        QCOMPARE(table.value(chords.at(i)).toArray().at(offset).toString(), spelled.at(i));
}

// A set-list row sung in Ab of a song stored in G: the band reads the chords the leader sees,
// each over the syllable it is stored over although every one of them is wider.
void TestBandSong::rowSungInAnotherKeyShowsItsChords()
{
    // Stored in G and sung in Ab, one semitone up, G, D/F#, Em and C read Ab, Eb/G, Fm and Db. The
    // pairs still split at columns 8, 18 and 28, the positions the stored chords stand over.
    ShownSong shown = song(pane(chordsOver({{"G", 0}, {"D/F#", 8}, {"Em", 18}, {"C", 28}},
                                           "Amazing grace how sweet the sound")),
                           "Ab Major");
    shown.StoredKey = QStringLiteral("G Major");
    const BandSong band = bandSong(shown);
    const QJsonArray lines = band.json.value(QStringLiteral("lines")).toArray();
    QVERIFY(!lines.isEmpty());
    QCOMPARE(pairsOf(lines.at(0).toObject()), "Ab:Amazing |Eb/G:grace how |Fm:sweet the |Db:sound");
    // Keys count from the sung key, so offset 0 is Ab.
    QCOMPARE(band.json.value(QStringLiteral("keys")).toArray().at(0).toString(), "Ab");
}

QTEST_MAIN(TestBandSong)
#include "tst_bandsong.moc"
