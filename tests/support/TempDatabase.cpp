// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempDatabase.h"

#include "ServerAddress.h"
#include "SongDatabase.h"
#include "TestServer.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A connection name apart from the program's main one, so runElsewhere's statements run in a
// session of their own.
const QString OtherConnection = QStringLiteral("TempDatabaseOther");

} // namespace

bool TempDatabase::onServer()
{
    // Only the exact value "server" selects a server library; unset or any other value means a
    // file.
    return qEnvironmentVariable("MELVANE_TEST_ENGINE") == QLatin1String("server");
}

TempDatabase::TempDatabase(const QString &fileName)
{
    if (!onServer()) {
        m_path = makeAnother(fileName);
        // makeAnother returns an empty path on any failure, which marks the object invalid.
        m_valid = !m_path.isEmpty();
        return;
    }
    m_server = std::make_unique<TestServerDatabase>();
    m_valid = m_server->isValid();
    m_path = m_server->address();
}

TempDatabase::~TempDatabase() = default;

bool TempDatabase::open() const
{
    if (OpenDatabase(m_path))
        return true;
    // Only a server that has no library yet gets one created; every other open failure returns
    // false.
    return LastErrorNumber() == NoLibraryOnServer && CreateServerLibrary(m_path);
}

bool TempDatabase::runElsewhere(const QStringList &statements) const
{
    bool done = true;
    {
        QSqlDatabase db;
        if (m_server) {
            db = serverConnection(OtherConnection, *parseServerAddress(m_path));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), OtherConnection);
            db.setDatabaseName(m_path);
            // Waits up to 5000 ms for locks the main connection holds instead of failing at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        }
        done = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            // Stops at the first failure, or runs nothing when the open failed; the result is then
            // false.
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

namespace {

QString refusalName()
{
    // Gives unique names within the process: refusal1, refusal2, and so on.
    static int made = 0;
    return QStringLiteral("refusal%1").arg(++made);
}

} // namespace

QString refusingTrigger(const QString &event, const QString &condition, const QString &message)
{
    // For event "INSERT ON SongLists", condition "NEW.x = 1" and message "no", this gives: CREATE
    // TRIGGER refusal1 BEFORE INSERT ON SongLists WHEN NEW.x = 1 BEGIN SELECT RAISE(ABORT, 'no');
    // END.
    return QStringLiteral("CREATE TRIGGER %1 BEFORE %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
        .arg(refusalName(), event,
             condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, message);
}

bool TempDatabase::refuse(const QString &event, const QString &condition,
                          const QString &message) const
{
    if (!m_server)
        return runElsewhere({refusingTrigger(event, condition, message)});
    const QString name = refusalName();
    // On a server the trigger calls a function of the same name, so the function is created first.
    // The WHEN condition is wrapped in parentheses there.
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
    // Fails on an invalid folder, a missing template, or a copy that QFile refuses, for instance
    // when the name already exists in the folder.
    if (!m_dir.isValid() || templatePath.isEmpty() || !QFile::copy(templatePath, path))
        return {};
    // The template may be read-only; the copy must not be.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

bool execute(const QString &statement)
{
    // Uses the program's main connection, looked up by name.
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    return query.exec(statement);
}
