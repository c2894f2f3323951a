// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Where a library on a PostgreSQL server is: "postgresql://user@host:port/database", each part
// percent-encoded. A host that begins with "/" is the folder of the server's Unix socket.
constexpr int DefaultServerPort = 5432;

struct ServerAddress
{
    QString user;
    QString host;
    int port = DefaultServerPort;
    QString database;
};

// True when location names a server library rather than a file.
bool isServerAddress(const QString &location);
// No value when text is no such address or lacks the host or the database.
std::optional<ServerAddress> parseServerAddress(const QString &text);
QString serverAddressText(const ServerAddress &address);
