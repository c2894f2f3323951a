// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerAddress.h"

#include <QUrl>

namespace {

const QString Scheme = QStringLiteral("postgresql://");

QString encoded(const QString &part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

QString decoded(QStringView part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

} // namespace

bool isServerAddress(const QString &location)
{
    return location.startsWith(Scheme, Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::optional<ServerAddress> parseServerAddress(const QString &text)
{
    if (!isServerAddress(text))
        return std::nullopt;
    QStringView rest = QStringView(text).mid(text.indexOf(QLatin1String("://")) + 3);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    ServerAddress address;
    // Everything after the first slash is the database, decoded, so "%2F" in it becomes a "/".
    address.database = decoded(rest.mid(slash + 1));
    QStringView authority = rest.left(slash);
    // The last "@" ends the user, so a user holding an unencoded "@" still parses.
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        address.user = decoded(authority.left(at));
        authority = authority.mid(at + 1);
    }
    // "[::1]:5432": the brackets keep the colons of an IPv6 host apart from the port's.
    QStringView port;
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        // A bracketed host is taken as written, not percent-decoded; serverAddressText() writes it
        // back the same way.
        address.host = authority.mid(1, close - 1).toString();
        const QStringView after = authority.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(u':'))
            return std::nullopt;
        port = after.mid(1);
    } else {
        // The last colon starts the port: "host:6000" gives host "host" and port 6000.
        const qsizetype colon = authority.lastIndexOf(u':');
        address.host = decoded(colon < 0 ? authority : authority.left(colon));
        port = colon < 0 ? QStringView() : authority.mid(colon + 1);
    }
    // An empty port ("host" or "host:") keeps DefaultServerPort.
    if (!port.isEmpty()) {
        bool number = false;
        address.port = port.toInt(&number);
        // Only 1 to 65535 passes: "host:0", "host:70000" and "host:x" all give no value.
        if (!number || address.port <= 0 || address.port > 65535)
            return std::nullopt;
    }
    if (address.host.isEmpty() || address.database.isEmpty())
        return std::nullopt;
    return address;
}

QString serverAddressText(const ServerAddress &address)
{
    // A host with a colon is bracketed so that parseServerAddress() reads it whole; the port is
    // always written, even the default one.
    const QString host =
        address.host.contains(u':') ? u'[' + address.host + u']' : encoded(address.host);
    return Scheme + (address.user.isEmpty() ? QString() : encoded(address.user) + u'@') + host +
           u':' + QString::number(address.port) + u'/' + encoded(address.database);
}
