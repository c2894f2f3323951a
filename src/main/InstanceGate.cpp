#include "InstanceGate.h"

#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// How long a later copy waits for the running one to take its request.
constexpr int HandOverWait = 2000;

} // namespace

InstanceGate::InstanceGate(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            socket->disconnectFromServer();
            socket->deleteLater();
            emit forwardRequested();
        }
    });
}

QString InstanceGate::socketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/melvane.socket");
}

bool InstanceGate::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    return socket.waitForConnected(HandOverWait);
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
