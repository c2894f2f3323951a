// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "SongDatabase.h"
#include "SongDetails.h"

#include "DataFolder.h"
#include "ServerAddress.h"
#include "ServerWatchdog.h"
#include "SongSearch.h"
#include "StepHook.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

int errorNumber = 0;
QString errorDescription;
// The cause in words of the last failure, when the engine's text is not enough by itself.
QString errorCause;

// The record of the engine's text followed by the cause, which LastErrorCause() gives alone.
void setErrorRecordWithCause(int number, const QString &text, const QString &cause)
{
    setErrorRecord(number, cause.isEmpty() ? text : text + QStringLiteral(": ") + cause);
    errorCause = cause;
}

// SQLite result codes the data layer gives for failures found before the engine is asked, or
// reads in the engine's.
constexpr int SqliteError = 1;
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoError = 10;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADatabase = 26;

const QString MainConnection = QStringLiteral("MainConnection");
const QString TransferConnection = QStringLiteral("TransferConnection");
const QString TemplateConnection = QStringLiteral("TemplateConnection");

// How long a statement on a file waits for another program's lock before it fails.
constexpr int BusyTimeoutMs = 5000;

// How long a start waits for another copy that is making the template.
constexpr int LockWait = 60000;

// The schema of every song database. Text columns are never NULL; an empty text is stored as "".
// On a file the list fills read SongsForLists, a covering index in SongID order, and never the
// pages that hold the words: ten thousand songs' words are some 30 MB. A server keeps long values
// apart from their rows by itself, and its indexes refuse long texts, so it gets none on them.
QStringList schemaStatements(Engine engine)
{
    const QString id = identityKey(engine);
    QStringList statements = {
        QStringLiteral("CREATE TABLE Songs (SongID %1,"
                       " SongTitle TEXT NOT NULL DEFAULT '', SongKey TEXT NOT NULL DEFAULT '',"
                       " Notes TEXT NOT NULL DEFAULT '', SongStyleID INTEGER NOT NULL DEFAULT 0,"
                       " Words TEXT NOT NULL DEFAULT '', Revision INTEGER NOT NULL DEFAULT 0)")
            .arg(id),
        QStringLiteral("CREATE TABLE SongStyles (SongStyleID %1,"
                       " Description TEXT NOT NULL DEFAULT '')")
            .arg(id),
        QStringLiteral("CREATE TABLE SongLists (SongListID %1,"
                       " Description TEXT NOT NULL DEFAULT '')")
            .arg(id),
        QStringLiteral("CREATE TABLE SongListItems (SongListItemID %1,"
                       " SongListID INTEGER NOT NULL, SongID INTEGER NOT NULL)")
            .arg(id),
        QStringLiteral("CREATE INDEX SongListItemsByList ON SongListItems (SongListID)"),
    };
    if (engine == Engine::File)
        statements.append(QStringLiteral("CREATE INDEX SongsForLists ON Songs (SongID, SongTitle, "
                                         "SongKey, Notes, SongStyleID)"));
    return statements + searchSchema(engine) + usageSchemaStatements(engine);
}

// The columns the program reads, table by table.
const QList<QPair<QString, QStringList>> RequiredColumns = {
    {QStringLiteral("Songs"),
     {QStringLiteral("SongID"), QStringLiteral("SongTitle"), QStringLiteral("SongKey"),
      QStringLiteral("Words"), QStringLiteral("Notes"), QStringLiteral("SongStyleID")}},
    {QStringLiteral("SongStyles"), {QStringLiteral("SongStyleID"), QStringLiteral("Description")}},
    {QStringLiteral("SongLists"), {QStringLiteral("SongListID"), QStringLiteral("Description")}},
    {QStringLiteral("SongListItems"), {QStringLiteral("SongListID"), QStringLiteral("SongID")}},
};

// The journal files SQLite may keep beside a database.
const QStringList JournalSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                     QStringLiteral("-journal")};

// A connection that refuses writes: its file and why, for the message of a refused write.
struct ReadOnlyFile
{
    QString path;
    QString why;
};

// The connections that refuse writes, by name.
QHash<QString, ReadOnlyFile> readOnlyFiles;

// The main connection's file while it is opened or open: where to look for room on the disk.
QString mainFile;

// Whether the open library's songs have their revision column.
bool songsHaveRevisions = false;
// The main connection is to a server that went away: the next statement outside a transaction
// connects again.
bool mainConnectionLost = false;

