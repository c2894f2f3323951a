// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSslServer>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>

namespace {

// Interval of the heartbeat timer, in milliseconds.
constexpr int HeartbeatMs = 5000;

// Maps a URL path to the compiled-in resource served for it and that resource's content type.
struct PageFile
{
    const char *path;
    const char *resource;
    const char *mimeType;
};

// Everything the server hands out; no other path reaches anything.
constexpr PageFile PageFiles[] = {
    {"/", ":/band/band.html", "text/html; charset=utf-8"},
    {"/band.js", ":/band/band.js", "text/javascript; charset=utf-8"},
    {"/band.css", ":/band/band.css", "text/css; charset=utf-8"},
};

QByteArray resourceBytes(const char *name)
{
    QFile file(QString::fromLatin1(name));
    // A resource that cannot be opened is served as an empty body.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Six letters drawn from the 27 listed by the system random generator, which gives 27^6 =
// 387,420,489 possible codes.
QString newJoinCode()
{
    // No 0/O, 1/I/L, 5/S, 2/Z: read aloud or off a screen, nothing can be taken for another.
    static const QString letters = QStringLiteral("ABCDEFGHJKMNPQRTUVWXY346789");
    QString code;
    for (int i = 0; i < 6; ++i)
        code += letters.at(QRandomGenerator::system()->bounded(int(letters.size())));
    return code;
}

BandServer::BandServer(BandLimits limits, QObject *parent)
    : QAbstractHttpServer(parent), m_limits(limits), m_tmrHeartbeat(new QTimer(this))
{
    // The page is linked into a static library: nothing else names it.
    Q_INIT_RESOURCE(band);
    m_tmrHeartbeat->setInterval(HeartbeatMs);
    connect(m_tmrHeartbeat, &QTimer::timeout, this, &BandServer::tmrHeartbeat_Timer);
    // Each finished WebSocket handshake leads to acceptDevices.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &BandServer::acceptDevices);
}

BandServer::~BandServer()
{
    // Stopping in the destructor aborts every device and page socket first.
    stop();
}

bool BandServer::start(const QHostAddress &address, quint16 port, const QString &joinCode,
                       QString &error, const std::optional<QSslConfiguration> &tls)
{
    // Stopping first means a second start replaces the listener and drops every device connected
    // to the old one.
    stop();
    QTcpServer *tcp = nullptr;
    if (tls) {
        auto *secure = new QSslServer(this);
        secure->setSslConfiguration(*tls);
        tcp = secure;
    } else {
        tcp = new QTcpServer(this);
    }
    // On failure the new server is deleted and m_tcp stays null from stop, so isRunning returns
    // false and port returns 0.
    if (!tcp->listen(address, port)) {
        error = QStringLiteral("port %1 on %2: %3")
                    .arg(port)
                    .arg(address.toString(), tcp->errorString());
        delete tcp;
        return false;
    }
    m_tcp = tcp;
    // Hands the listening socket to the HTTP server, which then calls handleRequest for each
    // request.
    bind(m_tcp);
    m_joinCode = joinCode;
    m_tmrHeartbeat->start();
    return true;
}

void BandServer::stop()
{
    m_tmrHeartbeat->stop();
    // Read before the move below, which empties m_devices.
    const bool hadDevices = !m_devices.empty();
    // Taken out first: a socket's disconnected signal must not find itself in the list.
    std::vector<Device> devices = std::move(m_devices);
    // A moved-from vector is valid but unspecified, so it is cleared explicitly.
    m_devices.clear();
    for (Device &device : devices) {
        // Dropping this object's connections keeps the disconnected handler from calling
        // removeDevice during the abort.
        device.socket->disconnect(this);
        device.socket->abort();
    }
    if (m_tcp) {
        m_tcp->close();
        // The page connections of the server go with it.
        for (QObject *child : m_tcp->children())
            if (auto *socket = qobject_cast<QAbstractSocket *>(child))
                socket->abort();
        // deleteLater rather than delete, so deletion waits for the event loop.
        m_tcp->deleteLater();
        m_tcp = nullptr;
    }
    // The count signal is emitted only when there were devices to lose.
    if (hadDevices)
        emit deviceCountChanged(0);
}

bool BandServer::isRunning() const
{
    return m_tcp && m_tcp->isListening();
}

quint16 BandServer::port() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

// Returns the most bytes waiting to any one device, or 0 with none.
qint64 BandServer::largestQueue() const
{
    qint64 largest = 0;
    for (const Device &device : m_devices)
        largest = std::max(largest, device.queued);
    return largest;
}

bool BandServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    const bool hasCode = request.query().queryItemValue(QStringLiteral("code")) == m_joinCode;
    // A socket is made only for the code and while there is room: true without an answer lets
    // the connection become a socket; false refuses it before it costs anything more.
    if (request.value(QByteArrayLiteral("upgrade")).compare("websocket", Qt::CaseInsensitive) == 0)
        return path == u"/socket" && hasCode && deviceCount() < m_limits.maxDevices;
    const auto file =
        std::find_if(std::begin(PageFiles), std::end(PageFiles),
                     [&path](const PageFile &f) { return path == QLatin1String(f.path); });
    // Paths outside PageFiles return false and are answered by missingHandler.
    if (file == std::end(PageFiles))
        return false;
    QHttpServerResponder responder = makeResponder(request, socket);
    // A known path with a method other than GET gets 405.
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write(QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    // Only the page itself needs the code; its script and style sheet are served without it.
    if (path == u"/" && !hasCode) {
        responder.write(QByteArrayLiteral("Ask the leader for the band view's address with its "
                                          "join code."),
                        QByteArrayLiteral("text/plain; charset=utf-8"),
                        QHttpServerResponder::StatusCode::Forbidden);
        return true;
    }
    // The page always asks for the latest; a device kept from an older run gets the new one.
    responder.write(resourceBytes(file->resource),
                    {{QByteArrayLiteral("Content-Type"), QByteArray(file->mimeType)},
                     {QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache")}});
    return true;
}

void BandServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // A request that is not a socket upgrade to /socket gets 404. A socket upgrade with the right
    // code was refused only because there was no room, so it gets 503. One without the right code
    // gets 403.
    const bool socketAsked =
        request.value(QByteArrayLiteral("upgrade")).compare("websocket", Qt::CaseInsensitive) ==
            0 &&
        request.url().path() == u"/socket";
    const bool hasCode = request.query().queryItemValue(QStringLiteral("code")) == m_joinCode;
    makeResponder(request, socket)
        .write(!socketAsked ? QHttpServerResponder::StatusCode::NotFound
               : hasCode    ? QHttpServerResponder::StatusCode::ServiceUnavailable
                            : QHttpServerResponder::StatusCode::Forbidden);
}

void BandServer::acceptDevices()
{
    // Drains every waiting connection, since one signal may stand for several handshakes.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        // Handshakes finished together may pass the count made before each.
        if (int(m_devices.size()) >= m_limits.maxDevices) {
            socket->close(QWebSocketProtocol::CloseCodeTooMuchData,
                          QStringLiteral("too many devices"));
            // Released from the unique_ptr and deleted later, so the close frame can still be sent
            // first.
            socket.release()->deleteLater();
            continue;
        }
        QWebSocket *raw = socket.get();
        // Frames and whole messages are both capped at maxIncomingMessage.
        raw->setMaxAllowedIncomingFrameSize(quint64(m_limits.maxIncomingMessage));
        raw->setMaxAllowedIncomingMessageSize(quint64(m_limits.maxIncomingMessage));
        connect(raw, &QWebSocket::disconnected, this, [this, raw] { removeDevice(raw); });
        // Written bytes come off the device's queue, never below zero. A device marked behind gets
        // the full state again once its queue falls to half of maxQueuedBytes: with a limit of
        // 1,000,000 bytes, that is at 500,000.
        connect(raw, &QWebSocket::bytesWritten, this, [this, raw](qint64 written) {
            Device *device = deviceOf(raw);
            if (!device)
                return;
            device->queued = std::max<qint64>(0, device->queued - written);
            if (device->behind && device->queued <= m_limits.maxQueuedBytes / 2) {
                device->behind = false;
                send(*device, stateMessage());
            }
        });
        // The page only greets and answers heartbeats: nothing it says changes anything.
        connect(raw, &QWebSocket::textMessageReceived, this, [this, raw] {
            if (Device *device = deviceOf(raw))
                device->unanswered = 0;
        });
        // A binary message closes the socket.
        connect(raw, &QWebSocket::binaryMessageReceived, this,
                [raw] { raw->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
        // The new device is sent the full state at once, so it starts from the current set, song
        // and line.
        m_devices.push_back({std::move(socket), 0, false, 0});
        send(m_devices.back(), stateMessage());
        emit deviceCountChanged(deviceCount());
    }
}

void BandServer::removeDevice(QWebSocket *socket)
{
    // A socket already removed, by stop or the heartbeat, is not found, and the call does nothing.
    const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                 [socket](const Device &d) { return d.socket.get() == socket; });
    if (it == m_devices.end())
        return;
    it->socket->disconnect(this);
    // Deleted later because this may run inside the socket's own disconnected signal.
    it->socket.release()->deleteLater();
    m_devices.erase(it);
    emit deviceCountChanged(deviceCount());
}

// Linear search; returns null once the device has been removed.
BandServer::Device *BandServer::deviceOf(QWebSocket *socket)
{
    for (Device &device : m_devices)
        if (device.socket.get() == socket)
            return &device;
    return nullptr;
}

void BandServer::send(Device &device, const QByteArray &message)
{
    // Past maxQueuedBytes, the message is dropped and the device is marked behind. The
    // bytesWritten handler later sends the full state, which stands in for every message dropped.
    if (device.queued > m_limits.maxQueuedBytes) {
        device.behind = true;
        return;
    }
    // The queue grows by the byte count sendTextMessage returns.
    device.queued += device.socket->sendTextMessage(QString::fromUtf8(message));
}

void BandServer::sendToAll(const QByteArray &message)
{
    for (Device &device : m_devices)
        send(device, message);
}

// The full state: the set, the current song and the line. Sent to new devices and to devices
// catching up.
QByteArray BandServer::stateMessage() const
{
    return json({{QStringLiteral("type"), QStringLiteral("state")},
                 {QStringLiteral("set"), m_set},
                 {QStringLiteral("current"), m_current},
                 {QStringLiteral("line"), m_line}});
}

// Only the place in the set (current song and line), labelled with type.
QByteArray BandServer::placeMessage(const char *type) const
{
    return json({{QStringLiteral("type"), QLatin1String(type)},
                 {QStringLiteral("current"), m_current},
                 {QStringLiteral("line"), m_line}});
}

void BandServer::setSet(const QJsonArray &songs, int current)
{
    m_set = songs;
    m_current = current;
    m_line = 0;
    sendToAll(stateMessage());
}

void BandServer::showSong(int current)
{
    m_current = current;
    m_line = 0;
    sendToAll(placeMessage("song"));
}

void BandServer::showLine(int line)
{
    // Moving to the line already shown sends nothing.
    if (line == m_line)
        return;
    m_line = line;
    sendToAll(placeMessage("line"));
}

// Each tick raises every device's count of unanswered beats, and any text message resets it. A
// device is dropped once the count passes missedBeats: with missedBeats 3, on the fourth tick
// without an answer, about 20 s in.
void BandServer::tmrHeartbeat_Timer()
{
    std::vector<QWebSocket *> gone;
    for (Device &device : m_devices)
        if (++device.unanswered > m_limits.missedBeats)
            gone.push_back(device.socket.get());
    // Sockets are collected first because removeDevice erases from m_devices, which would break
    // the loop above.
    for (QWebSocket *socket : gone) {
        // The abort may already remove the device through its disconnected handler; the explicit
        // removeDevice call then finds nothing.
        socket->abort();
        removeDevice(socket);
    }
    // The beat goes out after the removals, so only devices still connected receive it.
    sendToAll(json({{QStringLiteral("type"), QStringLiteral("beat")}}));
}
