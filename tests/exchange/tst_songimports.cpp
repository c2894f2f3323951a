// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenLPDatabase.h"
#include "SearchText.h"
#include "SongFileImport.h"
#include "SongFiles.h"
#include "SongFolders.h"
#include "SongRender.h"
#include "StoredSong.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Tests song import from OpenLP song databases and OpenSong files, from reading a file into
// exchange songs through to storing them in the library. Reading tests call readSongFile on
// fixtures under MELVANE_FIXTURES. They compare titles, section labels, chord counts, the first
// chord line as rendered, notes and details against data-driven rows. Storing tests open a
// TempDatabase first and then drive SongFileImport by read followed by store. They check the
// outcome counts, the report lines and the rows seen through the main connection. The helpers in
// the anonymous namespace flatten songs into strings and lists, so one QCOMPARE shows a whole
// difference.
const QString Fixtures = QStringLiteral(MELVANE_FIXTURES);
// The small OpenLP database: 26 song rows, of which 25 are read and one is skipped as damaged, as
// openLPDatabaseIsChecked asserts.
const QString OpenLP = Fixtures + u"/songs-small.sqlite"_s;
// OpenSong song files, each read as one song; names may have no extension, and some sit in a
// subfolder such as Youth.
const QString OpenSongs = Fixtures + u"/opensong/Songs"_s;

// Returns a pointer into songs to the first song whose title matches exactly, or null when none
// does. The pointer is valid only while the list lives, so callers keep the SongFile they read.
const ExchangeSong *songTitled(const QList<ExchangeSong> &songs, const QString &title)
{
    for (const ExchangeSong &song : songs) {
        if (song.title == title)
            return &song;
    }
    return nullptr;
}

// Section labels in section order with repeats kept, so a verse order that plays Chorus 1 three
// times shows it three times.
QStringList labels(const ExchangeSong &song)
{
    QStringList out;
    for (const SongSection &section : song.sections)
        out.append(section.label);
    return out;
}

// Chords as shown: bar marks left out.
int chordCount(const ExchangeSong &song)
{
    int count = 0;
    for (const SongSection &section : song.sections) {
        for (const SongLine &line : section.lines) {
            // A bar mark is held as a chord named | (the joins row renders it as |@0), so only
            // names isChord accepts, plus the no-chord mark N.C., are counted. In |@0 D@2 |@10
            // A7@12 that gives two.
            for (const ChordAt &chord : line.chords)
                count += isChord(chord.chord) || chord.chord == u"N.C." ? 1 : 0;
        }
    }
    return count;
}

// The first line of the song with chords, rendered.
QString firstChordLine(const ExchangeSong &song)
{
    for (const SongSection &section : song.sections) {
        for (const SongLine &line : section.lines) {
            // Wraps the line in one section with an empty label, so renderSections gives just the
            // chords with their columns, a separator and the words, e.g. G@0 D@15 | Lanterns wake
            // along the quay,. The result is empty when no line has chords.
            if (!line.chords.isEmpty())
                return renderSections({{QString(), {line}}});
        }
    }
    return {};
}

QStringList storedTitles()
{
    // Reads from the connection the TempDatabase opened as the main one, so it sees only the
    // running test's library. A failed query gives an empty list rather than a failure.
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    QStringList titles;
    if (query.exec(u"SELECT SongTitle FROM Songs"_s)) {
        while (query.next())
            titles << query.value(0).toString();
    }
    return titles;
}

// The song's details as the lines the notes held before songs had details.
QStringList detailLines(const SongDetailValues &details)
{
    QStringList lines;
    if (!details.authors.isEmpty())
        lines.append(u"Authors: "_s + authorsText(details.authors));
    if (!details.copyright.isEmpty())
        lines.append(u"Copyright: "_s + details.copyright);
    if (!details.ccliNumber.isEmpty())
        lines.append(u"CCLI: "_s + details.ccliNumber);
    for (const SongbookEntry &book : details.songbooks)
        lines.append(u"Songbook: "_s + songbookText(book));
    return lines;
}

