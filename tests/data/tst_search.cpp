// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadOnlyPlace.h"
#include "Rtf.h"
#include "SearchText.h"
#include "SongDatabase.h"
#include "TempDatabase.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Wraps an RTF body in a minimal document header that declares code page 1252 and a single Arial
// font. The body is read as Latin-1, so callers pass plain ASCII or RTF escapes. The font name
// lets the "font table" query check that names in the header are not searchable.
QString rtf(const char *body)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0 Arial;}}") +
           QString::fromLatin1(body) + QStringLiteral("}");
}

// The library every query runs on: accents, apostrophes, a right pane, notes, hidden text, a
// font named like a word, escaped characters.
struct Fixture
{
    // Held as UTF-8 bytes; init turns it into a QString with fromUtf8, as it does for notes.
    const char *title;
    // The stored RTF, which may be two documents joined by U+00AC, with the right pane's text
    // after it.
    QString words;
    const char *notes;
};

// Songs are saved in this order, so they take ids 1 to 6. Tests rely on that: library().size() + 1
// is the id of the next saved song, and ids 1 and 3 are Amazing Grace and Holy Night.
QList<Fixture> library()
{
    return {
        {"Amazing Grace", rtf("Amazing grace, how sweet the sound\\par that saved a wretch"), ""},
        {"\xc3\x89glise de Dieu",
         rtf("Nous chantons\\par l\\rquote \\'c9glise") + QChar(0x00AC) +
             rtf("Refrain: gr\\u226?ce infinie"),
         ""},
        {"Holy Night", rtf("O holy night") + QChar(0x00AC) + rtf("the stars are brightly shining"),
         ""},
        {"Don't Give Up", rtf("Don\\rquote t give up on grace"), "Sing softly"},
        {"Morning Song", rtf("When morning\\line gilds the skies"), "A grace theme"},
        {"Caf\xc3\xa9 Song",
         rtf("In the caf\\u233?\\par {\\v secret} chords {\\*\\unknown hiddenword} here"), ""},
    };
}

// Collects each row's listed text, which is the song title, in the order the search returned the
// rows.
QStringList titlesOf(const QList<SongRow> &rows)
{
    QStringList titles;
    for (const SongRow &row : rows)
        titles.append(row.text);
    return titles;
}

QStringList searchTitles(const QString &text)
{
    // Style 0 and prefix "-" filter nothing, and a count of -1 reads every hit from offset 0.
    const std::optional<QList<SongRow>> rows = searchSongRows(0, QStringLiteral("-"), text, 0, -1);
    // A failed search becomes a single "<failed>" entry, so it cannot match an expected empty list
    // by accident.
    return rows ? titlesOf(*rows) : QStringList{QStringLiteral("<failed>")};
}

// The index's rows against what the songs' rows make of them.
void verifyIndexMatchesSongs(const QString &connection)
{
    // Reads both tables in id order and steps through them in lockstep. A missing index row fails
    // the QVERIFY inside the loop, and a surplus index row fails the check after it.
    QSqlQuery songs(QSqlDatabase::database(connection));
    QVERIFY(songs.exec(
        QStringLiteral("SELECT SongID, SongTitle, Words, Notes FROM Songs ORDER BY SongID")));
    QSqlQuery index(QSqlDatabase::database(connection));
    QVERIFY(
        index.exec(QStringLiteral("SELECT rowid, SongTitle, Words, Notes, Chords FROM SongSearch"
                                  " ORDER BY rowid")));
    while (songs.next()) {
        QVERIFY(index.next());
        QCOMPARE(index.value(0).toInt(), songs.value(0).toInt());
        QCOMPARE(index.value(1).toString(), songs.value(1).toString());
        // The index holds words with chord lines taken out. Put back with withChordLines, they
        // must give exactly the plain text of the stored RTF.
        QCOMPARE(withChordLines(index.value(2).toString(), index.value(4).toString()),
                 songPlainWords(songs.value(2).toString()));
        QCOMPARE(index.value(3).toString(), songs.value(3).toString());
    }
    QVERIFY(!index.next());
}

// Red chords and black words, as songs store them; yellow, as songs written under the Dark colour
// settings of an earlier release store them.
QString chorded(const char *body)
{
    // Colour table slots: 1 is black, 2 is red (the chord colour) and 3 is yellow. So \cf2 and
    // \cf3 mark chords and \cf1 marks words. The body is appended as bytes, so it must stay ASCII.
    return rtf((QByteArray("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;"
                           "\\red255\\green255\\blue0;}") +
                body)
                   .constData());
}

