// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordPro.h"
#include "ChordText.h"
#include "OpenLyrics.h"
#include "SongFiles.h"
#include "SongRender.h"
#include "SongText.h"
#include "StoredSong.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <sys/stat.h>

#include "Colours.h"
#include "Rtf.h"
#include "SongPanes.h"

using namespace Qt::StringLiterals;

namespace {

// Integers in the form that toWinColour returns and fromWinColour takes. The tests compare
// character colours with them and set a colour from them.
constexpr int Red = 0x0000FF;   // the chord colour
constexpr int Black = 0x000000; // the words colour

// The one song text holds.
ExchangeSong onlySong(const QString &text)
{
    // Passes "file" as the file name. The tests show this becomes the title when the text itself
    // gives none.
    QString error;
    const QList<ExchangeSong> songs = readSongBytes(text.toUtf8(), u"file"_s, &error);
    // A count other than one is only logged. value(0) then gives a default song when none was
    // read, or the first of several, and the caller's comparisons fail on that.
    if (songs.size() != 1)
        qWarning() << "songs:" << songs.size() << error;
    return songs.value(0);
}

// Sections with every chord past the end of its words moved to that end.
QList<SongSection> wordsEndClamped(QList<SongSection> sections)
{
    for (SongSection &section : sections) {
        for (SongLine &line : section.lines) {
            for (ChordAt &chord : line.chords) {
                // Lines without words keep their chords where they are. Otherwise a chord at
                // column 11 over "He is" moves to 5, the length of the words.
                if (!line.words.isEmpty())
                    chord.column = std::min(chord.column, int(line.words.size()));
            }
        }
    }
    return sections;
}

} // namespace

class tst_SongFormats : public QObject
{
    Q_OBJECT
private slots:
    void chordPro_data();
    void chordPro();
    void chordProDirectives();
    void chordProCapoAndDuration_data();
    void chordProCapoAndDuration();
    void chordProSeveralSongs();
    void chordsOverWords_data();
    void chordsOverWords();
    void chordsOverWordsHeader();
    void formatByContent_data();
    void formatByContent();
    void chordsAsOtherProgramsWriteThem_data();
    void chordsAsOtherProgramsWriteThem();
    void openLyrics();
    void openLyricsRefusesEntities_data();
    void openLyricsRefusesEntities();
    void characterSets_data();
    void characterSets();
    void refusedFiles();
    void hostileFilesAreBoundedAndReadInLinearTime_data();
    void hostileFilesAreBoundedAndReadInLinearTime();
    void onlyRegularFilesAreRead();
    void keys_data();
    void keys();
    void storedWordsColourChordLines();
    void storedWordsBothPanes();
    void roundTrips_data();
    void roundTrips();
    void detailsRoundTrip_data();
    void detailsRoundTrip();
    void detailsThatAreNoneStayInTheNotes();
    void everyKindOfFileKeepsItsChordsOnTheirSyllables_data();
    void everyKindOfFileKeepsItsChordsOnTheirSyllables();
};

void tst_SongFormats::chordPro_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sections");
    // Columns count characters of the words: D/F# at 8 is where "grace" starts, and Em at 18 comes
    // after "Amazing grace how ".
    QTest::newRow("inline chords over their syllables")
        << u"[G]Amazing [D/F#]grace how [Em]sweet"_s
        << u"G@0 D/F#@8 Em@18 | Amazing grace how sweet"_s;
    // Chords with no words between them are spaced apart. Am7 takes 3 columns plus a blank, so G
    // lands at 4. Four blanks go before the words so that G still stands over the H, and C stays
    // over the second l, at 7.
    QTest::newRow("adjacent chords get room")
        << u"[Am7][G]Hal[C]le"_s << u"Am7@0 G@4 C@7 |     Halle"_s;
    // The blanks alone leave no words, yet G keeps its column, 2.
    QTest::newRow("chords alone on a line") << u"[C]  [G]"_s << u"C@0 G@2 | "_s;
    // A chord after the last character sits at the length of the words, 3.
    QTest::newRow("chord past the words") << u"End[C]"_s << u"C@3 | End"_s;
    // A line holding only a bracketed name becomes a section label, and the blank line starts the
    // next section.
    QTest::newRow("bracketed label is no chord")
        << u"[Verse 1]\n[C]Words\n\n[Chorus]\n[F]More"_s
        << u"[Verse 1]\nC@0 | Words\n--\n[Chorus]\nF@0 | More"_s;
    // A bracket that is not a chord stays in the words as typed. chordProDirectives checks that it
    // is also reported as a problem.
    QTest::newRow("unreadable bracket stays words")
        << u"[C]Sing [Cx9z]on"_s << u"C@0 | Sing [Cx9z]on"_s;
    QTest::newRow("unclosed bracket") << u"[C]Sing [G on"_s << u"C@0 | Sing [G on"_s;
    // Inside a chorus environment a blank line does not split the section. {sov: Verse 2} takes
    // its label from its argument.
    QTest::newRow("environments with labels")
        << u"{start_of_chorus}\n[C]Oh\n\n[G]yes\n{end_of_chorus}\n{sov: Verse 2}\nWords\n{eov}"_s
        << u"[Chorus]\nC@0 | Oh\nG@0 | yes\n--\n[Verse 2]\n | Words"_s;
    // Brackets in a tab block are not chords, and the block forms its own section.
    QTest::newRow("tab block keeps its brackets")
        << u"{start_of_tab}\ne|--[0]--|\n{end_of_tab}\n[C]Go"_s << u" | e|--[0]--|\n--\nC@0 | Go"_s;
    // Bracketed chords in a grid line are kept as text and give no chord.
    QTest::newRow("grid is plain text")
        << u"{sog}\n| [C] . . . | G . . . |\n{eog}"_s << u" | | [C] . . . | G . . . |"_s;
    // The title directive is taken. The unterminated directive that follows becomes a line of
    // words.
    QTest::newRow("unclosed brace stays words")
        << u"{title: X}\n{comment: oops\n[C]Go"_s << u" | {comment: oops\nC@0 | Go"_s;
    // A line starting with # is dropped entirely.
    QTest::newRow("hash lines are comments") << u"# a remark\n[D]Go"_s << u"D@0 | Go"_s;
}

