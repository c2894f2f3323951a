#include "TempDatabase.h"

#include "ServerAddress.h"
#include "SongDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString AdminConnection = QStringLiteral("TempDatabaseAdmin");
const QString OtherConnection = QStringLiteral("TempDatabaseOther");

// Runs one statement on the server's admin database.
bool runOnServer(const QString &statement)
{
    bool done = false;
    {
        const std::optional<ServerAddress> admin =
            parseServerAddress(qEnvironmentVariable("MELVANE_TEST_SERVER"));
        if (!admin)
            return false;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), AdminConnection);
        db.setHostName(admin->host);
        db.setPort(admin->port);
        db.setUserName(admin->user);
        db.setDatabaseName(admin->database);
        QSqlQuery query(db);
        done = db.open() && query.exec(statement);
        if (!done)
            qWarning("%s: %s", qPrintable(statement),
                     qPrintable(db.isOpen() ? query.lastError().text() : db.lastError().text()));
    }
    QSqlDatabase::removeDatabase(AdminConnection);
    return done;
}

} // namespace

bool TempDatabase::onServer()
{
    return qEnvironmentVariable("MELVANE_TEST_ENGINE") == QLatin1String("server");
}

TempDatabase::TempDatabase(const QString &fileName)
{
    if (!onServer()) {
        m_path = makeAnother(fileName);
        m_valid = !m_path.isEmpty();
        return;
    }
    static int made = 0;
    m_serverDatabase =
        QStringLiteral("melvane_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    std::optional<ServerAddress> address =
        parseServerAddress(qEnvironmentVariable("MELVANE_TEST_SERVER"));
    if (!address || !runOnServer(QStringLiteral("CREATE DATABASE ") + m_serverDatabase))
        return;
    address->database = m_serverDatabase;
    m_path = serverAddressText(*address);
    m_valid = true;
}

TempDatabase::~TempDatabase()
{
    if (m_valid && !m_serverDatabase.isEmpty())
        runOnServer(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_serverDatabase));
}

bool TempDatabase::open() const
{
    if (OpenDatabase(m_path))
        return true;
    return LastErrorNumber() == NoLibraryOnServer && CreateServerLibrary(m_path);
}

bool TempDatabase::runElsewhere(const QStringList &statements) const
{
    bool done = true;
    {
        QSqlDatabase db;
        if (m_serverDatabase.isEmpty()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), OtherConnection);
            db.setDatabaseName(m_path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        } else {
            const std::optional<ServerAddress> address = parseServerAddress(m_path);
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), OtherConnection);
            db.setHostName(address->host);
            db.setPort(address->port);
            db.setUserName(address->user);
            db.setDatabaseName(address->database);
        }
        done = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!done)
                break;
            done = query.exec(statement);
            if (!done)
                qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(OtherConnection);
    return done;
}

bool TempDatabase::refuse(const QString &event, const QString &condition,
                          const QString &message) const
{
    static int made = 0;
    const QString name = QStringLiteral("refusal%1").arg(++made);
    if (m_serverDatabase.isEmpty())
        return runElsewhere(
            {QStringLiteral("CREATE TRIGGER %1 BEFORE %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                 .arg(name, event,
                      condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition,
                      message)});
    return runElsewhere(
        {QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS"
                        " $$BEGIN RAISE EXCEPTION '%2'; END$$")
             .arg(name, message),
         QStringLiteral("CREATE TRIGGER %1 BEFORE %2 FOR EACH ROW %3 EXECUTE FUNCTION %1()")
             .arg(name, event,
                  condition.isEmpty() ? QString() : QStringLiteral("WHEN (") + condition + u')')});
}

QString TempDatabase::makeAnother(const QString &fileName) const
{
    const QString templatePath = ensureTemplate();
    const QString path = m_dir.filePath(fileName);
    if (!m_dir.isValid() || templatePath.isEmpty() || !QFile::copy(templatePath, path))
        return {};
    // The template may be read-only; the copy must not be.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}
