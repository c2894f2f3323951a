#include "SongDatabase.h"
#include "TempDatabase.h"

#include <QSqlQuery>
#include <QTest>

namespace {

SongDetailValues hymnDetails()
{
    SongDetailValues details;
    details.authors = {{"Reginald Heber", "words"}, {"John Bacchus Dykes", "music"}};
    details.copyright = "Public domain";
    details.ccliNumber = "1156";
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
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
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
};

void TestSongDetails::keptWithTheSong()
{
    TempDatabase db;
    QVERIFY(db.open());
    Song song{0, "HOLY", "D", "{\\rtf1 Holy}", "", 0, 0};
    int id = 0;
    QVERIFY2(SaveSongWithDetails(song, hymnDetails(), AnyRevision, nullptr, &id),
             qPrintable(LastErrorText()));
    QVERIFY(id > 0);
    QCOMPARE(*songDetails(id), hymnDetails());

    // Saved again with fewer, none of the earlier ones is left over.
    SongDetailValues fewer;
    fewer.authors = {{"Someone", ""}};
    song.SongID = id;
    QVERIFY(SaveSongWithDetails(song, fewer, AnyRevision, nullptr, nullptr));
    QCOMPARE(*songDetails(id), fewer);

    // Added in groups, as an import adds them.
    QCOMPARE(AddSongGroups({{song, song}}, {}, {}, {{hymnDetails(), {}}}), QStringList({""}));
    const QList<SongRow> rows = *songRows(0, "");
    QCOMPARE(rows.size(), 3);
    QCOMPARE(*songDetails(rows.at(1).tag), hymnDetails());
    QVERIFY(songDetails(rows.at(2).tag)->isEmpty());

    // A song deleted takes its details along.
    QVERIFY(DeleteSong(rows.at(1).tag));
    QCOMPARE(AddSongGroups({{song}}), QStringList({""}));
    QVERIFY(songDetails(rows.at(1).tag)->isEmpty());
}

void TestSongDetails::foundByNumber()
{
    TempDatabase db;
    QVERIFY(db.open());
    int hymn = 0;
    QVERIFY(SaveSongWithDetails({0, "HOLY", "D", "", "", 0, 0}, hymnDetails(), AnyRevision, nullptr,
                                &hymn));
    SongDetailValues other;
    other.songbooks = {{"Songs of Fellowship", "1156"}};
    int song = 0;
    QVERIFY(
        SaveSongWithDetails({0, "OTHER", "C", "", "", 0, 0}, other, AnyRevision, nullptr, &song));
    QCOMPARE(songsNumbered("160"), QList<int>({hymn}));
    QCOMPARE(songsNumbered(" #160 "), QList<int>({hymn}));
    QList<int> both = songsNumbered("1156");
    std::sort(both.begin(), both.end());
    QCOMPARE(both, QList<int>({hymn, song}));
    for (const char *none : {"", "#", "16", "160a", "Holy"})
        QVERIFY2(songsNumbered(none).isEmpty(), none);

    // As the list shows them: where the number was found, within the list's filters.
    const QList<SongRow> rows = *numberedSongRows(0, "-", "1156");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).text, "HOLY");
    QCOMPARE(rows.at(0).found, "CCLI 1156");
    QCOMPARE(rows.at(1).found, "Songs of Fellowship #1156");
    QCOMPARE(numberedSongRows(0, "O", "#1156")->size(), 1);
    QVERIFY(numberedSongRows(0, "-", "love")->isEmpty());
}

// The details live in tables of their own: the library's own tables are as an earlier release
// made them, so it still opens there.
void TestSongDetails::libraryTablesStayAsTheyWere()
{
    if (TempDatabase::onServer())
        QSKIP("A file's definitions only.");
    TempDatabase db;
    QVERIFY(OpenTransferDatabase(db.path()));
    QStringList before;
    {
        QSqlQuery query(QSqlDatabase::database(transferConnectionName()));
        query.exec("SELECT sql FROM sqlite_master WHERE name IN ('Songs', 'SongStyles',"
                   " 'SongLists', 'SongListItems') ORDER BY name");
        while (query.next())
            before.append(query.value(0).toString());
    }
    CloseTransferDatabase();
    QCOMPARE(before.size(), 4);
    QVERIFY(db.open());
    QVERIFY(SaveSongWithDetails({0, "HOLY", "D", "", "", 0, 0}, hymnDetails(), AnyRevision, nullptr,
                                nullptr));
    QCOMPARE(songTableDefinitions(), before);
}

QTEST_MAIN(TestSongDetails)
#include "tst_songdetails.moc"