void tst_SongFormats::chordPro()
{
    QFETCH(QString, text);
    QFETCH(QString, sections);
    // readChordPro returns a list because one text may hold several songs.
    const QList<ExchangeSong> songs = readChordPro(text);
    QCOMPARE(songs.size(), 1);
    QCOMPARE(renderSections(songs.first().sections), sections);
}

void tst_SongFormats::chordProDirectives()
{
    // {st:} and {c:} go to the notes in their order. The unknown directive and the {t} without an
    // argument change nothing.
    const ExchangeSong song =
        readChordPro(
            u"{title: Amazing Grace}\n{st: Newton}\n{key: G}\n{capo: 2}\n{copyright: Public}\n"
            "{c: Slowly}\n{unknown: ignored}\n{t}\n[G]Go"_s)
            .first();
    QCOMPARE(song.title, u"Amazing Grace"_s);
    QCOMPARE(song.key, u"G"_s);
    QCOMPARE(song.notes, QStringList({u"Newton"_s, u"Slowly"_s}));
    QCOMPARE(song.details.copyright, u"Public"_s);
    QCOMPARE(song.capo, 2);
    QVERIFY(!readChordPro(u"[C]Sing [Cx9z]on"_s).first().problems.isEmpty());
}

void tst_SongFormats::chordProCapoAndDuration_data()
{
    QTest::addColumn<QString>("directives");
    QTest::addColumn<int>("capo");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QStringList>("notes");
    // 3:45 is minutes and seconds: 3*60+45 = 225.
    QTest::newRow("capo and minutes") << "{capo: 3}{duration: 3:45}" << 3 << 225 << QStringList();
    QTest::newRow("seconds, hours") << "{duration: 200}" << 0 << 200 << QStringList();
    // 1:02:03 is hours, minutes and seconds: 3600+120+3 = 3723.
    QTest::newRow("hours") << "{duration: 1:02:03}" << 0 << 3723 << QStringList();
    // What is no fret or no time stays readable in the notes.
    QTest::newRow("no fret") << "{capo: 12}" << 0 << 0 << QStringList{"Capo: 12"};
    // 75 seconds is refused, so the directive is kept as a note under its name.
    QTest::newRow("no time") << "{duration: 3:75}" << 0 << 0 << QStringList{"Duration: 3:75"};
    QTest::newRow("no tempo") << "{tempo: 1000}" << 0 << 0 << QStringList{"Tempo: 1000"};
}

void tst_SongFormats::chordProCapoAndDuration()
{
    QFETCH(QString, directives);
    QFETCH(int, capo);
    QFETCH(int, duration);
    QFETCH(QStringList, notes);
    // Each directive gets its own line after a title, and a chord line follows so that there is a
    // song to read.
    const ExchangeSong song =
        readChordPro(u"{title: x}\n"_s + QString(directives).replace(u"}"_s, u"}\n"_s) + u"[G]Go"_s)
            .first();
    QCOMPARE(song.capo, capo);
    QCOMPARE(song.durationSeconds, duration);
    QCOMPARE(song.notes, notes);
    // Written back as read.
    const ExchangeSong again = readChordPro(writeChordPro(song)).first();
    QCOMPARE(again.capo, capo);
    QCOMPARE(again.durationSeconds, duration);
}

void tst_SongFormats::chordProSeveralSongs()
{
    // {new_song} and its short form {ns} each start a new song. The third song has only a title
    // and still counts.
    const QList<ExchangeSong> songs =
        readChordPro(u"{title: One}\n[C]a\n{new_song}\n{title: Two}\n[D]b\n{ns}\n{t: Three}"_s);
    QCOMPARE(songs.size(), 3);
    QCOMPARE(songs.at(1).title, u"Two"_s);
    QCOMPARE(renderSections(songs.at(1).sections), u"D@0 | b"_s);
}

void tst_SongFormats::chordsOverWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sections");
    // Columns come from the chord line as it is laid out. D stands at 9 although "grace" starts at
    // 8; it is not moved onto the word.
    QTest::newRow("chord over its syllable")
        << u"Title\n\nG        D\nAmazing grace"_s << u"G@0 D@9 | Amazing grace"_s;
    // D at 11 stays past the five characters of "He is".
    QTest::newRow("chord past the end of the words")
        << u"Title\n\nG          D\nHe is"_s << u"G@0 D@11 | He is"_s;
    // A chord line followed by a blank line becomes a line with no words, and the blank line
    // starts a new section.
    QTest::newRow("chord line without words")
        << u"Title\n\nG  D\n\nC\nGo"_s << u"G@0 D@3 | \n--\nC@0 | Go"_s;
    // A chord line directly followed by another chord line stays in the same section, as a line of
    // chords alone.
    QTest::newRow("two chord lines") << u"Title\n\nG  D\nC\nGo"_s << u"G@0 D@3 | \nC@0 | Go"_s;
    // Both lines expand tabs to stops every 8 columns. "\tG\tD" puts G at 8 and D at 16, and
    // "Words\tare" pads "Words" out to 8.
    QTest::newRow("tabs expanded alike")
        << u"Title\n\n\tG\tD\nWords\tare\there"_s << u"G@8 D@16 | Words   are     here"_s;
    // A bracketed name and a name ending in a colon both become labels.
    QTest::newRow("labels") << u"Title\n[Verse 1]\nG\nGo\nChorus:\nC\nSing"_s
                            << u"[Verse 1]\nG@0 | Go\n--\n[Chorus]\nC@0 | Sing"_s;
    // "Am I" holds "I", which is not a chord, so that line is words under A. "Be still" is a plain
    // line with no chords.
    QTest::newRow("words that look like chords")
        << u"Title\n\nA\nAm I\nBe still"_s << u"A@0 | Am I\n | Be still"_s;
    // Bar marks, N.C., repeat ends and x2 are all kept as chords at their columns.
    QTest::newRow("bar marks and N.C.")
        << u"Title\n\n| G  | N.C. :| x2\nWords"_s << u"|@0 G@2 |@5 N.C.@7 :|@12 x2@15 | Words"_s;
}