// The longest a statement may run on a server library.
constexpr int ServerStatementLimitMs = 60000;
// The server's SQLSTATE for a statement it stopped at that limit.
const QString StatementTimedOut = QStringLiteral("57014");

// How libpq tells that the server wants a password it was not given, or refused the one given.
bool wantsPassword(const QString &text)
{
    return text.contains(QLatin1String("no password supplied")) ||
           text.contains(QLatin1String("password authentication failed"));
}

// A statement that failed because the connection did: no SQLSTATE (libpq's own failure), a
// connection exception (08) or the server shutting down (57P).
bool lostConnection(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    return state.isEmpty() || state.startsWith(QLatin1String("08")) ||
           state.startsWith(QLatin1String("57P"));
}

// The first line of libpq's "ERROR:  message\nDETAIL: ...\n(SQLSTATE)": the message itself.
QString serverMessage(const QString &text)
{
    QString message = text.section(u'\n', 0, 0).trimmed();
    for (const QLatin1String severity : {QLatin1String("ERROR:"), QLatin1String("FATAL:")}) {
        if (message.startsWith(severity))
            return message.mid(severity.size()).trimmed();
    }
    return message;
}

// The cause in words where the engine's text alone misleads or says too little; "" elsewhere.
QString causeOf(int number)
{
    switch (number & 0xFF) {
    case SqliteBusy:
    case SqliteLocked:
        return QStringLiteral("another program is using the song database; try again when it has "
                              "finished.");
    case SqliteIoError:
        if (!diskFullAt(mainFile))
            return {};
        [[fallthrough]];
    case SqliteFull:
        return QStringLiteral("The disk is full. Make room on it and try again.");
    case SqliteReadOnly: {
        const auto readOnly = readOnlyFiles.constFind(MainConnection);
        if (readOnly == readOnlyFiles.constEnd())
            return {};
        return QStringLiteral("the song database \"%1\" is read-only here (%2), so changes "
                              "cannot be saved.")
            .arg(readOnly->path, readOnly->why);
    }
    default:
        return {};
    }
}

void closeConnection(const QString &name)
{
    readOnlyFiles.remove(name);
    if (name == MainConnection)
        mainFile.clear();
    if (!QSqlDatabase::contains(name))
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

// The columns of a table; none when it does not exist. No value on failure (error record set).
std::optional<QStringList> columnsOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    const bool server = engineOf(db) == Engine::Server;
    const bool ran = runServerStep(db, [&] {
        if (!query.prepare(server ? QStringLiteral("SELECT column_name FROM"
                                                   " information_schema.columns"
                                                   " WHERE table_schema = current_schema()"
                                                   " AND table_name = ?")
                                  : QStringLiteral("SELECT name FROM pragma_table_info(?)")))
            return false;
        // The server folds unquoted names to lower case.
        query.addBindValue(server ? table.toLower() : table);
        return query.exec();
    });
    if (!ran) {
        setErrorRecord(query.lastError());
        return std::nullopt;
    }
    QStringList columns;
    while (query.next())
        columns.append(query.value(0).toString());
    return columns;
}

// What the database lacks of the schema, as "no table X" and "no column T.C"; empty when nothing.
bool missingSchema(const QSqlDatabase &db, QStringList *missing)
{
    for (const auto &[table, required] : RequiredColumns) {
        const std::optional<QStringList> columns = columnsOf(db, table);
        if (!columns)
            return false;
        if (columns->isEmpty()) {
            missing->append(QStringLiteral("no table ") + table);
            continue;
        }
        for (const QString &column : required) {
            if (!columns->contains(column, Qt::CaseInsensitive))
                missing->append(QStringLiteral("no column %1.%2").arg(table, column));
        }
    }
    return true;
}

// Songs saved before revisions were counted get the column, at 0. A library that cannot be
// written goes without it: its songs read as revision 0, and it takes no saves anyway.
void ensureRevisions(const QSqlDatabase &db)
{
    const std::optional<QStringList> columns = columnsOf(db, QStringLiteral("Songs"));
    songsHaveRevisions =
        columns && columns->contains(QStringLiteral("Revision"), Qt::CaseInsensitive);
    QSqlQuery query(db);
    if (!songsHaveRevisions &&
        execWatched(
            query,
            QStringLiteral("ALTER TABLE Songs ADD COLUMN Revision INTEGER NOT NULL DEFAULT 0"), db))
        songsHaveRevisions = true;
}