// Once SongSearch is gone, hasSearchIndex turns false and every search on this connection goes
// through the scan path. Tests use this to run one query both ways.
void dropIndex(const QString &connection)
{
    QSqlQuery drop(QSqlDatabase::database(connection));
    QVERIFY(drop.exec(QStringLiteral("DROP TABLE SongSearch")));
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queries_data();
    void queries();
    void ranksAndSnippets();
    void bestMatchFirst_data();
    void bestMatchFirst();
    void countsWhatIsListed();
    void firstLineTellsSongsApart();
    void filtersAndPages();
    void manyHitsAgreeWithScan();
    void indexFollowsEveryWrite();
    void importAndExportAreIndexed();
    void missingIndexIsBuiltOnOpen();
    void chordLinesAreKeptApart_data();
    void chordLinesAreKeptApart();
    void chordsAreNotSearched();
    void indexWithChordsIsRebuiltOnOpen();
    void readOnlyWithoutIndexIsScanned();
    void plainTextAgreesWithReader_data();
    void plainTextAgreesWithReader();

private:
    // Replaced in each init, so every test starts from a new file holding only the fixture
    // library.
    std::unique_ptr<TempDatabase> m_db;
};

void TestSearch::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    // HYMN is the first style in the new file. countsWhatIsListed and filtersAndPages assume its
    // id is 1.
    QVERIFY(AddStyle(QStringLiteral("HYMN")));
    // An id of 0 saves a new song, and no key or style is given. Passing an existing id instead
    // edits that song, as indexFollowsEveryWrite shows.
    for (const Fixture &song : library())
        QVERIFY(SaveSong(QString::fromUtf8(song.title), {}, song.words,
                         QString::fromUtf8(song.notes), 0, 0));
}

void TestSearch::cleanup()
{
    // Clears any progress callback a test installed, so a cancelling callback cannot stop index
    // builds in later tests.
    setIndexProgress({});
}

void TestSearch::queries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("scan");

    // The é and É in titles are what the "accents" rows must reach from unaccented or accented
    // typing.
    const QString eglise = QStringLiteral("\u00c9glise de Dieu");
    const QString cafe = QStringLiteral("Caf\u00e9 Song");
    const QStringList grace = {QStringLiteral("Amazing Grace"), QStringLiteral("Don't Give Up"),
                               eglise, QStringLiteral("Morning Song")};
    // Each row is added twice, once against the index and once after dropping it, so both search
    // paths must give the same titles in the same order.
    const struct
    {
        const char *name;
        QString text;
        QStringList titles;
    } rows[] = {
        {"word in every field, ranked", QStringLiteral("grace"), grace},
        {"prefix", QStringLiteral("GRA"), grace},
        {"not inside a word", QStringLiteral("race"), {}},
        {"accents ignored", QStringLiteral("eglise"), {eglise}},
        {"accents typed", QStringLiteral("caf\u00e9"), {cafe}},
        {"right pane only", QStringLiteral("brightly"), {QStringLiteral("Holy Night")}},
        {"phrase across a line break",
         QStringLiteral("\"morning gilds\""),
         {QStringLiteral("Morning Song")}},
        {"phrase in the wrong order", QStringLiteral("\"gilds morning\""), {}},
        {"words in any order", QStringLiteral("gilds morning"), {QStringLiteral("Morning Song")}},
        {"every word needed", QStringLiteral("grace holy"), {}},
        {"words across fields", QStringLiteral("grace softly"), {QStringLiteral("Don't Give Up")}},
        {"apostrophe", QStringLiteral("don't"), {QStringLiteral("Don't Give Up")}},
        {"escaped apostrophe in words", QStringLiteral("\"l eglise\""), {eglise}},
        {"hidden text", QStringLiteral("secret"), {}},
        {"ignorable destination", QStringLiteral("hiddenword"), {}},
        {"font table", QStringLiteral("arial"), {}},
        {"operators are words", QStringLiteral("grace OR holy"), {}},
        {"NEAR is a word", QStringLiteral("NEAR(grace holy)"), {}},
        {"column filter is words", QStringLiteral("{SongTitle}: grace"), {}},
        {"star and minus", QStringLiteral("-gra*"), grace},
        {"unbalanced quote", QStringLiteral("\"amazing gr"), {QStringLiteral("Amazing Grace")}},
        {"doubled quotes", QStringLiteral("\"\"grace\"\""), grace},
        {"NUL splits", QStringLiteral("gr") + QChar(0) + QStringLiteral("ace"), {}},
        {"long word", QString(10000, QLatin1Char('a')), {}},
        // Read as one phrase, the words are nowhere: title order.
        {"many words",
         QStringLiteral("grace ").repeated(2000),
         {QStringLiteral("Amazing Grace"), QStringLiteral("Don't Give Up"),
          QStringLiteral("Morning Song"), eglise}},
    };
    // Rows are added for both paths. "punctuation only" below is added for the index path alone.
    for (const bool scan : {false, true}) {
        for (const auto &row : rows)
            QTest::addRow("%s %s", scan ? "scan" : "index", row.name)
                << row.text << row.titles << scan;
    }
    // Text without a word filters nothing.
    QTest::addRow("punctuation only") << QStringLiteral("\"*\"") << QStringList() << false;
}