void tst_SongFormats::chordsOverWords()
{
    QFETCH(QString, text);
    QFETCH(QString, sections);
    // Calls readChordText directly, which skips format detection.
    QCOMPARE(renderSections(readChordText(text).sections), sections);
}

void tst_SongFormats::chordsOverWordsHeader()
{
    // A leading blank line and a label come before the header. The first plain line, trimmed, is
    // the title. The Key, Capo and Artist lines become fields, which leaves no notes.
    const ExchangeSong song =
        readChordText(u"\n[Intro]\nKey: Bb\nCapo: 1\n  How Great  \nArtist: Someone\nG\nO Lord"_s);
    QCOMPARE(song.title, u"How Great"_s);
    QCOMPARE(song.key, u"Bb"_s);
    QVERIFY(song.notes.isEmpty());
    QCOMPARE(song.details.authors, QList<SongAuthor>({{u"Someone"_s, {}}}));
    QCOMPARE(song.capo, 1);

    // The details as chord sheets write them: the part by the field or in brackets, a tempo
    // with its unit, several songbooks on one line.
    const ExchangeSong sheet =
        readChordText(u"Title: Be Still\nWords: Ann (words), Bo (translation)\nComposer: Cy\n"
                      "CCLI: 4490\nTempo: 72 BPM\nTime: 6/8\nYear: 1999\n"
                      "Songbook: Hymns #12; Mission Praise\nCopyright: 1999 Xan\n\nG\nBe"_s);
    // The Words field gives authors with the part in brackets; Composer gives the part "music".
    QCOMPARE(sheet.details.authors,
             QList<SongAuthor>(
                 {{u"Ann"_s, u"words"_s}, {u"Bo"_s, u"translation"_s}, {u"Cy"_s, u"music"_s}}));
    QCOMPARE(sheet.details.ccliNumber, u"4490"_s);
    // "72 BPM" gives 72. Songbook splits on ";", and "#12" becomes the entry's number.
    QCOMPARE(sheet.details.tempo, 72);
    QCOMPARE(sheet.details.timeSignature, u"6/8"_s);
    QCOMPARE(sheet.details.year, 1999);
    QCOMPARE(sheet.details.songbooks,
             QList<SongbookEntry>({{u"Hymns"_s, u"12"_s}, {u"Mission Praise"_s, {}}}));
    QCOMPARE(sheet.details.copyright, u"1999 Xan"_s);
    QVERIFY(sheet.notes.isEmpty());
    QCOMPARE(renderSections(sheet.sections), u"G@0 | Be"_s);

    // Without a line of words before the song, the file's name is the title.
    QCOMPARE(onlySong(u"[Verse]\nG\nGo"_s).title, u"file"_s);
    // A line near to chords but not chords is named in the preview.
    QVERIFY(readChordText(u"T\n\nG D Em Cx9z\nGo"_s).problems.join(u' ').contains(u"Cx9z"));
}

void tst_SongFormats::formatByContent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sections");
    // The directive marks the text as ChordPro.
    QTest::newRow("ChordPro in a text file") << u"{t: Cho}\n[C]Go"_s << u"Cho"_s << u"C@0 | Go"_s;
    // Inline chords without directives are still read as ChordPro: "Song" stays a line of words,
    // and the title falls back to the file name.
    QTest::newRow("inline chords without directives")
        << u"Song\n[C]Go [G]on"_s << u"file"_s << u" | Song\nC@0 G@3 | Go on"_s;
    // Bracketed labels alone do not mark ChordPro: this text reads as chords over words, with
    // "Song" as the title.
    QTest::newRow("labels alone do not make ChordPro")
        << u"Song\n[Verse 1]\nC\nGo"_s << u"Song"_s << u"[Verse 1]\nC@0 | Go"_s;
    // XML content is read as OpenLyrics, and its verse name v1 becomes "Verse 1".
    QTest::newRow("XML")
        << u"<?xml version='1.0'?><song xmlns='http://openlyrics.info/namespace/2009/song'>"
           "<properties><titles><title>X</title></titles></properties><lyrics><verse "
           "name='v1'><lines><chord name='C'/>Go</lines></verse></lyrics></song>"_s
        << u"X"_s << u"[Verse 1]\nC@0 | Go"_s;
}

void tst_SongFormats::formatByContent()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, sections);
    const ExchangeSong song = onlySong(text);
    QCOMPARE(song.title, title);
    QCOMPARE(renderSections(song.sections), sections);
}

void tst_SongFormats::chordsAsOtherProgramsWriteThem_data()
{
    // Wraps the given lines in a minimal OpenLyrics song: title X, one verse v1.
    const auto openLyrics = [](const char *lines) {
        return u"<song xmlns='http://openlyrics.info/namespace/2009/song' version='0.9'>"
               "<properties><titles><title>X</title></titles></properties><lyrics><verse "
               "name='v1'><lines>"_s +
               QString::fromUtf8(lines) + u"</lines></verse></lyrics></song>"_s;
    };
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sections");
    // root, structure and bass give the chord names: min7 becomes m7, dom7 becomes 7, a bass adds
    // /B, and maj adds nothing. The words are padded so each chord has room: "Go" grows to 4
    // columns for Bm7, and "on" to 5 for G7/B, putting "now" at 9.
    QTest::newRow("structure names")
        << openLyrics("<chord root='B' structure='min7'/>Go <chord root='G' structure='dom7' "
                      "bass='B'/>on <chord root='C' structure='maj'/>now")
        << u"X"_s << u"[Verse 1]\nBm7@0 G7/B@4 C@9 | Go  on   now"_s;
    // Bracketed chords inside OpenLyrics lines are read as well. x2 stays at 14, past the 13
    // characters of the words.
    QTest::newRow("OpenLyrics with chords in brackets")
        << openLyrics("[G]Amazing [D/F#]grace [x2]") << u"X"_s
        << u"[Verse 1]\nG@0 D/F#@8 x2@14 | Amazing grace"_s;
    // Each [^] takes, in order, a chord of the previous verse: G, then C, with the chorus between
    // having no effect. C lands at 6, over "four". The third [^] finds no chord to take.
    QTest::newRow("ChordPro's remembered chords")
        << u"{title: R}\n{sov}\n[G]One [C]two\n{eov}\n{soc}\n[D]Hey\n{eoc}\n{sov}\n[^]Three "
           "[^]four [^]five\n{eov}"_s
        << u"R"_s
        << u"[Verse]\nG@0 C@4 | One two\n--\n[Chorus]\nD@0 | Hey\n--\n[Verse]\nG@0 C@6 | Three four five"_s;
    // This row's header values are checked in the test body, which picks the row by its title.
    QTest::newRow("chords over words with a header")
        << u"Title: Amazing\nKey: G\nCapo: 2\nTempo: 90\nCCLI: 22025\n\nG\nGo"_s << u"Amazing"_s
        << u"G@0 | Go"_s;
}