// The small database grown to 25 * 13 songs at path: each good song copied twelve times under
// titles of their own, with its words alone.
bool makeLargeOpenLP(const QString &path)
{
    // QFile::copy refuses to overwrite, so path must not exist yet; each caller passes a fresh
    // TempDatabase folder.
    if (!QFile::copy(OpenLP, path))
        return false;
    // A copied file keeps the fixture's permissions, which may be read-only, and SQLite would then
    // fail to write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    bool made = false;
    {
        QSqlDatabase openlp = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"big"_s);
        openlp.setDatabaseName(path);
        QSqlQuery query(openlp);
        // Removing row 18 first leaves the 25 rows that the twelve copies and the 25 * 13 count
        // rely on among ids up to 26.
        made = openlp.open() && query.exec(u"DELETE FROM songs WHERE id = 18"_s);
        // Each pass appends those 25 rows again with the pass number after the title, e.g. Paper
        // Boats 3 on pass 3, giving 25 + 12 * 25 = 325 rows. Search columns are left empty, and
        // the loop stops at the first failing statement.
        for (int copy = 1; made && copy <= 12; ++copy)
            made = query.exec(u"INSERT INTO songs (title, lyrics, verse_order, search_title, "
                              "search_lyrics) SELECT title || ' %1', lyrics, verse_order, '', '' "
                              "FROM songs WHERE id <= 26"_s.arg(copy));
        openlp.close();
    }
    QSqlDatabase::removeDatabase(u"big"_s);
    return made;
}

} // namespace

// Each private slot is a test function that QTest runs in declaration order; a slot with a _data
// partner runs once per row added there.
class tst_SongImports : public QObject
{
    Q_OBJECT
private slots:
    void openLPSongs_data();
    void openLPSongs();
    void openLPDatabaseIsChecked();
    void openLPChordsStayOnTheirSyllablesInTheLibrary();
    void openSongs_data();
    void openSongs();
    void openSongDetails();
    void everySongIsAccountedFor();
    void cancelKeepsWhatCameIn();
    void largeDatabaseComesInInOrder();
    void setsBecomeSongLists();
};

