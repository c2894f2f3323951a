// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"
#include "ReadOnlyPlace.h"
#include "ServerAddress.h"
#include "SongDatabase.h"
#include "SongUsage.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

// Opens path under the connection name "peek" and lists its tables by name. SQLite's own tables
// are left out, as are tables whose names start with "SongSearch" plus at least one more
// character, because '_' in LIKE matches any character. A file that does not open gives an empty
// list.
QStringList tablesOf(const QString &path)
{
    QStringList tables;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite%' AND name NOT LIKE 'SongSearch_%' ORDER BY name"),
                db);
            while (query.next())
                tables.append(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return tables;
}

// Runs statements on a file through a connection of its own, as a second program would.
bool runElsewhere(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        // If open fails, ok is already false, and the && below then runs no statement.
        ok = db.open();
        QSqlQuery query(db);
        // Statements run one by one in autocommit, and the first failure stops the rest.
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return ok;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Success needs every byte written, not just the file opened.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The files beside a database that hold part of it between writes.
QStringList journalsBeside(const QString &path)
{
    QStringList found;
    // "-wal" and "-shm" are SQLite's write-ahead log files, and "-journal" is its rollback
    // journal.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        if (QFile::exists(path + QLatin1String(suffix)))
            found.append(QLatin1String(suffix));
    }
    return found;
}

// A copy at copyPath of a database left by a program of the earlier, WAL-keeping version that
// ended without closing it: count songs are in its -wal only, none yet in the file itself.
bool copyWithSongsInWal(const QString &path, const QString &copyPath, int count)
{
    // Switching to WAL mode with automatic checkpoints off keeps every committed insert in the
    // -wal file only. The three files are copied while the connection is still open, as a crash
    // would leave them. Any failed step, including a copy onto an existing file, gives false.
    bool ok = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        ok = db.open() && query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
             query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")) && db.transaction();
        for (int i = 0; ok && i < count; ++i)
            ok = query.exec(
                QStringLiteral("INSERT INTO Songs (SongTitle) VALUES ('OLD %1')").arg(i));
        ok = ok && db.commit();
        // The files as they stand while the program runs, as a crash leaves them.
        for (const char *suffix : {"", "-wal", "-shm"})
            ok = ok && QFile::copy(path + QLatin1String(suffix), copyPath + QLatin1String(suffix));
        // Closing the last connection may checkpoint the log into the file at path. That is why
        // the copies are taken before this point.
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    return ok;
}

int songCount(const QString &connection)
{
    QSqlQuery query(QStringLiteral("SELECT count(*) FROM Songs"),
                    QSqlDatabase::database(connection));
    // The result is -1 when the query fails, for example without a Songs table or an open
    // connection.
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void templateIsWrittenWhenMissingAndKeptOtherwise();
    void openingKeepsNoJournalBesideTheFile();
    void walOfAnEarlierVersionIsCheckpointedOnOpen();
    void staleJournalsAreRemovedBeforeAFileIsReplaced();
    void openFailures_data();
    void openFailures();
    void failedOpenReleasesThePreviousDatabase();
    void pathWithUrlCharactersOpens();
    void anotherProgramSeesWritesWhileOpen();
    void failedWriteSetsTheErrorRecordAndSuccessKeepsIt();
    void readOnlyPlaceReadsButRefusesWrites_data();
    void readOnlyPlaceReadsButRefusesWrites();
    void fileWithoutUsageHistory_data();
    void fileWithoutUsageHistory();
    void operationsWithoutADatabaseFail();
    void transferConnectionOpensAndCloses();
    void databaseMadeElsewhereWorks();
    void serverAddresses_data();
    void serverAddresses();
};

// Runs after each test, so a transfer file opened by one test is not still open in the next.
void TestConnection::cleanup()
{
    CloseTransferDatabase();
}

void TestConnection::templateIsWrittenWhenMissingAndKeptOtherwise()
{
    const QString expected = dataFolder() + QStringLiteral("/blank.dat");
    // Removing the template first makes ensureTemplate write a new one.
    QFile::remove(expected);
    const QString path = ensureTemplate();
    QCOMPARE(path, expected);
    QCOMPARE(tablesOf(path),
             (QStringList{QStringLiteral("SongListItems"), QStringLiteral("SongLists"),
                          QStringLiteral("SongSearch"), QStringLiteral("SongStyles"),
                          QStringLiteral("SongUsage"), QStringLiteral("Songs")}));
    // No file named like the template plus ".part" is left beside it.
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));

    // A template the user changed is not written over.
    QVERIFY(runElsewhere(path, {QStringLiteral("CREATE TABLE Extra (x)")}));
    // The second call returns the same path and keeps the user's table.
    QCOMPARE(ensureTemplate(), expected);
    QVERIFY(tablesOf(path).contains(QStringLiteral("Extra")));
}

