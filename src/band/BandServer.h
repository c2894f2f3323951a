// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <memory>
#include <optional>

class QTcpServer;
class QTimer;
class QWebSocket;

// What one server lets devices cost it.
struct BandLimits
{
    int maxDevices = 64;
    // Bytes sent to one device and not yet taken by its network; past this the device gets no
    // more until it has caught up, and then the whole state at once.
    qint64 maxQueuedBytes = 1024 * 1024;
    // A device only answers heartbeats: anything larger ends its connection.
    qint64 maxIncomingMessage = 1024;
    // Heartbeats a device may leave unanswered before it counts as gone (a phone that left the
    // network without a word), its place freed.
    int missedBeats = 3;
};

// The band view on the network: one port serves the page (GET /?code=CODE, with its script and
// style) and the socket (/socket?code=CODE), read-only. Every device gets the whole state as its
// first message, then each change:
//   {"type":"state","set":[song, ...],"current":i,"line":n}   (songs as BandSong.h describes)
//   {"type":"song","current":i,"line":n}   {"type":"line","current":i,"line":n}   {"type":"beat"}
// current counts from 0 (-1: nothing shown yet); line is the line of the song at the top of the
// leader's words. A device answers each heartbeat with {"type":"beat"}; what it says is not
// read beyond showing that it is there. A socket asked for with a wrong or missing code (403) or
// by one device too many (503) is refused before it is made; an oversized or binary message ends
// the connection. Nothing of the file system is served.
class BandServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit BandServer(BandLimits limits = {}, QObject *parent = nullptr);
    ~BandServer() override;

    // Listens on address and port (0: any free port), over https and wss with tls; false with the
    // reason in error. A running server is stopped first.
    bool start(const QHostAddress &address, quint16 port, const QString &joinCode, QString &error,
               const std::optional<QSslConfiguration> &tls = std::nullopt);
    // Closes every connection and the port.
    void stop();
    bool isRunning() const;
    quint16 port() const;
    QString joinCode() const { return m_joinCode; }
    int deviceCount() const { return int(m_devices.size()); }
    // The most bytes any device has waiting to be sent.
    qint64 largestQueue() const;

    // A new set (sent whole to every device), shown at current, at the top.
    void setSet(const QJsonArray &songs, int current);
    void showSong(int current);
    void showLine(int line);
    const QJsonArray &set() const { return m_set; }

public slots:
    // Every few seconds: a device that hears nothing for longer reconnects, and one that has not
    // answered the last missedBeats is let go.
    void tmrHeartbeat_Timer();

signals:
    void deviceCountChanged(int count);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Device
    {
        std::unique_ptr<QWebSocket> socket;
        qint64 queued = 0;
        // It missed messages while its queue was full: it gets the whole state when it drains.
        bool behind = false;
        // Heartbeats sent since the device last said anything.
        int unanswered = 0;
    };

    void acceptDevices();
    void removeDevice(QWebSocket *socket);
    Device *deviceOf(QWebSocket *socket);
    void send(Device &device, const QByteArray &message);
    void sendToAll(const QByteArray &message);
    QByteArray stateMessage() const;
    QByteArray placeMessage(const char *type) const;

    BandLimits m_limits;
    QTcpServer *m_tcp = nullptr;
    QTimer *m_tmrHeartbeat;
    QString m_joinCode;
    std::vector<Device> m_devices;
    QJsonArray m_set;
    int m_current = -1;
    int m_line = 0;
};

// A new join code: six letters and digits that cannot be mistaken for each other.
QString newJoinCode();
