// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceGate.h"

#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// How long a later copy waits for the running one to take its request.
constexpr int HandOverWait = 2000;

// A request is lines of UTF-8: its kind, then (for Front) the files.
const QByteArray Front = "front";
const QByteArray LibraryChanged = "library-changed";

bool send(const QByteArray &request)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceGate::socketPath());
    if (!socket.waitForConnected(HandOverWait))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(HandOverWait))
        return false;
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(HandOverWait);
}

} // namespace

InstanceGate::InstanceGate(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            // The request is whole when the later copy hangs up.
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                takeRequest(socket->readAll());
                socket->deleteLater();
            });
            if (socket->state() == QLocalSocket::UnconnectedState) {
                takeRequest(socket->readAll());
                socket->deleteLater();
            }
        }
    });
}

void InstanceGate::takeRequest(const QByteArray &request)
{
    QList<QByteArray> lines = request.split('\n');
    const QByteArray kind = lines.takeFirst();
    if (kind == LibraryChanged) {
        emit libraryChanged();
        return;
    }
    QStringList files;
    for (const QByteArray &line : std::as_const(lines)) {
        if (!line.isEmpty())
            files.append(QString::fromUtf8(line));
    }
    emit forwardRequested(files);
}

QString InstanceGate::socketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/melvane.socket");
}

bool InstanceGate::handOver(const QStringList &files)
{
    QByteArray request = Front;
    for (const QString &file : files)
        request += '\n' + file.toUtf8();
    return send(request);
}

void InstanceGate::tellLibraryChanged()
{
    send(LibraryChanged);
}

bool InstanceGate::listen()
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(socketPath()))
        return true;
    // Nobody answered on it (handOver came first), so the copy that made it is gone.
    return m_server.serverError() == QAbstractSocket::AddressInUseError &&
           QLocalServer::removeServer(socketPath()) && m_server.listen(socketPath());
}