void TestConnection::openingKeepsNoJournalBesideTheFile()
{
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(isDatabaseOpen());
    // "delete" mode means SQLite's rollback journal is removed when each transaction ends.
    QSqlQuery query(QStringLiteral("PRAGMA journal_mode"),
                    QSqlDatabase::database(mainConnectionName()));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("delete"));
    query.finish(); // a statement still running would keep the journal until it ends
    QVERIFY(SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, {}, 0, 0));
    QVERIFY(AddSongList(QStringLiteral("L")));
    // Copied while the program runs, the file alone holds every change.
    QCOMPARE(journalsBeside(db.path()), QStringList());
    const QString copy = db.folder() + QStringLiteral("/copy.mdb");
    QVERIFY(QFile::copy(db.path(), copy));
    // The copy was taken from the main file alone, yet it holds the saved song.
    QVERIFY(OpenTransferDatabase(copy));
    QCOMPARE(songCount(transferConnectionName()), 1);
}

void TestConnection::walOfAnEarlierVersionIsCheckpointedOnOpen()
{
    TempDatabase db;
    const QString left = db.folder() + QStringLiteral("/left.mdb");
    // left holds 3 songs only in its -wal file.
    QVERIFY(copyWithSongsInWal(db.path(), left, 3));
    QVERIFY(QFile::exists(left + QStringLiteral("-wal")));

    QVERIFY2(OpenDatabase(left), qPrintable(LastErrorDescription()));
    QCOMPARE(songCount(mainConnectionName()), 3);
    // After opening, neither the -wal nor the -shm file is left beside the file.
    QCOMPARE(journalsBeside(left), QStringList());
    // The songs are in the file itself now: a copy of it alone has them.
    const QString copy = db.folder() + QStringLiteral("/copy.mdb");
    QVERIFY(QFile::copy(left, copy));
    QVERIFY(OpenTransferDatabase(copy));
    QCOMPARE(songCount(transferConnectionName()), 3);
}

void TestConnection::staleJournalsAreRemovedBeforeAFileIsReplaced()
{
    TempDatabase db;
    const QString old = db.folder() + QStringLiteral("/old.mdb");
    const QString unprotected = db.folder() + QStringLiteral("/unprotected.mdb");
    // Both copies hold 50 songs in their -wal files only. old also gets a stale "-journal".
    QVERIFY(copyWithSongsInWal(db.makeAnother(QStringLiteral("a.mdb")), old, 50));
    QVERIFY(copyWithSongsInWal(db.makeAnother(QStringLiteral("b.mdb")), unprotected, 50));
    QVERIFY(writeFile(old + QStringLiteral("-journal"), "stale"));

    // Replaced by an empty database without the journals removed, the old songs come back.
    QVERIFY(QFile::remove(unprotected));
    QVERIFY(QFile::copy(ensureTemplate(), unprotected));
    // The template copied in its place reads back 50 songs, because the earlier -wal is still
    // beside it.
    QVERIFY(OpenTransferDatabase(unprotected));
    QCOMPARE(songCount(transferConnectionName()), 50);
    CloseTransferDatabase();

    // RemoveJournalFiles deletes all three journal kinds, so the template put in place afterwards
    // opens empty.
    QVERIFY(RemoveJournalFiles(old));
    QCOMPARE(journalsBeside(old), QStringList());
    QVERIFY(QFile::remove(old));
    QVERIFY(QFile::copy(ensureTemplate(), old));
    QVERIFY(OpenDatabase(old));
    QCOMPARE(songCount(mainConnectionName()), 0);

    // Nothing to remove is no failure.
    QVERIFY(RemoveJournalFiles(db.folder() + QStringLiteral("/none.mdb")));
}