// Rows name songs of the OpenLP fixture by title. chords counts names as chordCount does, and
// firstLine is compared only when not empty. Each notes entry must appear among the song's notes
// or detail lines, and problem must be a substring of its joined problems.
void tst_SongImports::openLPSongs_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("chords");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("problem"); // a problem noted, "" for none

    QTest::newRow("order repeats, details")
        << u"Morning Lantern"_s << QStringList{u"Verse 1"_s,  u"Chorus 1"_s, u"Verse 2"_s,
                                               u"Chorus 1"_s, u"Bridge 1"_s, u"Chorus 1"_s}
        << 66 << u"G@0 D@15 | Lanterns wake along the quay,"_s
        << QStringList{u"Authors: Ada Quill (words), Bram Oster (music)"_s,
                       u"Copyright: © 2019 Lantern Test Music"_s,
                       u"CCLI: 7000001"_s,
                       u"Songbook: Melvane Test Hymnal #12"_s,
                       u"Topics: Morning, Light"_s,
                       u"Sing the bridge softly."_s}
        << QString();
    QTest::newRow("order names a verse not there")
        << u"Paper Boats"_s << QStringList{u"Verse 1"_s, u"Chorus 1"_s, u"Verse 2"_s, u"Chorus 1"_s}
        << 18 << QString() << QStringList() << u"The verse order names v3"_s;
    QTest::newRow("verse left out of the order")
        << u"Fourth Verse Left Out"_s
        << QStringList{u"Verse 1"_s, u"Verse 2"_s, u"Verse 3"_s, u"Verse 4"_s} << 8 << QString()
        << QStringList() << u"The verse order leaves out Verse 4"_s;
    QTest::newRow("order entry without number")
        << u"Chorus Without Number"_s
        << QStringList{u"Verse 1"_s, u"Chorus 1"_s, u"Verse 2"_s, u"Chorus 1"_s} << 12 << QString()
        << QStringList() << QString();
    QTest::newRow("empty order") << u"Quiet Harbour"_s
                                 << QStringList{u"Verse 1"_s, u"Chorus 1"_s, u"Verse 2"_s} << 0
                                 << QString() << QStringList{u"Authors: Author Unknown"_s}
                                 << QString();
    QTest::newRow("alternate title, comments over two lines")
        << u"Bright Field"_s << QStringList{u"Verse 1"_s} << 8 << QString()
        << QStringList{u"Alternate title: Sunrise Song"_s,
                       u"Authors: Ivo Brandt (words and music)"_s, u"Topics: Creation"_s,
                       u"Line one of the notes."_s, u"Line two: capo 2 suits the youth band."_s}
        << QString();
    QTest::newRow("two songbooks")
        << u"Two Songbooks"_s
        << QStringList{u"Verse 1"_s, u"Chorus 1"_s, u"Verse 2"_s, u"Chorus 1"_s} << 8 << QString()
        << QStringList{u"Authors: Yara Stone (words and music)"_s,
                       u"Copyright: Public Domain"_s,
                       u"CCLI: 7000023"_s,
                       u"Songbook: Melvane Test Hymnal #45"_s,
                       u"Songbook: Camp Songs #7A"_s,
                       u"Topics: Evening, Home"_s}
        << QString();
    QTest::newRow("chords with no words between")
        << u"River Stones Are Counting"_s << QStringList{u"Verse 1"_s, u"Chorus 1"_s} << 25
        << QString() << QStringList() << QString();
    QTest::newRow("slide markers")
        << u"Two Slides One Verse"_s << QStringList{u"Verse 1"_s, u"Chorus 1"_s} << 12 << QString()
        << QStringList() << QString();
    QTest::newRow("formatting tags") << u"Red Letter Day"_s << QStringList{u"Verse 1"_s} << 6
                                     << QString() << QStringList() << QString();
    QTest::newRow("uncommon chords") << u"Chords With Extras"_s << QStringList{u"Verse 1"_s} << 10
                                     << QString() << QStringList() << QString();
    QTest::newRow("two languages")
        << u"Bilingual Welcome"_s << QStringList{u"Verse 1"_s, u"Verse 1"_s} << 6 << QString()
        << QStringList() << QString();
    // Here problem is only the word service, matched anywhere in the joined problems.
    QTest::newRow("temporary") << u"Service Only Song"_s << QStringList{u"Verse 1"_s} << 4
                               << QString() << QStringList() << u"service"_s;
}

// The whole database is read again for every row, and a read error fails the row before the song
// is looked up.
void tst_SongImports::openLPSongs()
{
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    QFETCH(int, chords);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, notes);
    QFETCH(QString, problem);

    const SongFile file = readSongFile(OpenLP);
    QCOMPARE(file.error, QString());
    const ExchangeSong *song = songTitled(file.songs, title);
    QVERIFY(song);
    QCOMPARE(::labels(*song), labels);
    QCOMPARE(chordCount(*song), chords);
    if (!firstLine.isEmpty())
        QCOMPARE(firstChordLine(*song), firstLine);
    // Expected notes may come from either list, so a row does not fix where a given line is kept.
    const QStringList told = song->notes + detailLines(song->details);
    for (const QString &note : notes)
        QVERIFY2(told.contains(note), qPrintable(told.join(u" / ")));
    // What has a detail of its own is not in the notes as well.
    for (const QString &line : detailLines(song->details))
        QVERIFY2(!song->notes.contains(line), qPrintable(line));
    if (!problem.isEmpty())
        QVERIFY2(song->problems.join(u' ').contains(problem),
                 qPrintable(song->problems.join(u" / ")));
    // No markup, slide marker or bracket is left in the words, and two chords never touch.
    for (const SongSection &section : song->sections) {
        for (const SongLine &line : section.lines) {
            QVERIFY2(!line.words.contains(u'[') && !line.words.contains(u'{'),
                     qPrintable(line.words));
            // A chord must start strictly after the previous one ends: after G@0 the next chord
            // may start at column 2 at the earliest, leaving at least one blank between them.
            for (qsizetype c = 1; c < line.chords.size(); ++c)
                QVERIFY(line.chords.at(c).column >
                        line.chords.at(c - 1).column + line.chords.at(c - 1).chord.size());
        }
    }
}