// A file the program cannot write, or in a folder where it cannot make the journal, is opened
// read-only by the engine: reads work, every write fails and nothing is left beside the file.
bool mustOpenReadOnly(const QFileInfo &file)
{
    return !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

// Opens the file without ever creating it and checks that it is a song database. The usage
// history is optional in the check: a file written before it existed gets it here, when writable.
bool openAndCheck(QSqlDatabase &db, const QFileInfo &file, bool readOnly, bool withHistory)
{
    db.setDatabaseName(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
    // The busy timeout lets another program read and write the same file.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open()) {
        setErrorRecord(db.lastError());
        return false;
    }
    QStringList missing;
    if (!missingSchema(db, &missing))
        return false;
    if (!missing.isEmpty()) {
        setErrorRecord(SqliteError, QStringLiteral("\"%1\" is not a song database: it has %2.")
                                        .arg(file.filePath(), missing.join(QStringLiteral(", "))));
        return false;
    }
    // The rollback journal leaves nothing beside the file between writes, so the file alone is
    // the whole database wherever it is copied. A WAL left by an earlier version is checkpointed
    // into the file here; a read-only connection keeps the mode the file has.
    if (!readOnly) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
            setErrorRecord(query.lastError());
            return false;
        }
    }
    return readOnly || !withHistory || ensureUsageTable(db);
}

// What a file the engine does not take for a database is, so that the message says which.
QString notADatabaseReason(const QString &path)
{
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
    // The first page of a Microsoft Jet database, as an Access ".mdb" file begins.
    if (head.startsWith(QByteArray("\0\1\0\0Standard Jet DB", 19)))
        return QStringLiteral("\"%1\" is a Microsoft Access (Jet) database, not a song "
                              "database of this program.")
            .arg(path);
    const bool text = std::all_of(head.begin(), head.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r' ||
               c == '\f';
    });
    if (text)
        return QStringLiteral("\"%1\" is a text file, not a song database.").arg(path);
    return QStringLiteral("\"%1\" is not a song database.").arg(path);
}

// True when the file at path is a song library but for its header: page 1's tree begins after
// where the header would be, and the schema names the songs' table.
bool headerAloneDamaged(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(1 << 16);
    constexpr int HeaderSize = 100;
    if (head.size() <= HeaderSize || head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    // The schema's tree: a leaf or an interior page of a table.
    const char pageType = head.at(HeaderSize);
    return (pageType == 0x0D || pageType == 0x05) && head.contains("CREATE TABLE Songs");
}

// What a library made by an earlier version, or elsewhere, lacks: the revisions, the search index
// (without which the search scans) and what orders it.
void completeSchema(const QSqlDatabase &db, bool readOnly)
{
    ensureRevisions(db);
    if (readOnly)
        return;
    if (!hasSearchIndex(db))
        buildSearchIndex(db, indexProgress());
    ensureSearchOrder(db);
}

// A file opened only to be read is opened read-only whatever its permissions: importing from it
// or checking it leaves it as it was, its journal mode included.
bool openConnection(const QString &name, const QString &path, bool onlyToRead = false)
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
    const bool readOnly = onlyToRead || mustOpenReadOnly(file);
    if (name == MainConnection)
        mainFile = file.absoluteFilePath();
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        opened = openAndCheck(db, file, readOnly, name == MainConnection);
        if (!opened)
            db.close();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        // Set by the failure for the main connection only; the file beside which to look for
        // room is this one either way.
        if ((LastErrorNumber() & 0xFF) == SqliteIoError && name != MainConnection &&
            diskFullAt(file.absoluteFilePath()))
            setErrorRecordWithCause(
                LastErrorNumber(), LastErrorDescription(),
                QStringLiteral("The disk is full. Make room on it and try again."));
        if (name == MainConnection)
            mainFile.clear();
        if (LastErrorNumber() == SqliteNotADatabase && headerAloneDamaged(path))
            setErrorRecord(DamagedHeader,
                           QStringLiteral("The song database \"%1\" is damaged: its header (the "
                                          "first 100 bytes of the file) cannot be read, but what "
                                          "follows it can be read into a repaired copy.")
                               .arg(path));
        else if (LastErrorNumber() == SqliteNotADatabase)
            setErrorRecord(SqliteNotADatabase, LastErrorDescription() + QStringLiteral(": ") +
                                                   notADatabaseReason(path));
    } else if (readOnly && !onlyToRead) {
        readOnlyFiles.insert(name, {file.absoluteFilePath(),
                                    QStringLiteral("the file or its folder cannot be written")});
    }
    if (opened && name == MainConnection)
        completeSchema(QSqlDatabase::database(name, false), readOnly);
    return opened;
}