void tst_SongFormats::chordsAsOtherProgramsWriteThem()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, sections);
    const ExchangeSong song = onlySong(text);
    QCOMPARE(song.title, title);
    QCOMPARE(renderSections(song.sections), sections);
    // Only this row carries header values, and the title tells which row is running.
    if (title == u"Amazing") {
        QCOMPARE(song.key, u"G"_s);
        QCOMPARE(song.capo, 2);
        QVERIFY(song.notes.isEmpty());
        QCOMPARE(song.details.tempo, 90);
        QCOMPARE(song.details.ccliNumber, u"22025"_s);
    }
    if (title == u"R")
        QCOMPARE(song.problems.size(), 1); // the third [^] has no chord above it
}

void tst_SongFormats::openLyrics()
{
    // Of the two titles, the first is kept. The verse order repeats v1 and ends with the
    // instrument part i. A comment inside lines goes to the notes and out of the words. <br/>
    // splits lines. A chord element with text stands over that text.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<song xmlns="http://openlyrics.info/namespace/2009/song" version="0.9">
  <properties>
    <titles><title>Great Is</title><title>Other</title></titles>
    <authors><author>Someone</author></authors>
    <copyright>1923</copyright>
    <key>Eb</key>
    <verseOrder>v1 c v1 i</verseOrder>
    <comments><comment>Gently</comment></comments>
  </properties>
  <lyrics>
    <verse name="v1">
      <lines><chord name="Eb"/>Great is thy <chord name="Ab/C"/>faith<br/>
        <chord root="Bb" structure="7" bass="D">O</chord> God</lines>
      <lines>Second <comment>softly</comment>part</lines>
    </verse>
    <verse name="c"><lines><chord root="C" structure="m"/>Sing</lines></verse>
    <instrument name="i"><beat><chord name="Eb"/><chord name="Bb"/></beat></instrument>
  </lyrics>
</song>)";
    QString error;
    const std::optional<ExchangeSong> song = readOpenLyrics(xml, &error);
    QVERIFY2(song, qPrintable(error));
    QCOMPARE(song->title, u"Great Is"_s);
    QCOMPARE(song->key, u"Eb"_s);
    QCOMPARE(song->notes, QStringList({u"Gently"_s, u"softly"_s}));
    QCOMPARE(song->details.authors, QList<SongAuthor>({{u"Someone"_s, {}}}));
    QCOMPARE(song->details.copyright, u"1923"_s);
    const QString verse =
        u"[Verse 1]\nEb@0 Ab/C@13 | Great is thy faith\nBb7/D@0 | O God\n | Second part"_s;
    // The instrument part becomes Intro: a line with no words, where Eb takes 2 columns and a
    // blank, so Bb lands at 3.
    QCOMPARE(renderSections(song->sections), verse + u"\n--\n[Chorus]\nCm@0 | Sing\n--\n"_s +
                                                 verse + u"\n--\n[Intro]\nEb@0 Bb@3 | "_s);
}

void tst_SongFormats::openLyricsRefusesEntities_data()
{
    QTest::addColumn<QByteArray>("xml");
    // An entity naming a local file. Reading must fail, and the error must not carry that file's
    // text.
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE song [<!ENTITY x SYSTEM "
                      "\"file:///etc/passwd\">]><song><properties><titles><title>&x;</title>"
                      "</titles></properties></song>");
    // Each of l1 to l9 repeats the one before it ten times, so &l9; would expand to 10^9 copies of
    // "ha". The reader must refuse it rather than expand it.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE song [<!ENTITY l0 \"ha\">";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                  QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    laughs += "]><song><properties><titles><title>&l9;</title></titles></properties></song>";
    QTest::newRow("billion laughs") << laughs;
    // The closing tags do not match the opening ones.
    QTest::newRow("broken") << QByteArray("<song><properties><titles><title>X</titles>");
    // Well-formed XML whose root is not a song.
    QTest::newRow("another kind of XML") << QByteArray("<?xml version=\"1.0\"?><html/>");
}

void tst_SongFormats::openLyricsRefusesEntities()
{
    QFETCH(QByteArray, xml);
    QString error;
    // Every row must fail with a message. The last check keeps the named file's content out of
    // that message.
    QVERIFY(!readOpenLyrics(xml, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains(u"root:"));
}

void tst_SongFormats::characterSets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The accented letter and the sharp sign each fit in one UTF-16 unit, so the loops below split
    // each QChar into exactly two bytes.
    const QString text = u"{t: Café ♯}\n[C]Go"_s;
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + text.toUtf8();
    // Little endian puts the low byte first. The big-endian loop below swaps that order.
    QByteArray le("\xFF\xFE");
    for (const QChar c : text)
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
    QTest::newRow("UTF-16 LE with BOM") << le;
    QByteArray be("\xFE\xFF");
    for (const QChar c : text)
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    QTest::newRow("UTF-16 BE with BOM") << be;
    // Dropping the two mark bytes leaves the encoding to be found from the bytes alone.
    QTest::newRow("UTF-16 LE without BOM") << le.sliced(2);
    QTest::newRow("UTF-16 BE without BOM") << be.sliced(2);
    // An OpenLyrics text that declares UTF-16, written little endian with no mark.
    const QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><song><properties><titles>"
                        "<title>Café ♯</title></titles></properties><lyrics><verse name=\"v1\">"
                        "<lines>Go</lines></verse></lyrics></song>"_s;
    QByteArray xmlLe;
    for (const QChar c : xml)
        xmlLe += char(c.unicode() & 0xFF), xmlLe += char(c.unicode() >> 8);
    QTest::newRow("OpenLyrics in UTF-16 LE without BOM") << xmlLe;
}