void TestSearch::queries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, titles);
    QFETCH(bool, scan);
    if (scan)
        dropIndex(mainConnectionName());
    // Checks that dropping the index really switched the search to scanning, so the scan rows test
    // the path they claim to.
    QCOMPARE(hasSearchIndex(), !scan);
    // This row has no word to filter on, so every fixture song is expected. Its empty titles
    // column is not compared.
    if (QByteArray(QTest::currentDataTag()) == "punctuation only")
        QCOMPARE(searchTitles(text).size(), library().size());
    else
        QCOMPARE(searchTitles(text), titles);
}

// Rank 1 means a title hit, 2 a hit in the words and 3 a hit only in the notes. Within a rank,
// rows come in title order.
void TestSearch::ranksAndSnippets()
{
    for (const bool scan : {false, true}) {
        if (scan)
            dropIndex(mainConnectionName());
        // The same query on both paths must give identical ranks and snippets.
        const auto rows = searchSongRows(0, QStringLiteral("-"), QStringLiteral("grace"), 0, -1);
        QVERIFY(rows);
        QList<int> ranks;
        QStringList found;
        for (const SongRow &row : *rows) {
            ranks.append(row.rank);
            found.append(row.found);
        }
        QCOMPARE(ranks, (QList<int>{1, 2, 2, 3}));
        // Snippets come from the words alone. Paragraph breaks become spaces, \rquote becomes ’,
        // and the right pane follows the left after a space. A leading or trailing … marks a cut.
        // Morning Song matches only in its notes, so its snippet is empty.
        QCOMPARE(found, (QStringList{QStringLiteral("Amazing grace, how sweet the sound that saved "
                                                    "a\u2026"),
                                     QStringLiteral("\u2026give up on grace"),
                                     QStringLiteral("\u2026l\u2019\u00c9glise Refrain: gr\u00e2ce "
                                                    "infinie"),
                                     QString()}));
    }
}

// Going by the rows, ranks run 0 when the title starts with the words as a phrase, 1 when the
// title holds the phrase, 2 when the words hold it and 3 when the words appear anywhere. With
// "glory fir", Hallelujah ranks 2 because "fir" is a prefix of "firm", while Burning ("fire and
// glory") only reaches 3.
void TestSearch::bestMatchFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ranked");
    QTest::addColumn<bool>("scan");
    // Each row: the title and its rank, in the order listed.
    const struct
    {
        const char *name;
        QString text;
        QStringList ranked;
    } rows[] = {
        {"title start, title, words, anywhere",
         QStringLiteral("glory fir"),
         {"Glory Fire Heaven 0", "Glory Fires 0", "The Glory Fire 1", "Anthem 2", "Hallelujah 2",
          "Hallelujah 2", "Burning 3", "Fire of Glory 3", "Quiet 3"}},
        {"words in the other order are no phrase",
         QStringLiteral("fire glory"),
         {"Anthem 3", "Burning 3", "Fire of Glory 3", "Glory Fire Heaven 3", "Glory Fires 3",
          "Hallelujah 3", "Quiet 3", "The Glory Fire 3"}},
        {"one word",
         QStringLiteral("glory"),
         {"Glory Fire Heaven 0", "Glory Fires 0", "Fire of Glory 1", "The Glory Fire 1", "Anthem 2",
          "Burning 2", "Hallelujah 2", "Hallelujah 2", "Quiet 3"}},
        {"quoted phrase and a word read as one phrase",
         QStringLiteral("\"glory fire\" heav"),
         {"Glory Fire Heaven 0"}},
    };
    for (const bool scan : {false, true}) {
        for (const auto &row : rows)
            QTest::addRow("%s %s", scan ? "scan" : "index", row.name)
                << row.text << row.ranked << scan;
    }
}

