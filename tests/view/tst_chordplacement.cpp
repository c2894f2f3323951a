// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordMeasure.h"
#include "ChordPro.h"
#include "ChordText.h"
#include "PrintSong.h"
#include "RecordingPrinter.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "SongChords.h"
#include "SongPanes.h"
#include "StoredSong.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

// Songs as leaders write them: long lines, chords late in the line, chords mid-word.
const QString AmazingGrace =
    u"{title: Amazing Grace}\n{key: G}\n"
    "[G]Amazing [G7]grace, how [C]sweet the [G]sound\n"
    "That [G]saved a [Em]wretch like [D]me, I [G]once was [D/F#]lost\n"
    "Amid the fields of golden wheat the [Am7]chorus [Dsus4]ringing [D]out\n"_s;
const QString OverWords = u"G                    C          D\n"
                          "Walking through the fields of wheat together\n"
                          "        Em7                     Cmaj7   D/F#\n"
                          "Mmmmmmm Wwwwww iiiiiii lllll WWWWW iii  MMMMM\n"_s;

// The song as the import makes it, each line with the chords the file put over it.
QList<SongLine> sourceLines(const ExchangeSong &song)
{
    QList<SongLine> lines;
    for (const SongSection &section : song.sections)
        lines += section.lines;
    return lines;
}

// The song as a leader types it in the editor: each chord line in the chord colour, in the
// words' own weight, with as many blanks before each chord as put it over its syllable on the
// screen.
QString typedByEye(const ExchangeSong &song)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat words;
    words.setFontFamilies({SongFontFamily});
    words.setFontPointSize(SongFontPoints);
    words.setForeground(Qt::black);
    QTextCharFormat chords = words;
    chords.setForeground(Qt::red);
    const double blank = textWidth(u" ", false);
    bool first = true;
    for (const SongLine &line : sourceLines(song)) {
        if (!first)
            cursor.insertBlock();
        first = false;
        if (!line.chords.isEmpty()) {
            QString typed;
            for (const ChordAt &chord : line.chords) {
                const double target = textWidth(QStringView(line.words).left(chord.column), false);
                const int blanks = int(std::lround((target - textWidth(typed, false)) / blank));
                typed += QString(std::max(blanks, typed.isEmpty() ? 0 : 1), u' ') + chord.chord;
            }
            cursor.insertText(typed, chords);
            cursor.insertBlock();
        }
        cursor.insertText(line.words, words);
    }
    return QString::fromLatin1(writeRtf(&doc));
}

// The song text holds (ChordPro, chords over words, or either prefixed "typed" for the same
// song typed by eye in the editor), and the song as stored.
std::pair<ExchangeSong, Song> sourceOf(QString text)
{
    const bool typed = text.startsWith(u"typed");
    if (typed)
        text.remove(0, 5);
    const ExchangeSong song =
        text.startsWith(u'{') ? readChordPro(text).first() : readChordText(text);
    QStringList problems;
    Song stored = librarySong(song, &problems);
    if (typed)
        stored.Words = typedByEye(song);
    return {song, stored};
}

// The x of the character at position in block, as the block was laid out (one line).
double xAt(const QTextBlock &block, int position)
{
    const QTextLine line = block.layout()->lineAt(0);
    return line.cursorToX(std::min(position, block.length() - 1));
}

} // namespace

class TestChordPlacement : public QObject
{
    Q_OBJECT
private slots:
    void chordsStayOverTheirSyllables_data();
    void chordsStayOverTheirSyllables();
    void printedChordsStayOverTheirSyllables();
    void exportFindsTheSyllableUnderEachChord_data();
    void exportFindsTheSyllableUnderEachChord();
    void plainTextPutsChordsAtTheirColumns();
};

void TestChordPlacement::chordsStayOverTheirSyllables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zoom");
    for (int zoom : {0, 30}) {
        QTest::addRow("ChordPro, zoom %d", zoom) << AmazingGrace << zoom;
        QTest::addRow("chords over words, zoom %d", zoom) << OverWords << zoom;
        QTest::addRow("typed by eye, zoom %d", zoom) << u"typed"_s + OverWords << zoom;
    }
}

