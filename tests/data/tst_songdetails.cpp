// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongDatabase.h"
#include "TempDatabase.h"

#include <QSqlQuery>
#include <QTest>

namespace {

SongDetailValues hymnDetails()
{
    SongDetailValues details;
    // Authors are paired with a role, and one role is left empty, so saving and reading back has
    // to keep empty parts as they are.
    details.authors = {{"Reginald Heber", "words"}, {"John Bacchus Dykes", "music"}};
    details.copyright = "Public domain";
    details.ccliNumber = "1156";
    // A songbook entry with an empty number is kept as well. The "160" here is what foundByNumber
    // looks up.
    details.songbooks = {{"Hymns Ancient & Modern", "160"}, {"Mission Praise", ""}};
    details.tempo = 92;
    details.timeSignature = "3/4";
    details.year = 1826;
    return details;
}

// The definitions of the song library's own tables, as the file holds them.
QStringList songTableDefinitions()
{
    QStringList definitions;
    // Reads through the main connection, so it only works while a TempDatabase is open.
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    // Ordering by name makes the result directly comparable with the list that
    // libraryTablesStayAsTheyWere builds the same way.
    query.exec("SELECT sql FROM sqlite_master WHERE name IN ('Songs', 'SongStyles', 'SongLists',"
               " 'SongListItems') ORDER BY name");
    while (query.next())
        definitions.append(query.value(0).toString());
    return definitions;
}

} // namespace

class TestSongDetails : public QObject
{
    Q_OBJECT
private slots:
    void keptWithTheSong();
    void foundByNumber();
    void libraryTablesStayAsTheyWere();
    void linesShownAndPrinted_data();
    void linesShownAndPrinted();
};

void TestSongDetails::keptWithTheSong()
{
    TempDatabase db;
    QVERIFY(db.open());
    // SongID 0 makes SaveSongWithDetails insert a new song and write the new id through the last
    // argument.
    Song song{0, "HOLY", "D", "{\\rtf1 Holy}", "", 0, 0};
    int id = 0;
    QVERIFY2(SaveSongWithDetails(song, hymnDetails(), AnyRevision, nullptr, &id),
             qPrintable(LastErrorText()));
    QVERIFY(id > 0);
    QCOMPARE(*songDetails(id), hymnDetails());

    // Saved again with fewer, none of the earlier ones is left over.
    SongDetailValues fewer;
    fewer.authors = {{"Someone", ""}};
    // With the id set, the second save updates the same song instead of adding one, so its old
    // details must be replaced rather than merged.
    song.SongID = id;
    QVERIFY(SaveSongWithDetails(song, fewer, AnyRevision, nullptr, nullptr));
    QCOMPARE(*songDetails(id), fewer);

    // Added in groups, as an import adds them.
    QCOMPARE(AddSongGroups({{song, song}}, {}, {}, {{hymnDetails(), {}}}), QStringList({""}));
    const QList<SongRow> rows = *songRows(0, "");
    // The one song saved earlier plus the two from the group.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(*songDetails(rows.at(1).tag), hymnDetails());
    QVERIFY(songDetails(rows.at(2).tag)->isEmpty());

    // A song deleted takes its details along.
    QVERIFY(DeleteSong(rows.at(1).tag));
    // A song is added after the delete so the check below does not just read an empty table; the
    // deleted id must come back with no details.
    QCOMPARE(AddSongGroups({{song}}), QStringList({""}));
    QVERIFY(songDetails(rows.at(1).tag)->isEmpty());
}