// These nine songs are saved after the six fixtures, so queries that match nothing in the fixtures
// see only them.
void TestSearch::bestMatchFirst()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ranked);
    QFETCH(bool, scan);
    const struct
    {
        const char *title;
        const char *words;
        const char *notes;
    } songs[] = {
        {"Glory Fires", "embers", ""},
        {"The Glory Fire", "in the title", ""},
        {"Hallelujah", "glory firm foundation", ""},
        {"Glory Fire Heaven", "we sing", ""},
        {"Burning", "fire and glory", ""},
        {"Anthem", "see the glory fire burn", ""},
        {"Fire of Glory", "all of it", ""},
        {"Hallelujah", "sing glory fire", ""},
        {"Quiet", "hush", "glory fire"},
    };
    for (const auto &song : songs)
        QVERIFY(SaveSong(QString::fromLatin1(song.title), {}, rtf(song.words),
                         QString::fromLatin1(song.notes), 0, 0));
    if (scan)
        dropIndex(mainConnectionName());
    // One full read, used as the reference order for the paged reads below.
    const auto rows = searchSongRows(0, QStringLiteral("-"), text, 0, -1);
    QVERIFY(rows);
    QStringList listed;
    for (const SongRow &row : *rows)
        listed.append(row.text + u' ' + QString::number(row.rank));
    QCOMPARE(listed, ranked);
    // Read a row at a time, the pages give the same order.
    QStringList paged;
    // Reading one row per call, at each offset, only reproduces the full order if ties are broken
    // the same way on every call. That includes the two songs titled Hallelujah.
    for (int offset = 0; offset < ranked.size(); ++offset) {
        const auto page = searchSongRows(0, QStringLiteral("-"), text, offset, 1);
        QVERIFY(page);
        paged += titlesOf(*page);
    }
    // Titles only are compared here; the ranks were checked above.
    QCOMPARE(paged, titlesOf(*rows));
    // Same-titled songs keep their order: the first saved first.
    if (ranked.contains(QStringLiteral("Hallelujah 2")))
        QVERIFY(rows->at(ranked.indexOf(QStringLiteral("Hallelujah 2"))).tag <
                rows->at(ranked.lastIndexOf(QStringLiteral("Hallelujah 2"))).tag);
}

// The count beside the list is the number of songs the list holds, filters and songs found by
// their number included.
void TestSearch::countsWhatIsListed()
{
    // The id that AddStyle gave HYMN in init.
    const int hymn = 1;
    // The words hold "245" as text while the next song holds it as a CCLI number. So a search for
    // "245" lists one song by its words and one by its number.
    QVERIFY(SaveSong(QStringLiteral("Grace Alone"), {}, rtf("only 245"), {}, hymn, 0));
    SongDetailValues details;
    details.ccliNumber = QStringLiteral("245");
    Song numbered;
    numbered.SongTitle = QStringLiteral("Numbered");
    numbered.Words = rtf("no number here");
    QVERIFY(SaveSongWithDetails(numbered, details, AnyRevision, nullptr, nullptr));
    const struct
    {
        int styleId;
        QString prefix;
        QString text;
    } searches[] = {
        {0, QStringLiteral("-"), QStringLiteral("grace")},
        {hymn, QStringLiteral("-"), QStringLiteral("grace")},
        {0, QStringLiteral("d"), QStringLiteral("grace")},
        {0, QStringLiteral("-"), QStringLiteral("245")},
        {0, QStringLiteral("-"), QStringLiteral("nothing")},
        {0, QStringLiteral("-"), QStringLiteral("\"*\"")},
    };
    // The index is dropped only after the first pass, so each search is checked on the index and
    // then on the scan.
    for (const bool scan : {false, true}) {
        if (scan)
            dropIndex(mainConnectionName());
        for (const auto &search : searches) {
            const auto rows = searchSongRows(search.styleId, search.prefix, search.text, 0, -1);
            const auto byNumber = numberedSongRows(search.styleId, search.prefix, search.text);
            QVERIFY(rows && byNumber);
            // Songs are collected by tag as a set, so a song listed both by its text and by its
            // number counts once.
            QSet<int> listed;
            for (const SongRow &row : *rows + *byNumber)
                listed.insert(row.tag);
            QCOMPARE(searchSongCount(search.styleId, search.prefix, search.text),
                     int(listed.size()));
        }
    }
    // After the scan pass, "245" still counts the two songs, one by words and one by number.
    QCOMPARE(searchSongCount(0, QStringLiteral("-"), QStringLiteral("245")), 2);
}