void tst_SongFormats::characterSets()
{
    QFETCH(QByteArray, bytes);
    QString error;
    // Every encoding must yield one song with the same title.
    const QList<ExchangeSong> songs = readSongBytes(bytes, u"f"_s, &error);
    QCOMPARE(songs.size(), 1);
    QCOMPARE(songs.first().title, u"Café ♯"_s);
}

void tst_SongFormats::refusedFiles()
{
    QString error;
    // Windows-1252: not valid UTF-8, read by its code page.
    QCOMPARE(readSongBytes("{t: Caf\xE9 \x93quoted\x94}\n[C]x", u"f"_s, &error).value(0).title,
             u"Café “quoted”"_s);
    // The buffer holds zero bytes, so its length of 10 is given explicitly. It is refused as not
    // text.
    QVERIFY(readSongBytes(QByteArray("\x7F"
                                     "ELF\x02\x01\x01\0\0\0",
                                     10),
                          u"f"_s, &error)
                .isEmpty());
    QCOMPARE(error, u"it is not a text file"_s);
    // Blank lines only, so there is no song.
    QVERIFY(readSongBytes("  \n\n", u"f"_s, &error).isEmpty());
    QCOMPARE(error, u"it holds no song"_s);

    QTemporaryDir dir;
    QFile big(dir.filePath(u"big.cho"_s));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // The file is one byte over MaxSongFileBytes; resize makes it without writing any data. The
    // file is refused because of its size.
    QVERIFY(big.resize(MaxSongFileBytes + 1));
    big.close();
    QCOMPARE(readSongFile(big.fileName()).error, u"it is larger than 10 MB"_s);
    // A missing file gives some error; its wording is not fixed here.
    QVERIFY(!readSongFile(dir.filePath(u"missing.cho"_s)).error.isEmpty());
}

void tst_SongFormats::hostileFilesAreBoundedAndReadInLinearTime_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // the beginning of the refusal; "" when the song is read
    QTest::addColumn<int>("lines");     // of the song read

    // 2,000 times a verse of 1,000 characters: twice the most a song may hold.
    QByteArray order;
    // 2,000 repeats of v1 over a verse of 1,000 characters would make 2,000,000 characters. The
    // song must be refused rather than built.
    for (int i = 0; i < 2000; ++i)
        order += "v1 ";
    QTest::newRow("verse order repeating a verse")
        << "<song><properties><titles><title>T</title></titles><verseOrder>" + order +
               "</verseOrder></properties><lyrics><verse name=\"v1\"><lines>" +
               QByteArray(1000, 'a') + "</lines></verse></lyrics></song>"
        << u"its verse order repeats the verses so often that the song would be longer than "
           "1,000,000 characters"_s
        << 0;

    // The XML reader compares every attribute with all before it: minutes for these.
    QByteArray attributes;
    // The limit is 100 attributes per element, far below these 300,000.
    for (int i = 0; i < 300000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("300,000 attributes")
        << "<?xml version=\"1.0\"?><song><properties><titles><title" + attributes +
               ">T</title></titles></properties></song>"
        << u"an XML element in it has more than 100 attributes"_s << 0;

    // Each field line taken out of the list of lines by itself moved all after it: minutes for
    // these.
    QByteArray keyed = "Title\n";
    // 150,000 lines of words, each followed by a Key line. The song must keep G as its key and all
    // 150,000 lines of words in one section.
    for (int i = 0; i < 150000; ++i)
        keyed += "la la\nKey: G\n";
    // An empty expected error lets any message pass, since every string starts with the empty
    // string.
    QTest::newRow("chords over words with interleaved keys") << keyed << QString() << 150000;

    QByteArray long_ = "Title\n";
    // Each line is 11 characters with its newline. 110,000 lines make 1,210,000 characters, over
    // the bound of 1,000,000.
    for (int i = 0; i < 110000; ++i)
        long_ += "words word\n";
    QTest::newRow("song longer than the bound")
        << long_ << u"its song \"Title\" is longer than 1,000,000 characters"_s << 0;
}

void tst_SongFormats::hostileFilesAreBoundedAndReadInLinearTime()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, lines);
    QString told;
    const QList<ExchangeSong> songs = readSongBytes(bytes, u"f"_s, &told);
    // told must begin with the expected refusal. Rows that expect no refusal are checked by the
    // song's shape below instead.
    QVERIFY2(told.startsWith(error), qPrintable(told));
    if (!error.isEmpty()) {
        QVERIFY(songs.isEmpty());
        return;
    }
    QCOMPARE(songs.size(), 1);
    QCOMPARE(songs.first().key, u"G"_s);
    QCOMPARE(songs.first().sections.size(), 1);
    QCOMPARE(songs.first().sections.first().lines.size(), lines);
}