void tst_SongImports::openLPDatabaseIsChecked()
{
    // 25 songs read, the damaged one named with its reason.
    const SongFile file = readSongFile(OpenLP);
    QCOMPARE(file.songs.size(), 25);
    QCOMPARE(file.skipped.size(), 1);
    QCOMPARE(file.skipped.at(0).title, u"Broken Lyrics Record"_s);
    QVERIFY2(file.skipped.at(0).reason.contains(u"not well-formed XML"),
             qPrintable(file.skipped.at(0).reason));
    // A song with no words is read, not skipped, so emptiness alone does not count as damage.
    QVERIFY(songTitled(file.songs, u"Empty Song Shell"_s));

    // A database of another program is refused as a whole.
    TempDatabase other;
    // The TempDatabase is never opened here; only its file path is handed to the reader.
    const SongFile library = readSongFile(other.path());
    QVERIFY(library.songs.isEmpty());
    QCOMPARE(library.error, u"it is a database, but not an OpenLP songs database"_s);
}

// Every song of the database through the library's rich text and back: each chord still starts
// at its syllable (or in the blank just before it, half a blank being the step of the placement),
// or past the end of the words where it stood there; the words are the same.
void tst_SongImports::openLPChordsStayOnTheirSyllablesInTheLibrary()
{
    const SongFile file = readSongFile(OpenLP);
    for (const ExchangeSong &song : file.songs) {
        QStringList problems;
        // librarySong turns the song into the library's rich text and collects what it cannot keep
        // in problems, which this test ignores; exchangeSong reads it back.
        const ExchangeSong back = exchangeSong(librarySong(song, &problems));
        QCOMPARE(back.sections.size(), song.sections.size());
        for (qsizetype s = 0; s < song.sections.size(); ++s) {
            const QList<SongLine> &lines = song.sections.at(s).lines;
            const QList<SongLine> &backLines = back.sections.at(s).lines;
            QCOMPARE(backLines.size(), lines.size());
            for (qsizetype l = 0; l < lines.size(); ++l) {
                const SongLine &line = lines.at(l);
                const SongLine &backLine = backLines.at(l);
                QCOMPARE(backLine.words, line.words);
                QCOMPARE(backLine.chords.size(), line.chords.size());
                for (qsizetype c = 0; c < line.chords.size(); ++c) {
                    const ChordAt &at = line.chords.at(c);
                    const int column = backLine.chords.at(c).column;
                    QCOMPARE(backLine.chords.at(c).chord, at.chord);
                    // past holds when the chord stood at or beyond the end of the words, e.g.
                    // column 30 on a 28-character line. Any column at or beyond the end is then
                    // accepted back.
                    const bool past = at.column >= line.words.size();
                    // The third case allows one step left onto a blank: a chord at 7, with the
                    // character at 6 a space, may come back at 6.
                    QVERIFY2(column == at.column || (past && column >= line.words.size()) ||
                                 (column == at.column - 1 && line.words.at(column) == u' '),
                             qPrintable(song.title + u": "_s + renderSections({{{}, {backLine}}})));
                }
            }
        }
    }
}