void TestConnection::openFailures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QStringList>("schema"); // made as SQLite when content is empty
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    // number is the expected LastErrorNumber, and text must appear within LastErrorDescription.
    QTest::newRow("missing file") << "missing.mdb" << QByteArray() << QStringList() << 14
                                  << "does not exist";
    // A 21-byte line repeated 300 times makes 6300 bytes of plain text.
    QTest::newRow("text file") << "notes.mdb" << QByteArray("These are not songs.\n").repeated(300)
                               << QStringList() << 26 << "is a text file, not a song database";
    QByteArray jet(4096, '\0');
    // The length 19 is passed so the zero bytes in the literal are kept rather than ending it. The
    // rest of the 4096 bytes stay zero.
    jet.replace(0, 19, QByteArray("\0\1\0\0Standard Jet DB", 19));
    QTest::newRow("Jet database") << "old.mdb" << jet << QStringList() << 26
                                  << "is a Microsoft Access (Jet) database";
    QTest::newRow("binary file") << "image.mdb" << QByteArray("\x89PNG\r\n\x1a\n").repeated(200)
                                 << QStringList() << 26 << "file is not a database: \"";
    // QByteArray("") is empty but not null, so a zero-byte file is written, unlike the null
    // content of the missing-file row.
    QTest::newRow("empty file") << "empty.mdb" << QByteArray("") << QStringList() << 1
                                << "no table Songs";
    // The schema is made inside the empty file. The description must name every missing column in
    // one sentence.
    QTest::newRow("lacks columns")
        << "columns.mdb" << QByteArray("")
        << QStringList{QStringLiteral("CREATE TABLE Songs (SongID INTEGER PRIMARY KEY, SongTitle,"
                                      " SongKey, SongStyleID)"),
                       QStringLiteral("CREATE TABLE SongStyles (SongStyleID INTEGER PRIMARY KEY,"
                                      " Description)"),
                       QStringLiteral("CREATE TABLE SongLists (SongListID INTEGER PRIMARY KEY)"),
                       QStringLiteral("CREATE TABLE SongListItems (SongListID, SongID)")}
        << 1
        << "it has no column Songs.Words, no column Songs.Notes, no column SongLists.Description.";
    QTest::newRow("lacks SongListItems")
        << "partial.mdb" << QByteArray("")
        << QStringList{QStringLiteral("CREATE TABLE Songs (SongID INTEGER PRIMARY KEY)"),
                       QStringLiteral("CREATE TABLE SongStyles (SongStyleID INTEGER PRIMARY KEY)"),
                       QStringLiteral("CREATE TABLE SongLists (SongListID INTEGER PRIMARY KEY)")}
        << 1 << "no table SongListItems";
}

void TestConnection::openFailures()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, schema);
    QFETCH(int, number);
    QFETCH(QString, text);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    // Null content means no file is made, which the checks below rely on.
    if (!content.isNull())
        QVERIFY(writeFile(path, content));
    if (!schema.isEmpty())
        QVERIFY(runElsewhere(path, schema));
    // For a missing file this is an empty array.
    const QByteArray before = contentOf(path);

    QVERIFY(!OpenDatabase(path));
    QCOMPARE(LastErrorNumber(), number);
    QVERIFY2(LastErrorDescription().contains(text), qPrintable(LastErrorDescription()));
    QVERIFY(!isDatabaseOpen());
    // Nothing is created or changed by a failed open.
    QCOMPARE(QFile::exists(path), !content.isNull());
    QCOMPARE(contentOf(path), before);
    QCOMPARE(journalsBeside(path), QStringList());
}

void TestConnection::failedOpenReleasesThePreviousDatabase()
{
    TempDatabase db;
    QVERIFY(db.open());
    // The missing file fails to open and also closes the database that was open, so the write
    // after it fails.
    QVERIFY(!OpenDatabase(db.folder() + QStringLiteral("/nothing.mdb")));
    QVERIFY(!isDatabaseOpen());
    QVERIFY(!SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, {}, 0, 0));
}

void TestConnection::pathWithUrlCharactersOpens()
{
    // The name holds '#', '?' and '%', which mean something in a URI. Exactly one .mdb file in the
    // folder shows that no file under a cut-off name was made.
    TempDatabase db(QStringLiteral("odd #1 ?50% name.mdb"));
    QVERIFY(db.isValid());
    QVERIFY2(db.open(), qPrintable(LastErrorDescription()));
    QVERIFY(SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, {}, 0, 0));
    QCOMPARE(QDir(db.folder()).entryList({QStringLiteral("*.mdb")}).size(), 1);
}

