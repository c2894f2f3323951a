// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegrityCheck.h"

#include "StepHook.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

#include <mutex>
#include <sqlite3.h>

// What the user-interface thread and the checking thread share: the engine's connection while
// the check runs, so that it can be interrupted, and whether it was.
class CheckInterrupt
{
public:
    // False when the check was stopped before it began.
    bool begin(sqlite3 *handle)
    {
        // Runs on the checking thread. The handle is stored under the lock so that stop() on the
        // other thread either sees it and interrupts it, or has already set m_stopped, in which
        // case the check is skipped.
        const std::lock_guard lock(m_mutex);
        m_handle = handle;
        return !m_stopped;
    }
    void end()
    {
        const std::lock_guard lock(m_mutex);
        // Called before the connection is removed, so a later stop() cannot interrupt a handle
        // that no longer exists.
        m_handle = nullptr;
    }
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        // Set even when no handle is stored yet, so that a begin() that comes later returns false
        // and the check never starts.
        m_stopped = true;
        if (m_handle)
            sqlite3_interrupt(m_handle);
    }
    bool stopped()
    {
        const std::lock_guard lock(m_mutex);
        return m_stopped;
    }

private:
    std::mutex m_mutex;
    sqlite3 *m_handle = nullptr;
    bool m_stopped = false;
};

namespace {

// The engine's reports beyond these add nothing the user can act on.
constexpr int MostProblems = 20;

bool meansDamage(const QSqlError &error)
{
    // The low byte of the engine's extended result code is its primary code, so every extended
    // variant of corruption counts. Busy, locked or interrupted failures are not damage and yield
    // no problems.
    const int primary = error.nativeErrorCode().toInt() & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

sqlite3 *engineHandle(const QSqlDatabase &db)
{
    // The driver only hands out a handle of type sqlite3* for the SQLite driver; any other type
    // yields null, and then stop() has nothing to interrupt.
    const QVariant handle = db.driver()->handle();
    return qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(handle.data())
               : nullptr;
}

QStringList quickCheck(const QString &path, const QString &connection, CheckInterrupt &interrupt)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // The URI with mode=ro opens the file read-only. It is only read as a URI because
    // QSQLITE_OPEN_URI is set below. The busy timeout waits up to 5000 ms on another program's
    // lock before the open or the check fails.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=ro"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return meansDamage(db.lastError()) ? QStringList{db.lastError().databaseText()}
                                           : QStringList();
    QStringList problems;
    if (interrupt.begin(engineHandle(db))) {
        QSqlQuery query(db);
        // When nothing is wrong the engine returns a single "ok" row, and at most MostProblems
        // rows otherwise. An interrupted check fails with an interrupt code, which meansDamage()
        // rejects, so a stopped check reports nothing.
        if (query.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(MostProblems))) {
            while (query.next())
                problems.append(query.value(0).toString());
        }
        if (query.lastError().isValid() && meansDamage(query.lastError()))
            problems.append(query.lastError().databaseText());
    }
    // Runs whether or not begin() let the check start, so the stored handle is always cleared.
    interrupt.end();
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}

} // namespace

QStringList checkLibraryFile(const QString &path)
{
    const QString connection = QStringLiteral("LibraryFileCheck");
    CheckInterrupt interrupt;
    const QStringList problems = quickCheck(path, connection, interrupt);
    // Done only after quickCheck has returned and its QSqlDatabase copy is gone, so no handle to
    // the connection is still in use when it is removed.
    QSqlDatabase::removeDatabase(connection);
    return problems;
}

IntegrityCheck::IntegrityCheck(QObject *parent) : QObject(parent) {}

IntegrityCheck::~IntegrityCheck()
{
    stop();
}

void IntegrityCheck::stop()
{
    if (!m_thread)
        return;
    m_interrupt->stop();
    // After the wait, a result the thread queued may still be pending; it is dropped because this
    // run's interrupt now reports stopped().
    m_thread->wait();
    m_thread.reset();
}

void IntegrityCheck::start(const QString &path)
{
    stop();
    reachedStep("library check");
    // Naming the connection after this object's address keeps two IntegrityCheck objects checking
    // at once from sharing one connection name.
    const QString connection =
        QStringLiteral("IntegrityCheck%1").arg(reinterpret_cast<quintptr>(this));
    // A new interrupt for each run; a stopped earlier run keeps its own, already-stopped instance,
    // so its queued result stays dropped.
    m_interrupt = std::make_shared<CheckInterrupt>();
    m_thread.reset(QThread::create([this, path, connection, interrupt = m_interrupt] {
        const QStringList problems = quickCheck(path, connection, *interrupt);
        QSqlDatabase::removeDatabase(connection);
        // Delivered on this object's thread, and dropped if it is gone or was stopped by then.
        QMetaObject::invokeMethod(
            this,
            [this, path, problems, interrupt] {
                if (!interrupt->stopped())
                    emit checked(path, problems);
            },
            Qt::QueuedConnection);
    }));
    m_thread->start(QThread::LowPriority);
}