// Asks for a password only when the server wants one; libpq reads ~/.pgpass and PGPASSWORD itself.
bool connectToServer(QSqlDatabase &db, const ServerAddress &address, const QString &password)
{
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(password);
    // Every statement has a time limit on the server, and keep-alives (with a limit on data left
    // unacknowledged) find a server or network gone away: a step then fails with a message
    // instead of waiting for ever.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=Melvane;keepalives=1;"
                                        "keepalives_idle=15;keepalives_interval=5;"
                                        "keepalives_count=3;tcp_user_timeout=30000;"
                                        "options='-c statement_timeout=%1'")
                             .arg(ServerStatementLimitMs));
    if (db.open())
        return true;
    const QSqlError error = db.lastError();
    const QString text =
        (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
    setErrorRecord(wantsPassword(text) ? ServerPasswordNeeded : SqliteCantOpen, text);
    return false;
}

bool createLibrary(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!execWatched(query, QStringLiteral("BEGIN"), db)) {
        setErrorRecord(query.lastError());
        return false;
    }
    for (const QString &statement : schemaStatements(Engine::Server)) {
        if (!execWatched(query, statement, db)) {
            setErrorRecord(query.lastError());
            QSqlQuery rollback(db);
            execWatched(rollback, QStringLiteral("ROLLBACK"), db);
            return false;
        }
    }
    return commitTransaction(db);
}

// A server database with none of the four tables holds no library: create makes one there.
bool checkServerLibrary(QSqlDatabase &db, const ServerAddress &address, bool create)
{
    QStringList missing;
    if (!missingSchema(db, &missing))
        return false;
    const bool empty = std::count_if(missing.cbegin(), missing.cend(), [](const QString &what) {
                           return what.startsWith(QLatin1String("no table "));
                       }) == RequiredColumns.size();
    if (empty && create)
        return createLibrary(db);
    if (empty) {
        setErrorRecord(NoLibraryOnServer,
                       QStringLiteral("The server database \"%1\" holds no song library.")
                           .arg(address.database));
        return false;
    }
    if (create) {
        setErrorRecord(SqliteError,
                       QStringLiteral("The server database \"%1\" already holds a song library.")
                           .arg(address.database));
        return false;
    }
    if (!missing.isEmpty()) {
        setErrorRecord(
            SqliteError,
            QStringLiteral("The server database \"%1\" holds no song library: it has %2.")
                .arg(address.database, missing.join(QStringLiteral(", "))));
        return false;
    }
    return ensureUsageTable(db);
}

// The tables a library just opened gets beside the designed ones.
void prepareTables()
{
    prepareSongStage();
    prepareSongDetails();
    prepareSungKeys();
}

// True, with the error record telling why, when a statement on the server was cut off since
// cutOffs was counted.
bool serverGivenUp(int cutOffs)
{
    if (serverCutOffCount() == cutOffs)
        return false;
    setErrorRecordWithCause(
        SqliteIoError, QStringLiteral("The song library on the server could not be opened"),
        serverLastCutOffByUser()
            ? QStringLiteral("you stopped waiting for its server, so the connection to it was "
                             "closed.")
            : QStringLiteral("its server stopped answering, so the connection to it was "
                             "closed."));
    return true;
}

bool openServer(const QString &location, const QString &password, bool create)
{
    closeConnection(MainConnection);
    const std::optional<ServerAddress> address = parseServerAddress(location);
    if (!address) {
        setErrorRecord(SqliteCantOpen, QStringLiteral("\"%1\" is no server address: it must read "
                                                      "postgresql://user@host:port/database.")
                                           .arg(location));
        return false;
    }
    bool opened = false;
    const int cutOffs = serverCutOffCount();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), MainConnection);
        if (!db.isValid())
            setErrorRecord(SqliteCantOpen,
                           QStringLiteral("The PostgreSQL driver of Qt (QPSQL) is not installed."));
        else if (connectToServer(db, *address, password)) {
            reachedStep("server connected");
            opened = checkServerLibrary(db, *address, create);
        }
        if (!opened)
            db.close();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(MainConnection);
        mainConnectionLost = false;
        // A cut-off is told rather than what failed after it.
        serverGivenUp(cutOffs);
        return false;
    }
    reachedStep("server library found");
    // One step given up leaves the library closed: the steps after it would each wait again.
    const std::function<void()> steps[] = {[] { completeSchema(mainDatabase(), false); },
                                           prepareSongStage, prepareSongDetails, prepareSungKeys};
    for (const std::function<void()> &step : steps) {
        step();
        if (serverGivenUp(cutOffs)) {
            closeConnection(MainConnection);
            mainConnectionLost = false;
            return false;
        }
    }
    return true;
}

