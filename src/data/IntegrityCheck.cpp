#include "IntegrityCheck.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

namespace {

// SQLite's result codes for a damaged file.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

// The engine's reports beyond these add nothing the user can act on.
constexpr int MostProblems = 20;

bool meansDamage(const QSqlError &error)
{
    const int primary = error.nativeErrorCode().toInt() & 0xFF;
    return primary == SqliteCorrupt || primary == SqliteNotADatabase;
}

QStringList quickCheck(const QString &path, const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=ro"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return meansDamage(db.lastError()) ? QStringList{db.lastError().databaseText()}
                                           : QStringList();
    QSqlQuery query(db);
    QStringList problems;
    if (query.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(MostProblems))) {
        while (query.next())
            problems.append(query.value(0).toString());
    }
    if (query.lastError().isValid() && meansDamage(query.lastError()))
        problems.append(query.lastError().databaseText());
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}

} // namespace

IntegrityCheck::IntegrityCheck(QObject *parent) : QObject(parent) {}

IntegrityCheck::~IntegrityCheck()
{
    if (m_thread)
        m_thread->wait();
}

void IntegrityCheck::start(const QString &path)
{
    if (m_thread)
        m_thread->wait();
    const QString connection =
        QStringLiteral("IntegrityCheck%1").arg(reinterpret_cast<quintptr>(this));
    m_thread.reset(QThread::create([this, path, connection] {
        const QStringList problems = quickCheck(path, connection);
        QSqlDatabase::removeDatabase(connection);
        // Delivered on this object's thread, and dropped if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, path, problems] { emit checked(path, problems); }, Qt::QueuedConnection);
    }));
    m_thread->start(QThread::LowPriority);
}