// file is relative to the OpenSong folder and may differ from the title inside it, as the
// Kirchweih and subfolder rows show.
void tst_SongImports::openSongs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("capo");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("chords");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("main case")
        << u"Harbour Lights"_s << u"Harbour Lights"_s << u"G"_s << 2
        << QStringList{u"Verse 1"_s, u"Chorus"_s, u"Verse 2"_s,
                       u"Chorus"_s,  u"Bridge"_s, u"Chorus"_s}
        << 78 << u"G@0 D/F#@19 Em@35 C@42 | Harbour lights are blinking on the water,"_s;
    // Bar lines come through as chords named | with their own columns, and a line of chords alone
    // renders with empty words after the separator.
    QTest::newRow("joins and bar lines")
        << u"Copper Kettle Waltz"_s << u"Copper Kettle Waltz"_s << u"D"_s << 0
        << QStringList{u"Intro"_s, u"Verse 1"_s, u"Chorus"_s, u"Verse 2"_s, u"Chorus"_s, u"Intro"_s}
        << 42 << u"|@0 D@2 |@10 A7@12 |@20 D@22 |@30 D@32 |@40 | "_s;
    QTest::newRow("line groups")
        << u"Line Group Hymn"_s << u"Line Group Hymn"_s << u"C"_s << 0
        << QStringList{u"Verse 1"_s, u"Verse 2"_s, u"Verse 3"_s} << 24
        << u"C@0 F@18 C@36 G@53 | Morning has a     silver edge, the  kettle on the    hob,"_s;
    QTest::newRow("Latin-1") << u"Kirchweih"_s << u"Kirchweih im Dörfle"_s << u"C"_s << 0
                             << QStringList{u"Verse 1"_s, u"Chorus"_s, u"Verse 2"_s, u"Chorus"_s}
                             << 16
                             << u"C@0 F@15 G@30 C@45 | Bräute tanzen, Bäcker lachen, Süßes liegt "
                                "im Korb,"_s;
    QTest::newRow("CR LF, no declaration")
        << u"Station Clock"_s << u"Station Clock"_s << u"Em"_s << 0
        << QStringList{u"Verse 1"_s, u"Chorus"_s, u"Verse 2"_s, u"Chorus"_s} << 30
        << u"Em@0 C@17 G@30 D@39 | Station clock is ticking over platform two,"_s;
    QTest::newRow("missing entry, subfolder")
        << u"Youth/Bicycle Bell"_s << u"Bicycle Bell"_s << u"A"_s << 0
        << QStringList{u"Intro"_s,      u"Verse 1"_s, u"Pre-Chorus"_s, u"Chorus"_s, u"Verse 2"_s,
                       u"Pre-Chorus"_s, u"Chorus"_s,  u"Tag"_s,        u"Ending"_s}
        << 42 << u"A@0 D@5 A@10 E@15 | "_s;
    QTest::newRow("entities, breaks")
        << u"Evening Psalm.xml"_s << u"Evening Psalm & Prayer"_s << u"F"_s << 0
        << QStringList{u"Verse 1"_s, u"Verse 2"_s} << 19
        << u"F@0 Bb@17 F@27 | Light the lamp & close the shutter,"_s;
    QTest::newRow("BOM, no order")
        << u"Five Tongues Evening"_s << u"Fünf Sprachen – Five Tongues Evening"_s << u"Bb"_s << 0
        << QStringList{u"Verse 1"_s, u"Verse 2"_s, u"Verse 3"_s, u"Verse 4"_s, u"Verse 5"_s} << 20
        << u"Bb@0 Eb@11 F@21 Bb@29 | Le café s’éteint, la rue s’endort,"_s;
}