void tst_SongFormats::onlyRegularFilesAreRead()
{
    QTemporaryDir dir;
    // Opening a named pipe to read waits for a writer: for ever, unless it is never waited on.
    const QString pipe = dir.filePath(u"pipe.cho"_s);
    // mkfifo must succeed, with read and write for the owner only.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QCOMPARE(readSongFile(pipe).error, u"it is a named pipe, not a file"_s);
    // A folder and a device are each refused by their kind.
    QCOMPARE(readSongFile(dir.path()).error, u"it is a folder"_s);
    QCOMPARE(readSongFile(u"/dev/zero"_s).error, u"it is a device, not a file"_s);
    // A missing file reports the system's text for that error.
    QCOMPARE(readSongFile(dir.filePath(u"gone.cho"_s)).error, u"No such file or directory"_s);
    // A name whose bytes were not UTF-8 reaches the program with U+FFFD in their place.
    QVERIFY(readSongFile(dir.filePath(u"caf\uFFFD.cho"_s))
                .error.startsWith(u"its name is not valid UTF-8"_s));
}

void tst_SongFormats::keys_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("name");
    // Written forms map to a single name: a trailing dash or "min" means minor, and "major" or no
    // word means Major.
    QTest::newRow("major") << u"G"_s << u"G Major"_s;
    QTest::newRow("named major") << u"Bb major"_s << u"Bb Major"_s;
    QTest::newRow("sharp sign") << u"F♯m"_s << u"F# Minor"_s;
    QTest::newRow("minor dash") << u"E-"_s << u"E Minor"_s;
    QTest::newRow("min") << u"C min"_s << u"C Minor"_s;
    QTest::newRow("key name itself") << u"Ab Minor"_s << u"Ab Minor"_s;
    // A key with no table entry, a mode, and a lower-case letter each give an empty name.
    QTest::newRow("not in the table") << u"A# Major"_s << QString();
    QTest::newRow("mode") << u"D dorian"_s << QString();
    QTest::newRow("lower case") << u"g"_s << QString();
}

void tst_SongFormats::keys()
{
    QFETCH(QString, written);
    QFETCH(QString, name);
    QCOMPARE(keyName(written), name);
    // A name that exists must come back unchanged through writtenKey.
    if (!name.isEmpty())
        QCOMPARE(keyName(writtenKey(name)), name);
}

void tst_SongFormats::storedWordsColourChordLines()
{
    // D dorian has no key name, so the stored key is "Unknown Key", the written key stays in the
    // notes, and one problem is reported.
    ExchangeSong song =
        readChordPro(u"{t: x}\n{key: D dorian}\n[Verse 1]\n[G]Go [N.C.]on"_s).first();
    QStringList problems;
    const Song stored = librarySong(song, &problems);
    // The title x is stored as X.
    QCOMPARE(stored.SongTitle, u"X"_s);
    QCOMPARE(stored.SongKey, u"Unknown Key"_s);
    QCOMPARE(stored.Notes, u"Key: D dorian"_s);
    QCOMPARE(problems.size(), 1);

    QTextDocument doc;
    // The stored words are RTF. They are read into a document to check text and format.
    QVERIFY(readRtf(stored.Words, &doc));
    QCOMPARE(doc.toPlainText(), u"Verse 1\nG   N.C.\nGo on"_s);
    // Per character: the chord in the chord colour and bold, "N.C." and the words not red.
    const auto colourAt = [&](int block, int column) {
        // charFormat gives the format of the character before the cursor, hence the + 1 to reach
        // the character at the column.
        QTextCursor cursor(doc.findBlockByNumber(block));
        cursor.setPosition(cursor.position() + column + 1);
        return std::pair(toWinColour(cursor.charFormat().foreground().color()),
                         cursor.charFormat().fontWeight() == QFont::Bold);
    };
    // Label: black and bold. Chord: chord colour and bold. N.C.: black. Words: black and not bold.
    QCOMPARE(colourAt(0, 0), std::pair(Black, true));
    QCOMPARE(colourAt(1, 0), std::pair(Red, true));
    QCOMPARE(colourAt(1, 4).first, Black);
    QCOMPARE(colourAt(2, 0), std::pair(Black, false));
}

void tst_SongFormats::storedWordsBothPanes()
{
    QStringList problems;
    const Song left = librarySong(readChordPro(u"{t: x}\n[Verse]\n[C]One"_s).first(), &problems);
    const Song right = librarySong(readChordPro(u"{t: x}\n[Chorus]\n[D]Two"_s).first(), &problems);
    Song both = left;
    // joinSongWords puts both panes' texts into one stored song, and exchangeSong reads them back
    // as two sections, in order.
    both.Words = joinSongWords(left.Words, right.Words);
    QCOMPARE(renderSections(exchangeSong(both).sections),
             u"[Verse]\nC@0 | One\n--\n[Chorus]\nD@0 | Two"_s);
    // Chords typed into a line of words in the chord colour stand where they were.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat red;
    red.setForeground(fromWinColour(Red));
    cursor.insertText(u"Sing "_s);
    // The plain format after G stops the chord colour from running on into "now".
    cursor.insertText(u"G"_s, red);
    cursor.insertText(u"now"_s, QTextCharFormat());
    both.Words = QString::fromLatin1(writeRtf(&doc));
    // The coloured G is taken out of the words and becomes a chord at 5, over the n of "now".
    QCOMPARE(renderSections(exchangeSong(both).sections), u"G@5 | Sing now"_s);
}

void tst_SongFormats::roundTrips_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // A repeated Verse 1, a chord after the words, chords with no words between them, and a line
    // of chords alone.
    const QString chordPro =
        u"{title: Round}\n{key: F#m}\n{c: Slow}\n[Verse 1]\n[F#m]Here we [D/F#]go    "
        "[E]\n[A][E]Now\n\n[Chorus]\n[C]  [G]\nSing it\n\n[Verse 1]\n[F#m]Here we [D/F#]go    "
        "[E]\n[A][E]Now"_s;
    QTest::newRow("ChordPro") << u"chordpro"_s << chordPro;
    QTest::newRow("OpenLyrics") << u"openlyrics"_s << chordPro;
    // A chords-over-words file, written back out as ChordPro.
    QTest::newRow("chords over words to ChordPro")
        << u"chordpro"_s
        << u"Title\nKey: Eb\n\n[Intro]\nEb  Bb\n\nEb         Ab\nWords and more\n"_s;
}

