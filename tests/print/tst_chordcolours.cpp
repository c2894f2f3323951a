// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapoChords.h"
#include "ChordColour.h"
#include "Colours.h"
#include "PrintSong.h"
#include "ProgramValues.h"
#include "RecordingPrinter.h"
#include "Rtf.h"
#include "SongChords.h"
#include "StoredSong.h"
#include "Transpose.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Colours given to songWords and to programValues; Red and Yellow are the chord colours of the
// Light and Dark presets in the rows below.
constexpr int Red = 0x0000FF;
constexpr int Black = 0x000000;
constexpr int Yellow = 0x00FFFF;
constexpr int LightGrey = 0xD3D3D3;
constexpr int White = 0xFFFFFF;

// A chord line over its words, in the colours a song was written in, with a red label that is
// no chord.
QString songWords(int chordColour, int wordsColour)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat chord;
    chord.setForeground(fromWinColour(chordColour));
    chord.setFontWeight(QFont::Bold);
    QTextCharFormat words;
    words.setForeground(fromWinColour(wordsColour));
    // The label gets the full chord format, bold and coloured, so only its text tells it apart
    // from chords.
    c.insertText(u"Bridge"_s, chord);
    c.insertBlock();
    c.insertText(u"G          C"_s, chord);
    c.insertBlock();
    c.insertText(u"Amazing grace"_s, words);
    // The document is turned into text with writeRtf, the form PrintSong and exchangeSong take and
    // readRtf reads back.
    return QString::fromLatin1(writeRtf(&doc));
}

} // namespace

// The colour settings decide how chords are shown, never what is a chord.
class TestChordColours : public QObject
{
    Q_OBJECT
private slots:
    void sameChordsUnderEveryPreset_data();
    void sameChordsUnderEveryPreset();
};

void TestChordColours::sameChordsUnderEveryPreset_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("chordCol");
    QTest::addColumn<int>("backCol");
    QTest::addColumn<int>("textCol");
    const QString light = songWords(Red, Black);
    const QString dark = songWords(Yellow, LightGrey);
    QTest::newRow("written under Light, shown Light") << light << Red << White << Black;
    QTest::newRow("written under Light, shown Dark") << light << Yellow << Black << LightGrey;
    QTest::newRow("written under Dark, shown Light") << dark << Red << White << Black;
    QTest::newRow("written under Dark, shown Dark") << dark << Yellow << Black << LightGrey;
}

void TestChordColours::sameChordsUnderEveryPreset()
{
    QFETCH(QString, words);
    QFETCH(int, chordCol);
    QFETCH(int, backCol);
    QFETCH(int, textCol);
    // The colour settings are set after the words were written, so each row pairs one written
    // preset with one shown preset.
    programValues().ChordCol = chordCol;
    programValues().BackCol = backCol;
    programValues().TextCol = textCol;

    RecordingPrinter printer;
    // Details and chords are both off, so the chord line must be dropped while the coloured label
    // stays.
    PrintSong(printer, u"T"_s, u"G Major"_s, {}, words, {}, false, false, 1);
    // After the page's heading: the label and the words, no chord line.
    QCOMPARE(printer.texts(0).mid(printer.texts(0).indexOf(u"Bridge"_s)),
             QStringList({u"Bridge"_s, u"Amazing grace"_s}));

    Song song;
    song.SongTitle = u"T"_s;
    song.SongKey = u"G Major"_s;
    song.Words = words;
    const ExchangeSong out = exchangeSong(song);
    // The words line is the section's first line and carries the two chords of the chord line
    // above it.
    QCOMPARE(out.sections.size(), 1);
    QCOMPARE(out.sections.first().lines.first().chords.size(), 2);
    QCOMPARE(out.sections.first().lines.first().words, u"Amazing grace"_s);

    QTextDocument doc;
    QVERIFY(readRtf(words, &doc));
    // Moving from G to A raises each chord a whole tone, G to A and C to D; the label is left
    // alone and the column gap kept.
    transposeDocument(&doc, {}, u"G"_s, u"A"_s);
    QCOMPARE(doc.toPlainText(), u"Bridge\nA          D\nAmazing grace"_s);
    // Capo 2 in A Major shows the shapes two semitones lower, giving back G and C.
    showCapoChords(&doc, u"A Major"_s, 2, false);
    QCOMPARE(doc.toPlainText(), u"Bridge\nG          C\nAmazing grace"_s);
}

QTEST_MAIN(TestChordColours)
#include "tst_chordcolours.moc"