bool writeSchema(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), TemplateConnection);
    db.setDatabaseName(path);
    if (!db.open() || !db.transaction()) {
        setErrorRecord(db.lastError());
        return false;
    }
    QSqlQuery query(db);
    for (const QString &statement : schemaStatements(Engine::File)) {
        if (!query.exec(statement)) {
            setErrorRecord(query.lastError());
            return false;
        }
    }
    query.finish();
    if (!db.commit()) {
        setErrorRecord(db.lastError());
        return false;
    }
    return true;
}

// A template another copy left empty or half-written, or anything else in its place, is no
// template: it opens and has the four tables, or it is written anew.
bool isTemplate(const QString &path)
{
    bool whole = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), TemplateConnection);
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=ro"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        QStringList missing;
        whole = db.open() && missingSchema(db, &missing) && missing.isEmpty();
    }
    closeConnection(TemplateConnection);
    return whole;
}

QString templateFailed(const QString &reason, int number = SqliteCantOpen)
{
    setErrorRecord(number,
                   QStringLiteral("The template blank.dat could not be written in the data folder "
                                  "\"%1\": %2.")
                       .arg(dataFolder(), reason));
    return {};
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
    errorCause.clear();
}

void setErrorRecord(const QSqlError &error)
{
    if (mainEngine() == Engine::Server && lostConnection(error)) {
        mainConnectionLost = true;
        const QString text =
            serverMessage(error.databaseText().isEmpty() ? error.text() : error.databaseText());
        if (serverWaitCancelled())
            setErrorRecordWithCause(
                SqliteIoError, text,
                QStringLiteral("You stopped waiting for the server of the song library, so the "
                               "connection to it was closed; nothing of a change under way was "
                               "saved. The next step connects again."));
        else if (serverWatchdogFired())
            setErrorRecordWithCause(
                SqliteIoError, text,
                QStringLiteral("The server of the song library stopped answering, so the "
                               "connection to it was closed; nothing of a change under way was "
                               "saved. The next step connects again."));
        else
            setErrorRecordWithCause(
                SqliteIoError, text,
                QStringLiteral("The connection to the server of the song library was lost, and "
                               "nothing of a change under way was saved. The next step connects "
                               "again."));
        return;
    }
    bool isNumber = false;
    const int number = error.nativeErrorCode().toInt(&isNumber);
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // A server's codes are SQLSTATEs, which mean nothing to causeOf().
    if (mainEngine() == Engine::Server && error.nativeErrorCode() == StatementTimedOut)
        setErrorRecordWithCause(
            number, serverMessage(text),
            QStringLiteral("the server of the song library did not finish the step within its "
                           "time limit, so it was stopped and nothing of it was saved; the "
                           "server may be overloaded or stalled."));
    else if (mainEngine() == Engine::Server)
        setErrorRecord(isNumber ? number : -1, serverMessage(text));
    else
        setErrorRecordWithCause(isNumber ? number : -1, text,
                                isNumber ? causeOf(number) : QString());
}

bool isDatabaseReadOnly()
{
    return readOnlyFiles.contains(MainConnection);
}

void MarkDatabaseDamaged()
{
    QSqlDatabase db = mainDatabase();
    if (!db.isOpen())
        return;
    // The engine itself then refuses every write on this connection.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = ON"));
    readOnlyFiles.insert(MainConnection,
                         {mainFile, QStringLiteral("it is damaged; File > Save a Repaired Copy... "
                                                   "saves what can still be read")});
}

bool OpenDatabase(const QString &location, const QString &password)
{
    mainConnectionLost = false;
    if (isServerAddress(location))
        return openServer(location, password, false);
    if (!openConnection(MainConnection, location))
        return false;
    prepareTables();
    return true;
}