// Laid out as the song view lays out a pane, each chord's left edge is within half a blank of
// its syllable's.
void TestChordPlacement::chordsStayOverTheirSyllables()
{
    QFETCH(QString, text);
    QFETCH(int, zoom);
    const auto [song, stored] = sourceOf(text);

    RichTextBox pane;
    pane.setLineWrapMode(QTextEdit::NoWrap);
    pane.setTextRTF(splitSongWords(stored.Words).left, zoom);
    QTextDocument *doc = pane.document();
    doc->setTextWidth(-1);
    doc->size(); // lays the document out
    // The layout is in the screen's pixels.
    const double halfBlank =
        textWidth(u" ", false, SongFontPoints + zoom) / 2 * pane.logicalDpiX() / 72.0;

    int checked = 0;
    QTextBlock block = doc->begin();
    for (const SongLine &line : sourceLines(song)) {
        if (line.chords.isEmpty())
            continue;
        while (block.isValid() && !isChordLine(block))
            block = block.next();
        QVERIFY(block.isValid());
        const QTextBlock words = block.next();
        QCOMPARE(words.text(), line.words);
        const QList<LineToken> tokens = lineTokens(block);
        QCOMPARE(tokens.size(), line.chords.size());
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const double chordX = xAt(block, tokens.at(i).start);
            const double syllableX = xAt(words, line.chords.at(i).column);
            QVERIFY2(std::abs(chordX - syllableX) <= halfBlank,
                     qPrintable(u"%1 over \"%2\": %3 against %4"_s.arg(tokens.at(i).text)
                                    .arg(line.words.mid(line.chords.at(i).column, 5))
                                    .arg(chordX)
                                    .arg(syllableX)));
            ++checked;
        }
        block = words.next();
    }
    QVERIFY(checked >= 6);
}

// On paper chord lines are bold and coloured, and still over their syllables.
void TestChordPlacement::printedChordsStayOverTheirSyllables()
{
    const ExchangeSong song = readChordPro(AmazingGrace).first();
    QStringList problems;
    const Song stored = librarySong(song, &problems);
    RecordingPrinter printer;
    PrintSong(printer, stored.SongTitle, stored.SongKey, {}, stored.Words, {}, false, true, 1);
    QList<RecordingPrinter::Line> lines = printer.lines.mid(1); // after the heading
    int checked = 0;
    for (qsizetype l = 0; l + 1 < lines.size(); ++l) {
        const RecordingPrinter::Line &chords = lines.at(l);
        if (!chords.bold)
            continue;
        QCOMPARE(chords.colour, 0x0000FF);
        const RecordingPrinter::Line &words = lines.at(l + 1);
        QVERIFY(!words.bold);
        const QList<SongLine> sources = sourceLines(song);
        const SongLine *source = nullptr;
        for (const SongLine &line : sources)
            source = line.words == words.text ? &line : source;
        QVERIFY(source);
        const double points = chords.fontSize;
        const QList<ChordAt> printed = ::lineTokens(chords.text);
        QCOMPARE(printed.size(), source->chords.size());
        for (qsizetype i = 0; i < printed.size(); ++i) {
            const double chordX = textWidth(chords.text.left(printed.at(i).column), true, points);
            const double syllableX =
                textWidth(words.text.left(source->chords.at(i).column), false, points);
            QVERIFY(std::abs(chordX - syllableX) <= textWidth(u" ", false, points) / 2);
            ++checked;
        }
    }
    QCOMPARE(checked, 12);
}

void TestChordPlacement::exportFindsTheSyllableUnderEachChord_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ChordPro") << AmazingGrace;
    QTest::newRow("chords over words") << OverWords;
    QTest::newRow("typed by eye") << u"typed"_s + OverWords;
}

// Library and back: every chord on the same character of its line.
void TestChordPlacement::exportFindsTheSyllableUnderEachChord()
{
    QFETCH(QString, text);
    const auto [song, stored] = sourceOf(text);
    const ExchangeSong back = exchangeSong(stored);
    QCOMPARE(sourceLines(back), sourceLines(song));
}

// Plain text is read in a fixed-pitch font: each chord at the column of its syllable.
void TestChordPlacement::plainTextPutsChordsAtTheirColumns()
{
    const ExchangeSong song = readChordPro(AmazingGrace).first();
    QStringList problems;
    QTextDocument doc;
    QVERIFY(readRtf(librarySong(song, &problems).Words, &doc));
    const QStringList lines = fixedPitchText(&doc).split(u"\r\n"_s);
    QList<SongLine> found;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!isChordLine(lines.at(i)))
            continue;
        found.append({lines.at(i + 1), ::lineTokens(lines.at(i))});
        ++i;
    }
    QCOMPARE(found, sourceLines(song));
}

QTEST_MAIN(TestChordPlacement)
#include "tst_chordplacement.moc"
