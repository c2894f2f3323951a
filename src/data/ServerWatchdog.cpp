// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerWatchdog.h"
#include "SongDatabase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <future>
#include <libpq-fe.h>
#include <sys/socket.h>

namespace {

int limitMs = ServerWatchdogLimitMs;
// The socket of the statement watched, -1 when none is; the timer's thread reads it.
std::atomic<int> watchedSocket = -1;
std::atomic<bool> fired = false;
std::atomic<bool> cancelled = false;
std::atomic<int> cutOffs = 0;
std::atomic<bool> lastCutOffByUser = false;
std::function<void(bool)> waitHook;
int glanceMs = ServerWaitGlanceMs;
// The step of runServerStep() under way on its own thread; only the application's thread uses it.
std::future<bool> *stepUnderWay = nullptr;

// The blocked read of the statement watched ends at once.
void cutOffWatched()
{
    const int socket = watchedSocket.exchange(-1);
    if (socket < 0)
        return;
    fired = true;
    lastCutOffByUser = cancelled.load();
    ++cutOffs;
    ::shutdown(socket, SHUT_RDWR);
}

// Runs on a thread of the system's when the limit has passed.
void cutOff(sigval)
{
    cutOffWatched();
}

// One thread, kept, so that a statement does not pay for starting one.
QThreadPool &stepThread()
{
    static QThreadPool pool;
    static const bool made = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(made);
    return pool;
}

bool onApplicationThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool ready(const std::future<bool> &step, int ms)
{
    return step.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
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
    cancelled = false;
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

bool serverWaitCancelled()
{
    return cancelled;
}

int serverCutOffCount()
{
    return cutOffs;
}

bool serverLastCutOffByUser()
{
    return lastCutOffByUser;
}

void setServerWatchdogLimit(int ms)
{
    limitMs = ms;
}

bool runServerStep(const QSqlDatabase &db, const std::function<bool()> &step)
{
    if (stepUnderWay) {
        // An event handled during a wait asks for a step of its own: the connection serves one
        // at a time.
        stepUnderWay->wait();
        const ServerWatchdog watchdog(db);
        return step();
    }
    const ServerWatchdog watchdog(db);
    if (!watchdog.armed() || !onApplicationThread())
        return step();
    QEventLoop loop;
    std::promise<bool> result;
    std::future<bool> done = result.get_future();
    // Kept until the step's thread no longer touches the loop.
    std::promise<void> finished;
    stepThread().start([&] {
        result.set_value(step());
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        finished.set_value();
    });
    stepUnderWay = &done;
    if (!ready(done, glanceMs)) {
        if (waitHook)
            waitHook(true);
        // Input and sockets wait with the step: what they would start needs the connection.
        while (!ready(done, 0))
            loop.exec(QEventLoop::ExcludeSocketNotifiers);
        if (waitHook)
            waitHook(false);
    }
    stepUnderWay = nullptr;
    finished.get_future().wait();
    return done.get();
}

void setServerWaitHook(const std::function<void(bool waiting)> &hook)
{
    waitHook = hook;
}

void cancelServerWait()
{
    cancelled = true;
    cutOffWatched();
}

void setServerWaitGlance(int ms)
{
    glanceMs = ms;
}
