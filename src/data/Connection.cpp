#include "DatabaseAccess.h"
#include "SongDatabase.h"

#include "Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

namespace {

int errorNumber = 0;
QString errorDescription;

// SQLite result codes used for failures found before the engine is asked.
constexpr int SqliteError = 1;
constexpr int SqliteCantOpen = 14;

const QString MainConnection = QStringLiteral("MainConnection");
const QString TransferConnection = QStringLiteral("TransferConnection");
const QString TemplateConnection = QStringLiteral("TemplateConnection");

const QStringList TableNames = {QStringLiteral("Songs"), QStringLiteral("SongStyles"),
                                QStringLiteral("SongLists"), QStringLiteral("SongListItems")};

// The schema of every song database. Text columns are never NULL; an empty text is stored as "".
// The list fills read SongsForLists, a covering index in SongID order, and never the pages that
// hold the words: ten thousand songs' words are some 30 MB.
const QStringList SchemaStatements = {
    QStringLiteral("CREATE TABLE Songs (SongID INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " SongTitle TEXT NOT NULL DEFAULT '', SongKey TEXT NOT NULL DEFAULT '',"
                   " Notes TEXT NOT NULL DEFAULT '', SongStyleID INTEGER NOT NULL DEFAULT 0,"
                   " Words TEXT NOT NULL DEFAULT '')"),
    QStringLiteral("CREATE TABLE SongStyles (SongStyleID INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " Description TEXT NOT NULL DEFAULT '')"),
    QStringLiteral("CREATE TABLE SongLists (SongListID INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " Description TEXT NOT NULL DEFAULT '')"),
    QStringLiteral("CREATE TABLE SongListItems (SongListItemID INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " SongListID INTEGER NOT NULL, SongID INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX SongListItemsByList ON SongListItems (SongListID)"),
    QStringLiteral(
        "CREATE INDEX SongsForLists ON Songs (SongID, SongTitle, SongKey, Notes, SongStyleID)"),
};

void closeConnection(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

// Opens the file without ever creating it and checks that it is a song database.
bool openAndCheck(QSqlDatabase &db, const QString &path)
{
    db.setDatabaseName(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        setErrorRecord(db.lastError());
        return false;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        setErrorRecord(query.lastError());
        return false;
    }
    QStringList tables;
    while (query.next())
        tables.append(query.value(0).toString());
    for (const QString &table : TableNames) {
        if (!tables.contains(table, Qt::CaseInsensitive)) {
            setErrorRecord(SqliteError,
                           QStringLiteral("\"%1\" is not a song database: it has no table %2.")
                               .arg(path, table));
            return false;
        }
    }
    // Lets another program read and write the same file; a read-only file keeps its journal.
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return true;
}

bool openConnection(const QString &name, const QString &path)
{
    closeConnection(name);
    const QFileInfo file(path);
    if (!file.exists()) {
        setErrorRecord(
            SqliteCantOpen,
            QStringLiteral("unable to open database file: \"%1\" does not exist.").arg(path));
        return false;
    }
    if (!file.isFile()) {
        setErrorRecord(
            SqliteCantOpen,
            QStringLiteral("unable to open database file: \"%1\" is not a file.").arg(path));
        return false;
    }
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        opened = openAndCheck(db, path);
        if (!opened)
            db.close();
    }
    if (!opened)
        QSqlDatabase::removeDatabase(name);
    return opened;
}

bool writeSchema(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), TemplateConnection);
    db.setDatabaseName(path);
    if (!db.open() || !db.transaction())
        return false;
    QSqlQuery query(db);
    for (const QString &statement : SchemaStatements) {
        if (!query.exec(statement))
            return false;
    }
    query.finish();
    return db.commit();
}

} // namespace

QSqlDatabase mainDatabase()
{
    return QSqlDatabase::database(MainConnection, false);
}

void setErrorRecord(int number, const QString &text)
{
    errorNumber = number;
    errorDescription = text;
}

void setErrorRecord(const QSqlError &error)
{
    bool isNumber = false;
    const int number = error.nativeErrorCode().toInt(&isNumber);
    setErrorRecord(isNumber ? number : -1,
                   error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

bool OpenDatabase(const QString &path)
{
    return openConnection(MainConnection, path);
}

bool OpenTransferDatabase(const QString &path)
{
    return openConnection(TransferConnection, path);
}

void CloseTransferDatabase()
{
    closeConnection(TransferConnection);
}

bool isDatabaseOpen()
{
    return mainDatabase().isOpen();
}

QString mainConnectionName()
{
    return MainConnection;
}

QString transferConnectionName()
{
    return TransferConnection;
}

int LastErrorNumber()
{
    return errorNumber;
}

QString LastErrorDescription()
{
    return errorDescription;
}

QString ensureTemplate()
{
    const QString path = dataFolder() + QStringLiteral("/blank.dat");
    if (QFileInfo::exists(path))
        return path;
    // Written under another name first, so that a half-written template never stands in place.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    bool written = writeSchema(partial);
    closeConnection(TemplateConnection);
    written = written && QFile::rename(partial, path);
    QFile::remove(partial);
    return written || QFileInfo::exists(path) ? path : QString();
}