void tst_SongFormats::roundTrips()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QStringList problems;
    // File to library song, to exchange song, to the chosen format, read back, and into the
    // library again.
    const Song stored = librarySong(onlySong(text), &problems);
    const ExchangeSong out = exchangeSong(stored);
    const QByteArray file =
        format == u"chordpro" ? writeChordPro(out).toUtf8() : writeOpenLyrics(out);
    QString error;
    const QList<ExchangeSong> back = readSongBytes(file, u"f"_s, &error);
    QVERIFY2(back.size() == 1, qPrintable(error + QString::fromUtf8(file)));
    const Song again = librarySong(back.first(), &problems);
    QCOMPARE(again.SongTitle, stored.SongTitle);
    QCOMPARE(again.SongKey, stored.SongKey);
    QCOMPARE(again.Notes, stored.Notes);
    // The sections read back must equal those that were written.
    QCOMPARE(renderSections(back.first().sections), renderSections(out.sections));
    // Chords that stood too close for both to be over their characters have found their places.
    QCOMPARE(renderSections(exchangeSong(again).sections), renderSections(back.first().sections));
    // Neither call to librarySong may have reported anything.
    QVERIFY(problems.isEmpty());
}

void tst_SongFormats::detailsRoundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("ChordPro") << u"chordpro"_s;
    QTest::newRow("OpenLyrics") << u"openlyrics"_s;
    QTest::newRow("chords over words") << u"chordtext"_s;
}

// Every detail a song can hold comes back from its file as it went in.
void tst_SongFormats::detailsRoundTrip()
{
    QFETCH(QString, format);
    ExchangeSong song;
    song.title = u"Holy"_s;
    song.key = u"D"_s;
    song.notes = {u"Gently"_s};
    // One section, Verse 1, holding one line, "Holy holy", with D at column 0.
    song.sections = {{u"Verse 1"_s, {{u"Holy holy"_s, {{0, u"D"_s}}}}}};
    // Authors with each part, and one without a part.
    song.details.authors = {{u"Reginald Heber"_s, u"words"_s},
                            {u"John Bacchus Dykes"_s, u"music"_s},
                            {u"Anon"_s, u"translation"_s},
                            {u"The Band"_s, {}}};
    song.details.copyright = u"Public domain"_s;
    song.details.ccliNumber = u"1156"_s;
    song.details.songbooks = {{u"Hymns Ancient & Modern"_s, u"160"_s}, {u"Mission Praise"_s, {}}};
    song.details.tempo = 92;
    song.details.timeSignature = u"3/4"_s;
    song.details.year = 1826;
    // chordpro and chordtext write text, turned into UTF-8. Any other format writes OpenLyrics
    // bytes.
    const QByteArray file = format == u"chordpro"    ? writeChordPro(song).toUtf8()
                            : format == u"chordtext" ? writeChordText(song).toUtf8()
                                                     : writeOpenLyrics(song);
    QString error;
    const QList<ExchangeSong> back = readSongBytes(file, u"f"_s, &error);
    QVERIFY2(back.size() == 1, qPrintable(error));
    // Every detail field is compared at once. The reader finds the format by itself.
    QCOMPARE(back.first().details, song.details);
    QCOMPARE(back.first().notes, song.notes);
    QCOMPARE(back.first().title, song.title);
    QCOMPARE(renderSections(back.first().sections), renderSections(song.sections));
}

// Values no detail can hold are kept in the notes, as before there were details.
void tst_SongFormats::detailsThatAreNoneStayInTheNotes()
{
    // A tempo and a CCLI number that are not numbers, and an album, fit no detail and go to the
    // notes. The CCLI note keeps only its value, while the tempo note keeps its name. meta artist
    // gives an author.
    const ExchangeSong chordPro = onlySong(
        u"{t: X}\n{tempo: fast}\n{ccli: n/a}\n{album: Live}\n{meta: artist Someone}\n[C]Go"_s);
    QCOMPARE(chordPro.notes, QStringList({u"Tempo: fast"_s, u"n/a"_s, u"Live"_s}));
    QCOMPARE(chordPro.details.authors, QList<SongAuthor>({{u"Someone"_s, {}}}));
    // A text tempo and a CCLI that is not a number go to the notes, each under its name, and no
    // detail is set.
    const ExchangeSong openLyrics = onlySong(
        u"<?xml version='1.0'?><song xmlns='http://openlyrics.info/namespace/2009/song'>"
        "<properties><titles><title>X</title></titles><tempo type='text'>moderato</tempo>"
        "<ccliNo>none</ccliNo></properties><lyrics><verse name='v1'><lines>Go</lines></verse>"
        "</lyrics></song>"_s);
    QCOMPARE(openLyrics.notes, QStringList({u"Tempo: moderato"_s, u"CCLI: none"_s}));
    QVERIFY(openLyrics.details.isEmpty());
    // 3:45 is no time signature and 90s is no year, so all five fields stay as notes under their
    // names.
    const ExchangeSong chordText = readChordText(
        u"Title: X\nTempo: fast\nCCLI: n/a\nAlbum: Live\nTime: 3:45\nYear: 90s\n\nC\nGo"_s);
    QCOMPARE(chordText.notes, QStringList({u"Tempo: fast"_s, u"CCLI: n/a"_s, u"Album: Live"_s,
                                           u"Time: 3:45"_s, u"Year: 90s"_s}));
    QVERIFY(chordText.details.isEmpty());
}