void TestSearch::firstLineTellsSongsApart()
{
    // Twenty five-character words: longer than the first-line limit, so the line must be cut.
    const QString longLine = QStringLiteral("word ").repeated(20);
    QVERIFY(SaveSong(QStringLiteral("Blank Start"), {},
                     rtf("\\par  \\par -- \\par   Lift   high\\par second"), {}, 0, 0));
    QVERIFY(SaveSong(QStringLiteral("Long"), {}, rtf(longLine.toLatin1().constData()), {}, 0, 0));
    QVERIFY(SaveSong(QStringLiteral("Empty"), {}, {}, {}, 0, 0));
    // The three songs saved here take ids 7, 8 and 9.
    const int blank = library().size() + 1;
    for (const bool scan : {false, true}) {
        if (scan)
            dropIndex(mainConnectionName());
        // Empty lines and a line of dashes are skipped, and runs of spaces collapse, so "   Lift
        // high" gives "Lift high".
        QCOMPARE(songFirstLine(blank), QStringLiteral("Lift high"));
        QCOMPARE(songFirstLine(blank + 1), longLine.left(FirstLineLimit) + QChar(0x2026));
        // An empty song and an id with no song (9999 below) both give an empty line rather than a
        // failure.
        QCOMPARE(songFirstLine(blank + 2), QString());
        QCOMPARE(songFirstLine(9999), QString());
    }
}

void TestSearch::filtersAndPages()
{
    // HYMN's id, as in countsWhatIsListed.
    const int hymn = 1;
    QVERIFY(SaveSong(QStringLiteral("Grace Alone"), {}, rtf("only"), {}, hymn, 0));
    const QString grace = QStringLiteral("grace");
    for (const bool scan : {false, true}) {
        if (scan)
            dropIndex(mainConnectionName());
        auto rows = searchSongRows(hymn, QStringLiteral("-"), grace, 0, -1);
        QVERIFY(rows);
        QCOMPARE(titlesOf(*rows), QStringList{QStringLiteral("Grace Alone")});
        rows = searchSongRows(0, QStringLiteral("d"), grace, 0, -1);
        QVERIFY(rows);
        QCOMPARE(titlesOf(*rows), QStringList{QStringLiteral("Don't Give Up")});
        // Pages put together give the whole result.
        QStringList paged;
        // Offsets 0, 2 and 4 with pages of two rows. The five grace songs fill two full pages and
        // one page of a single row.
        for (int offset = 0; offset < 6; offset += 2) {
            rows = searchSongRows(0, QStringLiteral("-"), grace, offset, 2);
            QVERIFY(rows);
            paged += titlesOf(*rows);
        }
        QCOMPARE(paged, searchTitles(grace));
        QCOMPARE(paged.size(), 5);
    }
}

// With many hits the index search walks the titles instead of reading the hits by id, and past a
// few thousand it no longer holds their ids: every way gives the scan's order, page by page.
void TestSearch::manyHitsAgreeWithScan()
{
    // Enough songs to push the index search past the point where it holds the hits' ids, per the
    // comment above.
    constexpr int songs = 3100;
    QList<QList<Song>> groups;
    for (int i = 0; i < songs; ++i) {
        Song song;
        // Titles start with letters A to Z in turn, so title order differs from insertion order.
        // For example, i = 27 gives "B Verse 27", which sorts before "C Verse 2".
        song.SongTitle = QStringLiteral("%1 Verse %2").arg(QChar(u'A' + i % 26)).arg(i);
        // Songs with i % 3 == 0 hold "plenty" and notes but no "grace". All other songs hold both
        // words in their words.
        song.Words = rtf(i % 3 ? "plenty of grace" : "plenty");
        song.Notes = i % 3 ? QString() : QStringLiteral("plenty noted");
        groups.append({song});
    }
    // Each group is expected to give back an empty string, one per group.
    QCOMPARE(AddSongGroups(groups), QStringList(groups.size()));
    // Reads a search 100 rows at a time until an empty page. A failed page turns the whole result
    // into "<failed>".
    const auto pages = [](const QString &text) {
        QStringList titles;
        for (int offset = 0;; offset += 100) {
            const auto rows = searchSongRows(0, QStringLiteral("-"), text, offset, 100);
            if (!rows)
                return QStringList{QStringLiteral("<failed>")};
            if (rows->isEmpty())
                return titles;
            titles += titlesOf(*rows);
        }
    };
    // A word in every title, in the words of most songs, in the words or notes of all.
    const QStringList verses = pages(QStringLiteral("verse"));
    const QStringList many = pages(QStringLiteral("plenty"));
    const QStringList graces = pages(QStringLiteral("grace"));
    QCOMPARE(verses.size(), songs);
    QCOMPARE(many.size(), songs);
    // Of i = 0 to 3099, (3100 + 2) / 3 = 1034 are multiples of three and lack "grace". The other
    // 2066 have it, and so do the four fixture songs, giving 2070.
    QCOMPARE(graces.size(), songs - (songs + 2) / 3 + 4);
    // With the index gone, the same paged reads must match the index results title for title.
    dropIndex(mainConnectionName());
    QCOMPARE(verses, pages(QStringLiteral("verse")));
    QCOMPARE(many, pages(QStringLiteral("plenty")));
    QCOMPARE(graces, pages(QStringLiteral("grace")));
}