void tst_SongImports::openSongs()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, key);
    QFETCH(int, capo);
    QFETCH(QStringList, labels);
    QFETCH(int, chords);
    QFETCH(QString, firstLine);

    // The path is built by hand, so a row's file must name one song file, not a folder.
    const SongFile read = readSongFile(OpenSongs + u'/' + file);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.songs.size(), 1);
    const ExchangeSong &song = read.songs.at(0);
    QCOMPARE(song.title, title);
    QCOMPARE(song.key, key);
    QCOMPARE(song.capo, capo);
    QCOMPARE(::labels(song), labels);
    QCOMPARE(chordCount(song), chords);
    QCOMPARE(firstChordLine(song), firstLine);
    // Neither _ nor | may remain in the words; in the joins row the bars appear among the chords
    // instead.
    for (const SongSection &section : song.sections) {
        for (const SongLine &line : section.lines)
            QVERIFY2(!line.words.contains(u'_') && !line.words.contains(u'|'),
                     qPrintable(line.words));
    }
}

void tst_SongImports::openSongDetails()
{
    const QList<ExchangeSong> harbour = readSongFile(OpenSongs + u"/Harbour Lights"_s).songs;
    QCOMPARE(harbour.size(), 1);
    QCOMPARE(harbour.at(0).notes,
             QStringList({u"Alternate title: Lights on the Water"_s,
                          u"Topics: Seasons: Autumn/Harvest, Sea: Boats"_s, u"Tempo: Moderate"_s,
                          u"Time: 4/4"_s, u"Play the bridge twice at the harvest service."_s}));
    QCOMPARE(
        detailLines(harbour.at(0).details),
        QStringList({u"Authors: Ada Quill & Bram Oster"_s, u"Copyright: 2018 Harbour Test Music"_s,
                     u"CCLI: 7100001"_s, u"Songbook: Harbour Book 42"_s}));
    // Entities decoded, the number named once.
    const QList<ExchangeSong> psalm = readSongFile(OpenSongs + u"/Evening Psalm.xml"_s).songs;
    QCOMPARE(psalm.size(), 1);
    QVERIFY(psalm.at(0).notes.isEmpty());
    // The quote, apostrophe, ampersand and angle brackets arrive decoded in the details.
    QCOMPARE(detailLines(psalm.at(0).details),
             QStringList({u"Authors: Jo \"Kit\" O'Neill"_s,
                          u"Copyright: © 2023 Vesper <Test> Press"_s, u"CCLI: 7100009"_s}));
}

