#include "ServerWatchdog.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <atomic>
#include <csignal>
#include <ctime>
#include <libpq-fe.h>
#include <sys/socket.h>

namespace {

int limitMs = ServerWatchdogLimitMs;
// The socket of the statement watched, -1 when none is; the timer's thread reads it.
std::atomic<int> watchedSocket = -1;
std::atomic<bool> fired = false;

// Runs on a thread of the system's when the limit has passed: the blocked read of the statement
// then ends at once.
void cutOff(sigval)
{
    const int socket = watchedSocket.exchange(-1);
    if (socket < 0)
        return;
    fired = true;
    ::shutdown(socket, SHUT_RDWR);
}

// One timer for the whole run, made when first needed; false when the system gives none.
bool timer(timer_t *made)
{
    static timer_t id;
    static const bool exists = [] {
        sigevent event = {};
        event.sigev_notify = SIGEV_THREAD;
        event.sigev_notify_function = cutOff;
        return timer_create(CLOCK_MONOTONIC, &event, &id) == 0;
    }();
    *made = id;
    return exists;
}

void setTimer(timer_t id, int ms)
{
    itimerspec due = {};
    due.it_value.tv_sec = ms / 1000;
    due.it_value.tv_nsec = long(ms % 1000) * 1000000;
    timer_settime(id, 0, &due, nullptr);
}

int socketOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's name for the type is libpq's own, "pg_conn*".
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return -1;
    PGconn *connection = *static_cast<PGconn *const *>(handle.data());
    return connection ? PQsocket(connection) : -1;
}

} // namespace

ServerWatchdog::ServerWatchdog(const QSqlDatabase &db)
{
    fired = false;
    const int socket = socketOf(db);
    timer_t id;
    if (socket < 0 || !timer(&id))
        return;
    watchedSocket = socket;
    setTimer(id, limitMs);
    m_armed = true;
}

ServerWatchdog::~ServerWatchdog()
{
    timer_t id;
    if (!m_armed || !timer(&id))
        return;
    setTimer(id, 0);
    watchedSocket = -1;
}

bool serverWatchdogFired()
{
    return fired;
}

void setServerWatchdogLimit(int ms)
{
    limitMs = ms;
}