void TestSearch::indexFollowsEveryWrite()
{
    QVERIFY(SaveSong(QStringLiteral("New Song"), {}, rtf("zebra crossing"), {}, 0, 0));
    QCOMPARE(searchTitles(QStringLiteral("zebra")), QStringList{QStringLiteral("New Song")});
    // The song just saved, id 7, since the fixtures hold ids 1 to 6.
    const int id = library().size() + 1;
    // Editing id 7 replaces its index row. The old word "zebra" must vanish, and the new title,
    // words and notes become findable together.
    QVERIFY(SaveSong(QStringLiteral("Renamed"), {}, rtf("yak"), QStringLiteral("quiet"), 0, id));
    QCOMPARE(searchTitles(QStringLiteral("zebra")), QStringList());
    QCOMPARE(searchTitles(QStringLiteral("yak quiet renamed")),
             QStringList{QStringLiteral("Renamed")});
    // After the delete, id 7 no longer exists, so the edit of id 7 below fails.
    QVERIFY(DeleteSong(id));
    QCOMPARE(searchTitles(QStringLiteral("yak")), QStringList());
    // A failed edit leaves the index as the songs are.
    QVERIFY(!SaveSong(QStringLiteral("Ghost"), {}, rtf("ghost"), {}, 0, id));
    QCOMPARE(searchTitles(QStringLiteral("ghost")), QStringList());
    // Checks that the failed edit left no stray index row and that every surviving row still
    // matches its song.
    verifyIndexMatchesSongs(mainConnectionName());
}

void TestSearch::importAndExportAreIndexed()
{
    // Creates a second database file beside the test's own and returns its path.
    const QString other = m_db->makeAnother(QStringLiteral("other.mdb"));
    QVERIFY(OpenDatabase(other));
    QVERIFY(SaveSong(QStringLiteral("Imported"), {}, rtf("walrus"), {}, 0, 0));
    // Reopens the test's own file as the main database, so the import below copies from the other
    // file into it.
    QVERIFY(m_db->open());
    int imported = 0;
    // The message callback ignores its text and the progress callback always asks to go on.
    QCOMPARE(ImportSongs(
                 other, [](const QString &) {}, [](qint64, qint64) { return true; }, &imported),
             StepResult::Done);
    QCOMPARE(imported, 1);
    QCOMPARE(searchTitles(QStringLiteral("walrus")), QStringList{QStringLiteral("Imported")});
    verifyIndexMatchesSongs(mainConnectionName());

    const QString exported = m_db->folder() + QStringLiteral("/exported.mdb");
    int count = 0;
    // Exports ids 1 and 3, Amazing Grace and Holy Night. The new file must carry an index that
    // matches its songs.
    QVERIFY(ExportToNewDatabase({1, 3}, exported, &count));
    QVERIFY(OpenTransferDatabase(exported));
    verifyIndexMatchesSongs(transferConnectionName());
    CloseTransferDatabase();
    // Holy Night is the only exported song with "night", so finding it alone shows the exported
    // index holds just the exported songs.
    QVERIFY(OpenDatabase(exported));
    QCOMPARE(searchTitles(QStringLiteral("night")), QStringList{QStringLiteral("Holy Night")});
}

void TestSearch::missingIndexIsBuiltOnOpen()
{
    dropIndex(mainConnectionName());
    const QString path = m_db->path();
    // A cancelled build leaves the file without the index; the search still works.
    setIndexProgress([](qint64, qint64) { return false; });
    // The progress callback returns false, which cancels the index build on open. The open still
    // succeeds and searches fall back to scanning.
    QVERIFY(OpenDatabase(path));
    QVERIFY(!hasSearchIndex());
    QCOMPARE(searchTitles(QStringLiteral("brightly")), QStringList{QStringLiteral("Holy Night")});

    // Start at -1 so the test can tell whether the callback ran at all.
    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    setIndexProgress([&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
        return true;
    });
    QVERIFY(OpenDatabase(path));
    QVERIFY(hasSearchIndex());
    // The build reports one step per song, and its last report has done equal to total.
    QCOMPARE(lastTotal, qint64(library().size()));
    QCOMPARE(lastDone, lastTotal);
    verifyIndexMatchesSongs(mainConnectionName());
    QCOMPARE(searchTitles(QStringLiteral("brightly")), QStringList{QStringLiteral("Holy Night")});
}

