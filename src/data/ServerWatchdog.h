// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QSqlDatabase;

// A server whose process stopped, or whose machine froze, neither ends a statement at its time
// limit nor closes the connection, and the system beneath it keeps answering keep-alives: the
// statement would wait for ever. The watchdog closes the connection of a statement that outlives
// ServerWatchdogLimitMs (later than the server's own limit, which ends a slow statement first);
// the statement then fails as a lost connection, and the next step connects again.
constexpr int ServerWatchdogLimitMs = 75000;

// Watches db's statement for as long as it lives, when db is a server connection.
class ServerWatchdog
{
public:
    explicit ServerWatchdog(const QSqlDatabase &db);
    ~ServerWatchdog();
    ServerWatchdog(const ServerWatchdog &) = delete;
    ServerWatchdog &operator=(const ServerWatchdog &) = delete;
    bool armed() const { return m_armed; }

private:
    bool m_armed = false;
};

// True when the last statement watched was cut off by the watchdog, or by the user who stopped
// waiting for it (then serverWaitCancelled() is true as well).
bool serverWatchdogFired();
bool serverWaitCancelled();
// How many statements were cut off so far, by the watchdog or the user: work of several steps
// that must not go on after one was cut off compares it before and after each.
int serverCutOffCount();
// True when the last cut-off was the user's, who stopped waiting.
bool serverLastCutOffByUser();
// The limit, made shorter by tests of a stalled server.
void setServerWatchdogLimit(int ms);

// Runs step, a statement on db, under the watchdog and returns what it returns. A server's
// statement asked for on the application's thread runs on a thread of its own while the
// application's thread goes on with its events (windows stay drawn): once it has taken longer than
// a glance, the wait hook is told, and cancelServerWait() ends it as a stalled one.
bool runServerStep(const QSqlDatabase &db, const std::function<bool()> &step);
// How long a step may take before the wait hook is told; tests make it zero.
constexpr int ServerWaitGlanceMs = 250;
void setServerWaitGlance(int ms);
