#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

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
                               "LIKE 'sqlite%' ORDER BY name"),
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
        ok = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return ok;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void templateIsWrittenWhenMissingAndKeptOtherwise();
    void openingAGoodFileUsesWal();
    void openFailures_data();
    void openFailures();
    void failedOpenReleasesThePreviousDatabase();
    void pathWithUrlCharactersOpens();
    void anotherProgramSeesWritesWhileOpen();
    void failedWriteSetsTheErrorRecordAndSuccessKeepsIt();
    void readOnlyFileRefusesWrites();
    void operationsWithoutADatabaseFail();
    void transferConnectionOpensAndCloses();
    void databaseMadeElsewhereWorks();
};

void TestConnection::cleanup()
{
    CloseTransferDatabase();
}

void TestConnection::templateIsWrittenWhenMissingAndKeptOtherwise()
{
    const QString expected = dataFolder() + QStringLiteral("/blank.dat");
    QFile::remove(expected);
    const QString path = ensureTemplate();
    QCOMPARE(path, expected);
    QCOMPARE(tablesOf(path),
             (QStringList{QStringLiteral("SongListItems"), QStringLiteral("SongLists"),
                          QStringLiteral("SongStyles"), QStringLiteral("Songs")}));
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));

    // A template the user changed is not written over.
    QVERIFY(runElsewhere(path, {QStringLiteral("CREATE TABLE Extra (x)")}));
    QCOMPARE(ensureTemplate(), expected);
    QVERIFY(tablesOf(path).contains(QStringLiteral("Extra")));
}

void TestConnection::openingAGoodFileUsesWal()
{
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(isDatabaseOpen());
    QSqlQuery query(QStringLiteral("PRAGMA journal_mode"),
                    QSqlDatabase::database(mainConnectionName()));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
}

void TestConnection::openFailures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QStringList>("schema"); // made as SQLite when content is empty
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("missing file") << "missing.mdb" << QByteArray() << QStringList() << 14
                                  << "does not exist";
    QTest::newRow("text file") << "notes.mdb" << QByteArray("These are not songs.\n").repeated(300)
                               << QStringList() << 26 << "file is not a database";
    QTest::newRow("empty file") << "empty.mdb" << QByteArray("") << QStringList() << 1
                                << "no table Songs";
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
    if (!content.isNull())
        QVERIFY(writeFile(path, content));
    if (!schema.isEmpty())
        QVERIFY(runElsewhere(path, schema));
    const QByteArray before = contentOf(path);

    QVERIFY(!OpenDatabase(path));
    QCOMPARE(LastErrorNumber(), number);
    QVERIFY2(LastErrorDescription().contains(text), qPrintable(LastErrorDescription()));
    QVERIFY(!isDatabaseOpen());
    // Nothing is created or changed by a failed open.
    QCOMPARE(QFile::exists(path), !content.isNull());
    QCOMPARE(contentOf(path), before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
}

void TestConnection::failedOpenReleasesThePreviousDatabase()
{
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(!OpenDatabase(db.folder() + QStringLiteral("/nothing.mdb")));
    QVERIFY(!isDatabaseOpen());
    QVERIFY(!SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, {}, 0, 0));
}

void TestConnection::pathWithUrlCharactersOpens()
{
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
    QVERIFY(runElsewhere(db.path(), {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON "
                                                    "SongStyles WHEN NEW.Description = 'BAD' "
                                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")}));
    QVERIFY(db.open());
    QVERIFY(!AddStyle(QStringLiteral("BAD")));
    const int number = LastErrorNumber();
    QCOMPARE(number, 1811); // SQLITE_CONSTRAINT_TRIGGER
    QCOMPARE(LastErrorDescription(), QStringLiteral("refused"));

    QVERIFY(AddStyle(QStringLiteral("GOOD")));
    QCOMPARE(LastErrorNumber(), number);
    QCOMPARE(LastErrorDescription(), QStringLiteral("refused"));
}

void TestConnection::readOnlyFileRefusesWrites()
{
    TempDatabase db;
    QVERIFY(QFile::setPermissions(db.path(), QFile::ReadOwner));
    QVERIFY(QFile::setPermissions(db.folder(), QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(db.folder() + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        QFile::setPermissions(db.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSKIP("Permissions do not hold for this user (root).");
    }
    const bool opened = db.open();
    const bool saved = opened && SaveSong(QStringLiteral("A"), QStringLiteral("C"), {}, {}, 0, 0);
    QFile::setPermissions(db.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(opened);
    QVERIFY(!saved);
    QCOMPARE(LastErrorNumber() & 0xFF, 8); // SQLITE_READONLY
    QVERIFY(!LastErrorDescription().isEmpty());
}

void TestConnection::operationsWithoutADatabaseFail()
{
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(!OpenDatabase(QString()));
    Song song;
    QCOMPARE(FindSong(1, song), -1);
    QCOMPARE(LastErrorNumber(), -1);
    QVERIFY(!AddSongList(QStringLiteral("X")));
    QVERIFY(!DeleteSongList(1));
    QCOMPARE(LastErrorDescription(), QStringLiteral("No song database is open."));
}

void TestConnection::transferConnectionOpensAndCloses()
{
    TempDatabase db;
    const QString other = db.makeAnother(QStringLiteral("other.mdb"));
    QVERIFY(db.open());
    QVERIFY(OpenTransferDatabase(other));
    QVERIFY(QSqlQuery(QStringLiteral("INSERT INTO Songs (SongTitle) VALUES ('THERE')"),
                      QSqlDatabase::database(transferConnectionName()))
                .isActive());
    CloseTransferDatabase();
    QVERIFY(!QSqlDatabase::contains(transferConnectionName()));
    QVERIFY(isDatabaseOpen());
    Song song;
    QCOMPARE(FindSong(1, song), 0); // the main database did not get it

    QVERIFY(!OpenTransferDatabase(db.folder() + QStringLiteral("/none.mdb")));
    QCOMPARE(LastErrorNumber(), 14);
    QVERIFY(!QSqlDatabase::contains(transferConnectionName()));
}

// The four tables with other column orders and types, no index: every operation names its columns.
void TestConnection::databaseMadeElsewhereWorks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.mdb"));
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
    SongListView view;
    QVERIFY(FillSongView(&view, 0, QStringLiteral("-")));
    QCOMPARE(view.rowCount(), 2);
    QCOMPARE(view.text(1), QStringLiteral("OLD"));
    QCOMPARE(view.subItem(1, 2), QStringLiteral("HYMN"));
    QCOMPARE(view.subItem(1, 3), QString()); // a NULL read as empty text
    QVERIFY(AddSongList(QStringLiteral("L")));
    QVERIFY(SaveSongListItems(&view, 1));
    QVERIFY(FillSongListItems(&view, 1));
    QCOMPARE(view.rowCount(), 2);
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