void TestSearch::chordLinesAreKeptApart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("chords");
    QTest::addRow("chord line over words") << chorded("\\cf2 G       D\\cf1\\par Sweetest name")
                                           << u"Sweetest name"_s << u"0\tG       D\n"_s;
    // Yellow (\cf3) counts as a chord colour just as red does.
    QTest::addRow("chords of an earlier colour")
        << chorded("Lift\\par\\cf3 Am7  Dsus4\\cf1\\par high") << u"Lift\nhigh"_s
        << u"1\tAm7  Dsus4\n"_s;
    QTest::addRow("label and bar marks in the chord colour")
        << chorded("\\cf2 Chorus\\par | G | C | x2\\cf0\\par words") << u"words"_s
        << u"0\tChorus\n1\t| G | C | x2\n"_s;
    // A line with red chords and only a black "|" between them is still a chord line.
    QTest::addRow("black bar marks among chords")
        << chorded("\\cf2 G\\cf1  | \\cf2 C\\plain\\par words") << u"words"_s << u"0\tG | C\n"_s;
    // A line mixing a red chord with black words stays in the words, and no chord entry is made.
    QTest::addRow("a chord inline with words stays")
        << chorded("\\cf2 Am\\cf1  I know\\par Amazing") << u"Am I know\nAmazing"_s << QString();
    QTest::addRow("chords in the right pane")
        << chorded("Left") + QChar(0x00AC) + chorded("\\cf2 E\\cf1\\par right") << u"Left\nright"_s
        << u"1\tE\n"_s;
    QTest::addRow("red words that are no chords and no whole line")
        << chorded("Sing \\cf2 Bridge\\cf1  now") << u"Sing Bridge now"_s << QString();
    // Every line is a chord line, so the words are empty and the chords hold it all.
    QTest::addRow("nothing but chords") << chorded("\\cf2 C  G") << QString() << u"0\tC  G\n"_s;
}

// Chord lines, and lines wholly in the chord colour, are no words of the song; put back in their
// places they give the whole text again.
void TestSearch::chordLinesAreKeptApart()
{
    QFETCH(QString, stored);
    QFETCH(QString, words);
    QFETCH(QString, chords);
    const SearchWords split = songSearchWords(stored);
    QCOMPARE(split.words, words);
    QCOMPARE(split.chords, chords);
    // Putting the chord lines back must give exactly the plain text of the stored RTF, with
    // nothing lost or reordered.
    QCOMPARE(withChordLines(split.words, split.chords), songPlainWords(stored));
}

void TestSearch::chordsAreNotSearched()
{
    QVERIFY(SaveSong(u"Chorded"_s, {},
                     chorded("\\cf2 Dsus4   Em7\\cf1\\par Sweetest name\\par"
                             "\\cf2 Chorus\\cf1\\par Holds me"),
                     {}, 0, 0));
    // The Chorded song's id, after the six fixtures.
    const int id = library().size() + 1;
    verifyIndexMatchesSongs(mainConnectionName());
    for (const bool scan : {false, true}) {
        if (scan)
            dropIndex(mainConnectionName());
        QCOMPARE(searchTitles(u"dsus4"_s), QStringList());
        QCOMPARE(searchTitles(u"chorus"_s), QStringList());
        QCOMPARE(searchTitles(u"sweetest"_s), QStringList{u"Chorded"_s});
        const std::optional<QList<SongRow>> rows = searchSongRows(0, u"-"_s, u"holds"_s, 0, -1);
        QVERIFY(rows && rows->size() == 1);
        // The snippet for "holds" is taken from the words only, so the red "Chorus" label must not
        // appear in it.
        QVERIFY2(!rows->first().found.contains(u"Chorus"_s), qPrintable(rows->first().found));
        // The first line skips the chord line above it.
        QCOMPARE(songFirstLine(id), u"Sweetest name"_s);
    }
}

