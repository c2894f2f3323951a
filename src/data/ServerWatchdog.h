#pragma once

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

private:
    bool m_armed = false;
};

// True when the last statement watched was cut off by the watchdog.
bool serverWatchdogFired();
// The limit, made shorter by tests of a stalled server.
void setServerWatchdogLimit(int ms);