// A mix of good, duplicate, damaged and unreadable inputs: found = imported + already there +
// skipped, every skip named, the report beside the library; the second time everything good is
// already there.
void tst_SongImports::everySongIsAccountedFor()
{
    // The binary and missing file are placed in the TempDatabase's folder, so their paths are
    // unique to this run.
    TempDatabase db;
    QVERIFY(db.open());
    const QString binary = db.folder() + u"/image.png"_s;
    QFile png(binary);
    QVERIFY(png.open(QIODevice::WriteOnly));
    // Ten bytes with embedded zeros, kept by the explicit length. The file is named .png but must
    // be refused as not text.
    png.write(QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    png.close();
    // songFilesIn takes the database, the OpenSong folder and both single paths. The missing file
    // is kept, since it is counted as found and reported.
    const QStringList paths =
        songFilesIn({OpenLP, OpenSongs, binary, db.folder() + u"/missing.cho"_s});

    SongFileImport first;
    first.read(paths);
    const SongFileImport::Outcome in = first.store();
    // 26 database rows, 11 OpenSong files and the two bad paths make 39 found, split into 35
    // imported and 4 skipped.
    QCOMPARE(in.found(), 26 + 11 + 2);
    QCOMPARE(in.imported, 25 + 10);
    QCOMPARE(in.alreadyThere, 0);
    QCOMPARE(in.skipped, 4);
    QCOMPARE(in.summary, u"Found 39 songs: 35 imported, 0 already there, 4 skipped."_s);
    const QStringList skips = in.lines.filter(u"Skipped"_s);
    QCOMPARE(skips.size(), 4);
    // Skip lines follow the order of paths: the database record, the OpenSong draft, the binary
    // file, then the missing one.
    QVERIFY(skips.at(0).startsWith(u"Skipped 'Broken Lyrics Record' from songs-small.sqlite: "
                                   "its words are not well-formed XML"_s));
    QVERIFY(skips.at(1).contains(u"Unfinished Draft: it is not well-formed XML"_s));
    QCOMPARE(skips.at(2), u"Skipped "_s + binary + u": it is not a text file."_s);
    QVERIFY(skips.at(3).endsWith(u"missing.cho: No such file or directory."_s));
    // Same title, other words: both in, the second marked.
    QCOMPARE(in.lines.filter(u"another song in the library has this title"_s).size(), 2);
    // Harbour Lights exists in both sources with other words; titles are stored uppercase, hence
    // the count on HARBOUR LIGHTS.
    QCOMPARE(storedTitles().count(u"HARBOUR LIGHTS"_s), 2);
    QCOMPARE(storedTitles().size(), 35);

    QFile report(in.reportPath);
    QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(in.reportError));
    // The report is written beside the open database file; reportError explains a failure to open
    // it.
    QCOMPARE(QFileInfo(in.reportPath).absolutePath(), QFileInfo(openDatabaseFile()).absolutePath());
    const QString written = QString::fromUtf8(report.readAll());
    QVERIFY(written.startsWith(in.summary));
    for (const QString &skip : skips)
        QVERIFY(written.contains(skip));

    // A second import into the same library stores nothing new: every good song is already there,
    // and the four skips repeat.
    SongFileImport again;
    again.read(paths);
    const SongFileImport::Outcome twice = again.store();
    QCOMPARE(twice.summary, u"Found 39 songs: 0 imported, 35 already there, 4 skipped."_s);
    QCOMPARE(storedTitles().size(), 35);

    SongFileImport asked;
    // setAddAgain lets a song already there be stored again as a second copy.
    asked.setAddAgain(true);
    asked.read({OpenSongs + u"/Station Clock"_s});
    QCOMPARE(asked.store().imported, 1);
    QCOMPARE(storedTitles().count(u"STATION CLOCK"_s), 2);
}

// A library of some hundreds of songs: cancelled at the first progress, the songs done come in
// and the rest is counted as not imported.
void tst_SongImports::cancelKeepsWhatCameIn()
{
    TempDatabase db;
    QVERIFY(db.open());
    const QString big = db.folder() + u"/big.sqlite"_s;
    QVERIFY(makeLargeOpenLP(big));

    SongFileImport import;
    import.read({big});
    // songCount is known after read and before store: 325 for the grown database.
    const int found = import.songCount();
    QCOMPARE(found, 25 * 13);
    QList<qint64> heard;
    SongFileImport::Hooks hooks;
    // Returning false from progress stops the import. The only call comes at 100 done, so exactly
    // that many songs are stored.
    hooks.progress = [&heard](qint64 done, qint64) {
        heard.append(done);
        return false;
    };
    const SongFileImport::Outcome outcome = import.store(hooks);
    QCOMPARE(heard, QList<qint64>{100});
    QCOMPARE(outcome.imported, 100);
    // notReached holds the 325 - 100 = 225 songs never stored, and found() still adds up to all
    // 325.
    QCOMPARE(outcome.notReached, found - 100);
    QCOMPARE(outcome.found(), found);
    QCOMPARE(storedTitles().size(), 100);
    QVERIFY(outcome.summary.endsWith(u"225 not imported because the import was cancelled."_s));
}