void TestConnection::anotherProgramSeesWritesWhileOpen()
{
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(SaveSong(QStringLiteral("MINE"), QStringLiteral("C"), {}, {}, 0, 0));
    // The second connection must be able to write while the main one is open. The row it adds
    // becomes song 2, after MINE's 1.
    QVERIFY(
        runElsewhere(db.path(), {QStringLiteral("INSERT INTO Songs (SongTitle) VALUES ('THEIRS')"),
                                 QStringLiteral("SELECT count(*) FROM Songs")}));
    Song song;
    QCOMPARE(FindSong(2, song), 1);
    QCOMPARE(song.SongTitle, QStringLiteral("THEIRS"));
}

void TestConnection::failedWriteSetsTheErrorRecordAndSuccessKeepsIt()
{
    TempDatabase db;
    // The trigger is added through another connection. It makes any insert of a style described
    // "BAD" fail with the message "refused".
    QVERIFY(runElsewhere(db.path(), {refusingTrigger(QStringLiteral("INSERT ON SongStyles"),
                                                     QStringLiteral("NEW.Description = 'BAD'"),
                                                     QStringLiteral("refused"))}));
    QVERIFY(db.open());
    QVERIFY(!AddStyle(QStringLiteral("BAD")));
    const int number = LastErrorNumber();
    QCOMPARE(number, 1811); // SQLITE_CONSTRAINT_TRIGGER
    QCOMPARE(LastErrorDescription(), QStringLiteral("refused"));

    // A later successful write leaves the last error number and text as they were.
    QVERIFY(AddStyle(QStringLiteral("GOOD")));
    QCOMPARE(LastErrorNumber(), number);
    QCOMPARE(LastErrorDescription(), QStringLiteral("refused"));
}

void TestConnection::readOnlyPlaceReadsButRefusesWrites_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("read-only file") << false;
}

void TestConnection::readOnlyPlaceReadsButRefusesWrites()
{
    QFETCH(bool, folder);
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(AddStyle(QStringLiteral("HYMN")));
    QVERIFY(SaveSong(QStringLiteral("KEPT"), QStringLiteral("C"), QStringLiteral("w"), {}, 1, 0));
    QCOMPARE(AddSongList(QStringLiteral("SUNDAY")), 1);
    // Opening an empty path fails and closes the database, releasing the file before it is made
    // read-only.
    QVERIFY(!OpenDatabase(QString()));
    const QByteArray before = contentOf(db.path());
    const QStringList filesBefore = QDir(db.folder()).entryList(QDir::Files);

    ReadOnlyPlace readOnly(folder ? db.folder() : db.path());
    // When ReadOnlyPlace cannot stop this user from writing, the test is skipped rather than
    // failed.
    if (!readOnly.holds())
        QSKIP("Neither permissions nor a read-only bind mount stop this user from writing.");
    QVERIFY2(db.open(), qPrintable(LastErrorDescription()));
    Song song;
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongTitle, QStringLiteral("KEPT"));
    const std::optional<QList<SongRow>> rows = songRows(0, QStringLiteral("-"));
    QVERIFY(rows && !rows->isEmpty());
    QCOMPARE(rows->first().sub2, QStringLiteral("HYMN"));

    // Each write is a lambda, so the loop can reset the error record before each one. SaveSong
    // appears with 0 and with 1 as its sixth argument.
    const QList<std::function<bool()>> writes = {
        [] { return SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, {}, 0, 0); },
        [] { return SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, {}, 0, 1); },
        [] { return DeleteSong(1); },
        [] { return AddStyle(QStringLiteral("NEW")); },
        [] { return AddSongList(QStringLiteral("NEW")); },
        [] { return saveSongListItems(1, {1}); },
    };
    for (const auto &write : writes) {
        // Resetting the record means the checks below see the error this write set, not one left
        // by the write before.
        setErrorRecord(0, {});
        QVERIFY(!write());
        // Masking with 0xFF keeps SQLite's primary result code from an extended code.
        QCOMPARE(LastErrorNumber() & 0xFF, 8); // SQLITE_READONLY
        QVERIFY2(LastErrorDescription().contains(QStringLiteral("is read-only here")),
                 qPrintable(LastErrorDescription()));
    }
    QVERIFY(!OpenDatabase(QString()));
    // After closing, the bytes are unchanged and no journal or other file has appeared in the
    // folder.
    QCOMPARE(contentOf(db.path()), before);
    QCOMPARE(QDir(db.folder()).entryList(QDir::Files), filesBefore);
}