void TestSongDetails::foundByNumber()
{
    TempDatabase db;
    QVERIFY(db.open());
    int hymn = 0;
    // This hymn carries CCLI number 1156 and songbook number 160. The next song carries 1156 only
    // as a songbook number, so "1156" matches both songs by different fields.
    QVERIFY(SaveSongWithDetails({0, "HOLY", "D", "", "", 0, 0}, hymnDetails(), AnyRevision, nullptr,
                                &hymn));
    SongDetailValues other;
    other.songbooks = {{"Songs of Fellowship", "1156"}};
    int song = 0;
    QVERIFY(
        SaveSongWithDetails({0, "OTHER", "C", "", "", 0, 0}, other, AnyRevision, nullptr, &song));
    QCOMPARE(songsNumbered("160"), QList<int>({hymn}));
    // Surrounding spaces and a leading '#' are dropped before matching.
    QCOMPARE(songsNumbered(" #160 "), QList<int>({hymn}));
    QList<int> both = songsNumbered("1156");
    // The order of the matches is not fixed by the call, so the result is sorted before comparing.
    std::sort(both.begin(), both.end());
    QCOMPARE(both, QList<int>({hymn, song}));
    // Only whole numbers match: "16" is a prefix of 160, "160a" adds a letter, and a title is not
    // a number.
    for (const char *none : {"", "#", "16", "160a", "Holy"})
        QVERIFY2(songsNumbered(none).isEmpty(), none);

    // As the list shows them: where the number was found, within the list's filters.
    const QList<SongRow> rows = *numberedSongRows(0, "-", "1156");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).text, "HOLY");
    // The found text names the field that matched: "CCLI" plus the number, or the songbook's name
    // plus '#' and the number.
    QCOMPARE(rows.at(0).found, "CCLI 1156");
    QCOMPARE(rows.at(1).found, "Songs of Fellowship #1156");
    QCOMPARE(numberedSongRows(0, "O", "#1156")->size(), 1);
    QVERIFY(numberedSongRows(0, "-", "love")->isEmpty());
}

// The details live in tables of their own: the library's own tables are as an earlier release
// made them, so it still opens there.
void TestSongDetails::libraryTablesStayAsTheyWere()
{
    // sqlite_master exists only in a SQLite file.
    if (TempDatabase::onServer())
        QSKIP("A file's definitions only.");
    TempDatabase db;
    // The definitions are read through the transfer connection before the library is opened and
    // anything is saved.
    QVERIFY(OpenTransferDatabase(db.path()));
    QStringList before;
    {
        QSqlQuery query(QSqlDatabase::database(transferConnectionName()));
        query.exec("SELECT sql FROM sqlite_master WHERE name IN ('Songs', 'SongStyles',"
                   " 'SongLists', 'SongListItems') ORDER BY name");
        while (query.next())
            before.append(query.value(0).toString());
    }
    // The query above is out of scope before the close, so the connection is no longer in use.
    CloseTransferDatabase();
    QCOMPARE(before.size(), 4);
    QVERIFY(db.open());
    QVERIFY(SaveSongWithDetails({0, "HOLY", "D", "", "", 0, 0}, hymnDetails(), AnyRevision, nullptr,
                                nullptr));
    // Saving details must leave all four definitions identical.
    QCOMPARE(songTableDefinitions(), before);
}

void TestSongDetails::linesShownAndPrinted_data()
{
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<QString>("ccli");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("tempoAndTime");
    QTest::newRow("none") << ""
                          << "" << 0 << ""
                          << ""
                          << "";
    QTest::newRow("all") << "1998 Thankyou Music"
                         << "22025" << 120 << "4/4"
                         << "\u00A9 1998 Thankyou Music, CCLI Song # 22025"
                         << "120 BPM, 4/4";
    // A notice that brings its own sign gets no second one.
    QTest::newRow("own sign") << "\u00A9 2001 Vineyard"
                              << "" << 0 << "6/8"
                              << "\u00A9 2001 Vineyard"
                              << "6/8";
    // The double space collapses to one. A time of only a space counts as absent, so only "72 BPM"
    // remains.
    QTest::newRow("spelt out") << "Copyright 1990  Hope"
                               << "" << 72 << " "
                               << "Copyright 1990 Hope"
                               << "72 BPM";
    // "(c)" counts as the notice's own sign, like ©.
    QTest::newRow("(c)") << "(c) 1985 Mercy"
                         << "" << 0 << ""
                         << "(c) 1985 Mercy"
                         << "";
    QTest::newRow("number alone") << ""
                                  << "1156" << 0 << ""
                                  << "CCLI Song # 1156"
                                  << "";
}

void TestSongDetails::linesShownAndPrinted()
{
    QFETCH(QString, copyright);
    QFETCH(QString, ccli);
    QFETCH(int, tempo);
    QFETCH(QString, time);
    SongDetailValues details;
    details.copyright = copyright;
    details.ccliNumber = ccli;
    details.tempo = tempo;
    details.timeSignature = time;
    // QTEST compares the result with the value in the named data column.
    QTEST(copyrightLine(details), "notice");
    QTEST(tempoAndTimeText(details), "tempoAndTime");
}

QTEST_MAIN(TestSongDetails)
#include "tst_songdetails.moc"