// A database large enough to be read and made ready on more than one thread comes in whole and in
// the order of its rows: each copy stored with the words of the song it copies, and the search
// index holding each song's words as the index reads them from its stored words.
void tst_SongImports::largeDatabaseComesInInOrder()
{
    TempDatabase db;
    QVERIFY(db.open());
    const QString big = db.folder() + u"/big.sqlite"_s;
    QVERIFY(makeLargeOpenLP(big));
    SongFileImport import;
    import.read({big});
    // All 325 are stored; the order of the rows is then checked through SongID.
    QCOMPARE(import.store().imported, 25 * 13);

    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    QVERIFY(query.exec(u"SELECT s.SongTitle, s.Words, i.Words, i.Chords FROM Songs s "
                       "JOIN SongSearch i ON i.rowid = s.SongID ORDER BY s.SongID"_s));
    QList<QStringList> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString(),
                     query.value(2).toString(), query.value(3).toString()});
    QCOMPARE(rows.size(), 25 * 13);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Rows come in blocks of 25: row i copies row i % 25 under the suffix i / 25. For example,
        // row 60 is row 10 with ' 2', and the first 25 rows have no suffix.
        const QStringList &original = rows.at(i % 25);
        const QString copy = i < 25 ? QString() : u" %1"_s.arg(i / 25);
        QCOMPARE(row.at(0), original.at(0) + copy);
        QCOMPARE(row.at(1), original.at(1));
        // The index must hold what songSearchWords derives from the stored words, not from the
        // source lyrics.
        const SearchWords words = songSearchWords(row.at(1));
        QCOMPARE(row.at(2), words.words);
        QCOMPARE(row.at(3), words.chords);
    }
}

// The set names songs by file: the Harbour Lights of that file (not its namesake), one in a
// subfolder, and one that does not exist, which is named. A set imported alone finds its songs
// in the library.
void tst_SongImports::setsBecomeSongLists()
{
    TempDatabase db;
    QVERIFY(db.open());
    const QString set = Fixtures + u"/opensong/Sets/Sunday"_s;
    // Flattens each list as NAME: song key, ..., reading each row's text then sub1; a failed read
    // counts as no lists or no songs.
    const auto listed = [] {
        QStringList lists;
        for (const Entry &list : songListEntries().value_or(QList<Entry>())) {
            QStringList songs;
            for (const SongRow &row : songListRows(list.id).value_or(QList<SongRow>()))
                songs << row.text + u' ' + row.sub1;
            lists << list.text + u": "_s + songs.join(u", "_s);
        }
        return lists;
    };
    const QString sunday = u"SUNDAY: HARBOUR LIGHTS G Major, COPPER KETTLE WALTZ D Major, BICYCLE "
                           "BELL A Major, EVENING PSALM & PRAYER F Major"_s;

    // With an empty library the set alone yields no songs and no list, but a line says why.
    SongFileImport alone;
    alone.read({set});
    const SongFileImport::Outcome nothing = alone.store();
    QCOMPARE(nothing.found(), 0);
    QVERIFY(nothing.lines.contains(
        u"No set list was made from Sunday: none of its songs is in the library."_s));

    SongFileImport import;
    import.read(songFilesIn({Fixtures + u"/opensong"_s}));
    const SongFileImport::Outcome outcome = import.store();
    QCOMPARE(outcome.summary, u"Found 11 songs: 10 imported, 0 already there, 1 skipped."_s);
    const qsizetype made =
        outcome.lines.indexOf(u"Set list 'SUNDAY' made from Sunday with 4 songs."_s);
    QVERIFY2(made >= 0, qPrintable(outcome.lines.join(u'\n')));
    // The line right after the made line names the song the set lists but no file provides.
    QCOMPARE(outcome.lines.value(made + 1),
             u"  Not in the library, so left out: Song We Never Wrote."_s);
    QCOMPARE(listed(), QStringList{sunday});

    // The set read alone again finds its songs in the library and adds a second, identical list.
    SongFileImport again;
    again.read({set});
    QCOMPARE(again.store().found(), 0);
    QCOMPARE(listed(), QStringList({sunday, sunday}));
}

// QTEST_MAIN supplies main, builds the application object and runs the test slots of
// tst_SongImports.
QTEST_MAIN(tst_SongImports)
#include "tst_songimports.moc"