bool CreateServerLibrary(const QString &address, const QString &password)
{
    mainConnectionLost = false;
    return openServer(address, password, true);
}

bool LastErrorIsLockHeldElsewhere()
{
    const int primary = LastErrorNumber() & 0xFF;
    return mainEngine() == Engine::File && LastErrorNumber() > 0 &&
           (primary == SqliteBusy || primary == SqliteLocked);
}

bool LastErrorIsServerFault()
{
    return mainEngine() == Engine::Server &&
           (mainConnectionLost || errorNumber == StatementTimedOut.toInt());
}

bool waitForWriteLock(const std::function<bool()> &keepWaiting)
{
    QSqlDatabase db = mainDatabase();
    const QVariant handle = db.driver()->handle();
    if (mainEngine() != Engine::File || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return true;
    sqlite3 *engine = *static_cast<sqlite3 *const *>(handle.data());
    // The engine asks the handler each time it finds the lock taken; 0 gives up.
    const auto ask = [](void *wait, int) {
        if (!(*static_cast<const std::function<bool()> *>(wait))())
            return 0;
        sqlite3_sleep(50);
        return 1;
    };
    sqlite3_busy_handler(engine, ask, const_cast<void *>(static_cast<const void *>(&keepWaiting)));
    QSqlQuery begin(db);
    const bool free = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (free)
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    else
        setErrorRecord(begin.lastError());
    // The usual wait again, as the connection was opened with.
    sqlite3_busy_timeout(engine, BusyTimeoutMs);
    return free;
}

bool isServerLibraryOpen()
{
    return mainEngine() == Engine::Server;
}

bool reconnectIfLost()
{
    if (!mainConnectionLost)
        return true;
    QSqlDatabase db = mainDatabase();
    db.close();
    if (!db.open()) {
        const QSqlError error = db.lastError();
        setErrorRecord(
            SqliteCantOpen,
            QStringLiteral("The server of the song library cannot be reached: ") +
                (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed());
        return false;
    }
    mainConnectionLost = false;
    return true;
}

bool mainConnectionWasLost()
{
    return mainConnectionLost;
}

bool songsHaveRevision()
{
    return songsHaveRevisions;
}

bool OpenTransferDatabase(const QString &path, TransferUse use)
{
    return openConnection(TransferConnection, path, use == TransferUse::Read);
}

void CloseTransferDatabase()
{
    closeConnection(TransferConnection);
}

bool RemoveJournalFiles(const QString &path)
{
    for (const QString &suffix : JournalSuffixes) {
        const QByteArray journal = QFile::encodeName(path + suffix);
        if (::unlink(journal.constData()) != 0 && errno != ENOENT) {
            const int number = errno;
            setErrorRecord(number, QString::fromLocal8Bit(std::strerror(number)) +
                                       QStringLiteral(": ") + path + suffix);
            return false;
        }
    }
    return true;
}

bool isDatabaseOpen()
{
    // A server library whose connection was lost stays the open one: the next statement
    // connects again.
    return mainDatabase().isOpen() || mainConnectionLost;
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

ErrorRecord lastErrorRecord()
{
    return {errorNumber, errorDescription, errorCause};
}

void restoreErrorRecord(const ErrorRecord &record)
{
    errorNumber = record.number;
    errorDescription = record.description;
    errorCause = record.cause;
}

QString LastErrorCause()
{
    return errorCause;
}

QString LastErrorText()
{
    return QString::number(LastErrorNumber()) + QStringLiteral(" - ") + LastErrorDescription();
}

QString ensureTemplate()
{
    const QString path = dataFolder() + QStringLiteral("/blank.dat");
    const QString fault = dataFolderFault();
    if (!fault.isEmpty())
        return templateFailed(fault);
    // Another copy of the program may be making it at this moment.
    QLockFile lock(lockName(path));
    if (!lock.tryLock(LockWait))
        return templateFailed(lockFault(lock));
    if (QFileInfo::exists(path) && isTemplate(path))
        return path;
    removeLeftoverParts(path);
    const QString partial = partialName(path);
    const bool written = writeSchema(partial);
    closeConnection(TemplateConnection);
    if (written)
        reachedStep("template written");
    QString reason;
    if (!written || !renameIntoPlace(partial, path, &reason)) {
        QFile::remove(partial);
        return written ? templateFailed(reason)
                       : templateFailed(LastErrorDescription(), LastErrorNumber());
    }
    return path;
}