// An index made before chord lines were kept apart holds chords as words: it is made again.
void TestSearch::indexWithChordsIsRebuiltOnOpen()
{
    QVERIFY(SaveSong(u"Chorded"_s, {}, chorded("\\cf2 Dsus4\\cf1\\par Sweetest name"), {}, 0, 0));
    QSqlQuery old(QSqlDatabase::database(mainConnectionName()));
    // On a server the old shape is made by dropping the Chords column. On a file the FTS5 table is
    // recreated without the column, with "Dsus4" stored as words in each row.
    if (TempDatabase::onServer()) {
        QVERIFY(old.exec(u"ALTER TABLE SongSearch DROP COLUMN Chords"_s));
    } else {
        dropIndex(mainConnectionName());
        QVERIFY(old.exec(u"CREATE VIRTUAL TABLE SongSearch USING fts5(SongTitle, Words, Notes)"_s));
        QVERIFY(old.exec(u"INSERT INTO SongSearch (rowid, SongTitle, Words, Notes)"
                         " SELECT SongID, SongTitle, 'Dsus4', Notes FROM Songs"_s));
    }
    // An index without a Chords column is not accepted as the search index.
    QVERIFY(!hasSearchIndex());
    // Reopening rebuilds the index in the current shape, so chords no longer count as words.
    QVERIFY(OpenDatabase(m_db->path()));
    QVERIFY(hasSearchIndex());
    verifyIndexMatchesSongs(mainConnectionName());
    QCOMPARE(searchTitles(u"dsus4"_s), QStringList());
    QCOMPARE(searchTitles(u"sweetest"_s), QStringList{u"Chorded"_s});
}

void TestSearch::readOnlyWithoutIndexIsScanned()
{
    if (TempDatabase::onServer())
        QSKIP("A file's permissions only.");
    dropIndex(mainConnectionName());
    const QStringList expected = {QStringLiteral("Amazing Grace"), QStringLiteral("Don't Give Up"),
                                  QStringLiteral("\u00c9glise de Dieu"),
                                  QStringLiteral("Morning Song")};
    // Makes the file unwritable for the rest of this scope, so opening cannot build the missing
    // index.
    ReadOnlyPlace readOnly(m_db->path());
    // When nothing here can stop this user from writing, the test is skipped rather than passed.
    if (!readOnly.holds())
        QSKIP("Neither permissions nor a read-only bind mount stop this user from writing.");
    QVERIFY(OpenDatabase(m_db->path()));
    QVERIFY(!hasSearchIndex());
    // The scan must give the same titles, in the same order, as the indexed "grace" query in
    // queries_data.
    QCOMPARE(searchTitles(QStringLiteral("grace")), expected);
}

void TestSearch::plainTextAgreesWithReader_data()
{
    QTest::addColumn<QString>("stored");
    // Builds rows through the program's own RTF writer, so the plain text of real saved documents
    // is covered too.
    const auto written = [](const QString &text) {
        QTextDocument doc;
        doc.setPlainText(text);
        return QString::fromLatin1(writeRtf(&doc));
    };
    QTest::addRow("written, accents and symbols")
        << written(QStringLiteral("\u00c9glise \u2014 gr\u00e2ce\n{braces} \\ back\tslash"));
    QTest::addRow("written, beyond the BMP") << written(QStringLiteral("note \U0001D11E clef"));
    QTest::addRow("code page escapes") << rtf("na\\'efve \\'80uro \\'93quoted\\'94");
    QTest::addRow("unicode with fallback") << rtf("\\uc2 x\\u8212??y \\u-3913?z");
    QTest::addRow("destinations") << rtf(
        "{\\*\\generator W;}{\\info{\\title T}}a{\\*\\bkmkstart b}b\\par c{\\pict 0a0b}d");
    QTest::addRow("hidden and plain") << rtf("one {\\v two}\\v three\\plain  four");
    QTest::addRow("breaks and symbols") << rtf("a\\line b\\tab c\\~d\\_e\\-f\\row g\\cell h");
    QTest::addRow("binary data") << rtf("x\\bin3 abc y");
    QTest::addRow("not RTF") << QStringLiteral("plain words, as typed");
}

// The plain text extracted for search must split into the same tokens as the text the Qt rich-text
// reader gets from readRtf.
void TestSearch::plainTextAgreesWithReader()
{
    QFETCH(QString, stored);
    QTextDocument doc;
    readRtf(stored, &doc);
    const auto texts = [](const QList<SearchToken> &tokens) {
        QStringList result;
        for (const SearchToken &token : tokens)
            result.append(token.text);
        return result;
    };
    // Only token texts are compared, so differences in spacing or line breaks between the two
    // texts do not matter.
    QCOMPARE(texts(searchTokens(rtfPlainText(stored))), texts(searchTokens(doc.toPlainText())));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