void tst_SongFormats::everyKindOfFileKeepsItsChordsOnTheirSyllables_data()
{
    QTest::addColumn<QByteArray>("file");
    // Wide and unusual chords, and a chord after the last word.
    const QString verse = u"[G]Amazing [D/F#]grace how [Em]sweet the [C]sound\n"
                          "That [G]saved a [Bbmaj7]wretch like [C#m7b5]me[D7]"_s;
    // Puts a header in front of the shared verse.
    const auto chordPro = [&](const QString &head) { return (head + verse).toUtf8(); };
    QTest::newRow("ChordPro") << chordPro(u"{title: Grace}\n"_s);
    QTest::newRow("ChordPro with key, capo, tempo")
        << chordPro(u"{title: Grace}\n{key: G}\n{capo: 2}\n{tempo: 80}\n"_s);
    QTest::newRow("ChordPro sections")
        << (u"{title: G}\n{sov: Verse 1}\n"_s + verse + u"\n{eov}\n{soc}\n[C]Sing [G]on\n{eoc}"_s)
               .toUtf8();
    QTest::newRow("ChordPro bracket labels and comments")
        << (u"{t: G}\n[Verse 1]\n"_s + verse + u"\n\n{c: Chorus}\n[F]More [C]and more"_s).toUtf8();
    QTest::newRow("ChordPro chord lines alone") << u"{t: G}\n[C]   [G]   [Am]\n[F]Go"_s.toUtf8();
    QTest::newRow("ChordPro several songs")
        << (u"{t: One}\n"_s + verse + u"\n{new_song}\n{t: Two}\n[D]b"_s).toUtf8();
    QTest::newRow("ChordPro accents and quotes")
        << u"{t: É}\n[C]Élévation, [G]l’âme [Am]chante « [F]haut »"_s.toUtf8();
    // A blank next to an A kerns narrower than a blank: measured apart, such a chord came back
    // over the blank before its word.
    QTest::newRow("ChordPro chords by kerned blanks")
        << u"{t: Grace}\n[A]Amazing [C]grace how sweet the [A]sound [Am]that\nYes [C]Amen [A]All"_s
               .toUtf8();
    // The same text with CRLF line ends.
    QTest::newRow("ChordPro CRLF") << chordPro(u"{title: Grace}\n"_s).replace("\n", "\r\n");
    QByteArray utf16("\xFF\xFE");
    const QString utf16Text = u"{title: Grace}\n"_s + verse;
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    QTest::newRow("ChordPro UTF-16") << utf16;
    // Latin-1 bytes for the accented letters, which are not valid UTF-8.
    QTest::newRow("ChordPro Latin-1") << u"{t: Café}\n[C]Café [G]crème"_s.toLatin1();
    QTest::newRow("inline chords without directives") << (u"Grace\n"_s + verse).toUtf8();
    QTest::newRow("chords over words with header")
        << "Grace\nKey: G\n\nG       D/F#     Em\nAmazing grace how sweet\n"_ba;
    QTest::newRow("chords over words, labels, no header")
        << "[Verse]\nG        D\nAmazing grace\n\nChorus:\nC    G\nSing it on\n"_ba;
    QTest::newRow("chords over words with tabs") << "Title\n\n\tG\tD\nWords\tare\there\n"_ba;
    QTest::newRow("chords over words, chords past the words")
        << "Title\n\nG      C      D\nHe is here\n"_ba;
    const QByteArray openLyrics = R"(<?xml version="1.0" encoding="UTF-8"?>
<song xmlns="http://openlyrics.info/namespace/2009/song" version="0.9">
<properties><titles><title>Great</title></titles><verseOrder>v1 c v1</verseOrder></properties>
<lyrics><verse name="v1"><lines><chord name="Eb"/>Great is thy <chord name="Ab/C"/>faithful<chord name="Bb"/>ness<br/>O <chord name="Cm"/>God my <chord name="F7"/>Father</lines></verse>
<verse name="c"><lines><chord root="C" structure="m"/>Sing <chord name="G"/>on</lines></verse></lyrics></song>)";
    QTest::newRow("OpenLyrics with verse order") << openLyrics;
    QTest::newRow("OpenSong joins, bars and line groups")
        << "<song><title>Kettle</title><presentation>V1 C V2</presentation><lyrics>[V]\n"
           ".D        A7         D  |\n1Cop__per ket___tle  on the|\n2Sau__cers clat___ter on "
           "the\n[C]\n.| G . . | D . . |\n.G     D\n One, two||\n</lyrics></song>"_ba;
    // The XML declares ISO-8859-1, and the bytes of the accented letters follow that declaration.
    QTest::newRow("OpenLyrics ISO-8859-1")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><song "
                      "xmlns=\"http://openlyrics.info/namespace/2009/song\"><properties><titles>"
                      "<title>Caf\xE9</title></titles></properties><lyrics><verse name=\"v1\">"
                      "<lines><chord name=\"C\"/>Caf\xE9 <chord name=\"G\"/>cr\xE8me</lines>"
                      "</verse></lyrics></song>");
}

// File, library, ChordPro, library, ChordPro: every chord keeps the character of the words it
// stood over, as the song view shows it between the steps. Past the end of the words no syllable
// is under a chord, and a chord there may have been pushed on by a wide one before it.
void tst_SongFormats::everyKindOfFileKeepsItsChordsOnTheirSyllables()
{
    QFETCH(QByteArray, file);
    QString error;
    // One file may hold several songs; each goes through the cycle on its own.
    const QList<ExchangeSong> read = readSongBytes(file, u"file"_s, &error);
    QVERIFY2(!read.isEmpty(), qPrintable(error));
    for (const ExchangeSong &original : read) {
        QStringList problems;
        // First pass: to the library, back to an exchange song, and written as ChordPro.
        QByteArray written = writeChordPro(exchangeSong(librarySong(original, &problems))).toUtf8();
        // Two trips, so the text written on the first trip and the text written on the second must
        // both hold the original chords.
        for (int trip = 1; trip <= 2; ++trip) {
            const QList<ExchangeSong> back = readSongBytes(written, u"file"_s, &error);
            QVERIFY2(back.size() == 1, qPrintable(error + QString::fromUtf8(written)));
            // Both sides are clamped to the end of the words, since past it there is no syllable
            // to keep.
            QCOMPARE(renderSections(wordsEndClamped(back.first().sections)),
                     renderSections(wordsEndClamped(original.sections)));
            // The next trip starts from what was just read, so any shift in a chord would build up
            // across trips.
            written = writeChordPro(exchangeSong(librarySong(back.first(), &problems))).toUtf8();
        }
    }
}

QTEST_MAIN(tst_SongFormats)
#include "tst_songformats.moc"