void TestConnection::fileWithoutUsageHistory_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("writable: gets it") << false;
    QTest::newRow("read-only: opens without it") << true;
}

void TestConnection::fileWithoutUsageHistory()
{
    QFETCH(bool, readOnly);
    TempDatabase db;
    QVERIFY(runElsewhere(db.path(), {QStringLiteral("DROP TABLE SongUsage")}));
    QVERIFY(!tablesOf(db.path()).contains(QStringLiteral("SongUsage")));
    // The read-only place is only built in the read-only row, and it lasts until the test returns.
    std::optional<ReadOnlyPlace> place;
    if (readOnly) {
        place.emplace(db.path());
        if (!place->holds())
            QSKIP("Neither permissions nor a read-only bind mount stop this user from writing.");
    }
    QVERIFY2(db.open(), qPrintable(LastErrorDescription()));
    // A writable file gets the SongUsage table on open. A read-only one opens with usage marked
    // read-only, and addSongUsage then fails.
    QCOMPARE(isUsageReadOnly(), readOnly);
    QCOMPARE(tablesOf(db.path()).contains(QStringLiteral("SongUsage")), !readOnly);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QCOMPARE(addSongUsage(1, now, UsageMarking::ByHand), !readOnly);
    // Even without the table, usageCounts still succeeds over this one-second window and gives no
    // counts.
    const std::optional<QList<UsageCount>> counts = usageCounts(now, now.addSecs(1));
    QVERIFY(counts);
    QCOMPARE(counts->size(), readOnly ? 0 : 1);
    QVERIFY(!OpenDatabase(QString()));
}

void TestConnection::operationsWithoutADatabaseFail()
{
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(!OpenDatabase(QString()));
    Song song;
    // FindSong gives -1 with no database open, 0 when the song is absent, and 1 when it is found.
    QCOMPARE(FindSong(1, song), -1);
    QCOMPARE(LastErrorNumber(), -1);
    QVERIFY(!AddSongList(QStringLiteral("X")));
    QVERIFY(!DeleteSongList(1));
    // Each failed call without a database sets this same description.
    QCOMPARE(LastErrorDescription(), QStringLiteral("No song database is open."));
}

void TestConnection::transferConnectionOpensAndCloses()
{
    TempDatabase db;
    const QString other = db.makeAnother(QStringLiteral("other.mdb"));
    QVERIFY(db.open());
    // Opened to be read, it refuses writes; opened to be written, it takes them.
    QVERIFY(OpenTransferDatabase(other));
    const QString insert = QStringLiteral("INSERT INTO Songs (SongTitle) VALUES ('THERE')");
    // An inactive query means the insert did not run on a file opened only for reading.
    QVERIFY(!QSqlQuery(insert, QSqlDatabase::database(transferConnectionName())).isActive());
    QVERIFY(OpenTransferDatabase(other, TransferUse::Write));
    QVERIFY(QSqlQuery(insert, QSqlDatabase::database(transferConnectionName())).isActive());
    CloseTransferDatabase();
    // Closing also removes the named connection from Qt's list of connections.
    QVERIFY(!QSqlDatabase::contains(transferConnectionName()));
    QVERIFY(isDatabaseOpen());
    Song song;
    QCOMPARE(FindSong(1, song), 0); // the main database did not get it

    // A failed transfer open leaves no connection registered under the transfer name.
    QVERIFY(!OpenTransferDatabase(db.folder() + QStringLiteral("/none.mdb")));
    QCOMPARE(LastErrorNumber(), 14);
    QVERIFY(!QSqlDatabase::contains(transferConnectionName()));
}

// The four tables with other column orders and types, no index: every operation names its columns.
void TestConnection::databaseMadeElsewhereWorks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.mdb"));
    // The columns are in another order than the ones the program creates, with Words and Notes
    // before SongTitle.
    QVERIFY(runElsewhere(
        path,
        {QStringLiteral("CREATE TABLE Songs (SongID INTEGER PRIMARY KEY, Words, Notes, "
                        "SongStyleID, SongKey, SongTitle)"),
         QStringLiteral("CREATE TABLE SongStyles (Description, SongStyleID INTEGER PRIMARY KEY)"),
         QStringLiteral("CREATE TABLE SongLists (SongListID INTEGER PRIMARY KEY, Description)"),
         QStringLiteral("CREATE TABLE SongListItems (SongListID, SongID)"),
         QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID) "
                        "VALUES ('OLD', 'C', 'w', NULL, 1)"),
         QStringLiteral("INSERT INTO SongStyles (Description) VALUES ('HYMN')")}));
    QVERIFY2(OpenDatabase(path), qPrintable(LastErrorDescription()));
    QVERIFY(SaveSong(QStringLiteral("NEW"), QStringLiteral("D"), {}, {}, 0, 0));
    const std::optional<QList<SongRow>> rows = songRows(0, QStringLiteral("-"));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 2);
    // The old song is row 0 and the new song row 1.
    QCOMPARE(rows->at(0).text, QStringLiteral("OLD"));
    QCOMPARE(rows->at(0).sub2, QStringLiteral("HYMN"));
    QCOMPARE(rows->at(0).sub3, QString()); // a NULL read as empty text
    QVERIFY(AddSongList(QStringLiteral("L")));
    // The list gets both songs through the tag of each row.
    QVERIFY(saveSongListItems(1, {rows->at(0).tag, rows->at(1).tag}));
    QCOMPARE(songListRows(1)->size(), 2);
    // It gets the revisions: an edit made elsewhere since is told.
    Song old;
    QCOMPARE(FindSong(1, old), 1);
    // A file made elsewhere starts every song at revision 0.
    QCOMPARE(old.Revision, 0);
    QVERIFY(SaveSong(QStringLiteral("OLDER"), {}, {}, {}, 0, 1, old.Revision));
    // The first save, made with revision 0, advanced the stored revision. The second save still
    // passes 0, so it is refused as changed elsewhere.
    QVERIFY(!SaveSong(QStringLiteral("STALE"), {}, {}, {}, 0, 1, old.Revision));
    QCOMPARE(LastErrorNumber(), SongChangedElsewhere);
}

void TestConnection::serverAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("written");

    const QString full = QStringLiteral("postgresql://leader@songs.example.org:6543/worship");
    // A full address reads back and is written out unchanged.
    QTest::newRow("whole") << full << true << "leader"
                           << "songs.example.org" << 6543 << "worship" << full;
    // The "postgres" scheme is accepted, and the written form uses "postgresql" with port 5432
    // filled in.
    QTest::newRow("default port, no user") << "postgres://db.local/lib" << true << ""
                                           << "db.local" << 5432 << "lib"
                                           << "postgresql://db.local:5432/lib";
    // Percent-encoded parts are decoded into the host "/tmp/pg x" and the database "my songs", and
    // encoded again when written.
    QTest::newRow("socket folder")
        << "postgresql://me@%2Ftmp%2Fpg%20x:55432/my%20songs" << true << "me"
        << "/tmp/pg x" << 55432 << "my songs"
        << "postgresql://me@%2Ftmp%2Fpg%20x:55432/my%20songs";
    // The brackets are stripped from an IPv6 host and put back when written.
    QTest::newRow("IPv6") << "postgresql://a@[::1]:5433/s" << true << "a"
                          << "::1" << 5433 << "s"
                          << "postgresql://a@[::1]:5433/s";
    // The rejected texts are: no database, a port above 65535, no host, a port that is not a
    // number, an unclosed bracket, and a plain file path. Each text is also its row's name.
    for (const char *bad : {"postgresql://host", "postgresql://host:99999/db", "postgresql:///db",
                            "postgresql://host:x/db", "postgresql://[::1/db", "/home/songs.mdb"})
        QTest::newRow(bad) << bad << false << ""
                           << "" << 0 << ""
                           << "";
}

void TestConnection::serverAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<ServerAddress> address = parseServerAddress(text);
    QCOMPARE(address.has_value(), valid);
    // Invalid rows end after the has_value check, so their empty columns are never compared.
    if (!valid)
        return;
    // QTEST fetches the named column of the current row and compares it with the value.
    QTEST(address->user, "user");
    QTEST(address->host, "host");
    QTEST(address->port, "port");
    QTEST(address->database, "database");
    QTEST(serverAddressText(*address), "written");
    // isServerAddress must agree with parseServerAddress on every valid text.
    QVERIFY(isServerAddress(text));
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
