// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandClient.h"
#include "BandServer.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <vector>

namespace {

// Tests a BandServer that listens on the loopback interface and serves a page, its script and
// style, and a socket for devices holding the code `Code`. `init` gives each test a fresh server
// on a free port with a three-song set at index 0, and `cleanup` destroys it. `startServer` can
// replace that server with one built under other `BandLimits`. Plain HTTP goes through `answerTo`,
// which pumps the event loop so the same-thread server can reply. Devices are `BandClient` objects
// whose received JSON messages and `closed` flag are polled with the QTRY macros.
const QString Code = QStringLiteral("K7MXQ4");

// Builds the set as three songs, FIRST, SECOND and THIRD, all carrying the same notes text, which
// is empty by default. The queue test passes 200 KiB of notes so that every set message is far
// larger than a socket buffer.
QJsonArray threeSongs(const QString &notes = {})
{
    QJsonArray set;
    for (const char *title : {"FIRST", "SECOND", "THIRD"})
        set.append(QJsonObject{{QStringLiteral("title"), QLatin1String(title)},
                               {QStringLiteral("notes"), notes}});
    return set;
}

// Status code and body of one HTTP reply, as parsed by `answerTo`.
struct Answer
{
    int status = -1; // -1 when nothing listens
    QByteArray body;
};

// The answer to one raw request. The server runs on this thread: the answer is awaited in its
// event loop.
Answer answerTo(quint16 port, const QByteArray &request)
{
    // `connectToHost` is asynchronous. The request is held in the socket's write buffer and sent
    // once the connection is made inside the event-loop pumping below.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write(request);
    QByteArray reply;
    // Gives up after 20 seconds and parses whatever arrived by then.
    const QDeadlineTimer limit(20000);
    qsizetype headerEnd = -1;
    qsizetype length = 0;
    while (!limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        reply += socket.readAll();
        // A refused connection closes the socket with nothing read, so the default `Answer` with
        // status -1 is returned. `stopClosesEveryConnection` relies on this.
        if (socket.state() == QAbstractSocket::UnconnectedState && reply.isEmpty())
            return {};
        // The header end is looked up only until it is first found. Content-Length is located in a
        // lowercased copy so any capitalisation matches, and 15 is the length of
        // "content-length:". For example, "Content-Length: 2\r\n" gives " 2", which trims to 2. A
        // reply without the header counts as having no body.
        if (headerEnd < 0 && (headerEnd = reply.indexOf("\r\n\r\n")) >= 0) {
            const qsizetype at = reply.toLower().indexOf("content-length:");
            length = at < 0 ? 0
                            : reply.mid(at + 15, reply.indexOf("\r\n", at) - at - 15)
                                  .trimmed()
                                  .toLongLong();
        }
        // The reply is complete once the bytes after the four-byte blank line reach the announced
        // length. For example, a header ending at 100 with length 2 needs 106 bytes.
        if (headerEnd >= 0 && reply.size() >= headerEnd + 4 + length)
            break;
    }
    // The status is the second space-separated token of the status line, so "HTTP/1.1 403
    // Forbidden" gives 403. A reply with no space gives 0.
    const QList<QByteArray> parts = reply.split(' ');
    return {parts.size() > 1 ? parts.at(1).toInt() : 0, reply.mid(headerEnd + 4)};
}

int statusOf(quint16 port, const QByteArray &request)
{
    return answerTo(port, request).status;
}

// Minimal HTTP/1.1 GET request: a request line, a Host header and the blank line, with no body.
QByteArray get(const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
}

} // namespace

class TestBandServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageAndRefusals_data();
    void pageAndRefusals();
    void socketWithoutTheCodeIsClosed_data();
    void socketWithoutTheCodeIsClosed();
    void twentyDevicesFollowTheLeader();
    void aCutDeviceCatchesUpWithTheWholeState();
    void oneDeviceTooManyIsTurnedAway();
    void oversizedAndStrayMessages();
    void aDeviceThatReadsNothingCostsABoundedQueue();
    void aSilentDeviceIsLetGo();
    void stopClosesEveryConnection();
    void aTakenPortIsNamed();

private:
    // Owned by the test and reset in `cleanup`. `startServer` replaces it, destroying the server
    // that `init` made before the new one starts.
    std::unique_ptr<BandServer> m_server;
    quint16 m_port = 0;
    BandLimits m_limits;

    // Port 0 lets the system choose a free port, which `port()` then reports. A failed start marks
    // the test failed, but QVERIFY2 only returns from this helper.
    void startServer(BandLimits limits = {})
    {
        m_server = std::make_unique<BandServer>(limits);
        QString error;
        QVERIFY2(m_server->start(QHostAddress::LocalHost, 0, Code, error), qPrintable(error));
        m_port = m_server->port();
        // Every device that joins therefore first receives a state message with three songs and
        // current 0.
        m_server->setSet(threeSongs(), 0);
    }
};

void TestBandServer::init()
{
    startServer();
}

void TestBandServer::cleanup()
{
    m_server.reset();
}

// Only the page needs the code, while its script and style are served without it. Every path that
// climbs out or names a built-in resource path is 404, whether written plainly, percent-encoded or
// placed under a served name.
void TestBandServer::pageAndRefusals_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::newRow("the page with the code") << get("/?code=" + Code.toLatin1()) << 200;
    QTest::newRow("its script") << get("/band.js") << 200;
    QTest::newRow("its style") << get("/band.css") << 200;
    QTest::newRow("no code") << get("/") << 403;
    QTest::newRow("a wrong code") << get("/?code=AAAAAA") << 403;
    QTest::newRow("up and out") << get("/../../../etc/passwd") << 404;
    QTest::newRow("up and out, encoded") << get("/%2e%2e/%2e%2e/etc/passwd") << 404;
    QTest::newRow("under a served name") << get("/band.js/../../etc/hosts") << 404;
    QTest::newRow("a resource's own name") << get("/:/band/band.js") << 404;
    // A socket asked for without the code, or as a page: refused before it is made.
    QTest::newRow("a socket without the code")
        << QByteArray("GET /socket?code=AAAAAA HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                      "Sec-WebSocket-Version: 13\r\n\r\n")
        << 403;
    QTest::newRow("the socket's path as a page") << get("/socket?code=" + Code.toLatin1()) << 404;
    // Any method but GET is refused with 405, even when it carries the right code and a body.
    QTest::newRow("a write") << QByteArray("POST /?code=" + Code.toLatin1() +
                                           " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi")
                             << 405;
}

void TestBandServer::pageAndRefusals()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    // `answerTo` waits for the whole Content-Length body, so the size check below sees the
    // complete asset.
    const Answer answer = answerTo(m_port, request);
    QCOMPARE(answer.status, status);
    // What is served is built into the program, whole.
    if (status == 200)
        QVERIFY(answer.body.size() > 500);
}

void TestBandServer::socketWithoutTheCodeIsClosed_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("no code") << QString();
    QTest::newRow("a wrong code") << QStringLiteral("?code=AAAAAA");
    // The code is compared case-sensitively: the same letters in lower case are refused.
    QTest::newRow("the code in another case") << QStringLiteral("?code=k7mxq4");
}

void TestBandServer::socketWithoutTheCodeIsClosed()
{
    QFETCH(QString, query);
    BandClient client;
    client.open(m_port, query);
    // The server closes the socket before sending a state message, and the socket is never counted
    // as a device.
    QTRY_VERIFY(client.closed);
    QVERIFY(client.messages.isEmpty());
    QCOMPARE(m_server->deviceCount(), 0);
}

void TestBandServer::twentyDevicesFollowTheLeader()
{
    std::vector<std::unique_ptr<BandClient>> clients;
    // All twenty open at once, without waiting for each other, so the server has to handle
    // concurrent handshakes.
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<BandClient>());
        clients.back()->open(m_port, QStringLiteral("?code=") + Code);
    }
    QTRY_COMPARE(m_server->deviceCount(), 20);
    for (const auto &client : clients) {
        QTRY_COMPARE(client->messages.size(), 1);
        QCOMPARE(client->lastType(), QStringLiteral("state"));
        QCOMPARE(client->messages.first()[QStringLiteral("set")].toArray().size(), 3);
    }
    // The heartbeat slot is called directly rather than waiting for its timer. Each device must
    // then receive, in order, a song message, a line message and a beat after its state, which
    // makes four messages.
    m_server->showSong(2);
    m_server->showLine(7);
    m_server->tmrHeartbeat_Timer();
    for (const auto &client : clients) {
        QTRY_COMPARE(client->messages.size(), 4);
        QCOMPARE(client->messages.at(1)[QStringLiteral("type")].toString(), QStringLiteral("song"));
        QCOMPARE(client->messages.at(1)[QStringLiteral("current")].toInt(), 2);
        QCOMPARE(client->messages.at(2)[QStringLiteral("type")].toString(), QStringLiteral("line"));
        QCOMPARE(client->messages.at(2)[QStringLiteral("line")].toInt(), 7);
        QCOMPARE(client->lastType(), QStringLiteral("beat"));
    }
}

void TestBandServer::aCutDeviceCatchesUpWithTheWholeState()
{
    BandClient steady;
    BandClient cut;
    steady.open(m_port, QStringLiteral("?code=") + Code);
    cut.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_COMPARE(m_server->deviceCount(), 2);
    // `abort` drops the connection with no closing handshake, and the server must still notice and
    // uncount it.
    cut.socket.abort();
    QTRY_COMPARE(m_server->deviceCount(), 1);
    m_server->showSong(1);
    m_server->showLine(4);
    // On rejoining, the device gets a single state message that already carries the song and line
    // changed while it was away, instead of a replay of the song and line messages.
    cut.messages.clear();
    cut.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_COMPARE(cut.messages.size(), 1);
    const QJsonObject state = cut.messages.first();
    QCOMPARE(state[QStringLiteral("type")].toString(), QStringLiteral("state"));
    QCOMPARE(state[QStringLiteral("current")].toInt(), 1);
    QCOMPARE(state[QStringLiteral("line")].toInt(), 4);
    QCOMPARE(state[QStringLiteral("set")].toArray().size(), 3);
    // The steady device saw the state, the song and the line: three messages.
    QTRY_COMPARE(steady.messages.size(), 3);
}

void TestBandServer::oneDeviceTooManyIsTurnedAway()
{
    BandLimits limits;
    limits.maxDevices = 3;
    startServer(limits);
    std::vector<std::unique_ptr<BandClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<BandClient>());
        clients.back()->open(m_port, QStringLiteral("?code=") + Code);
        // Waiting for each count before opening the next keeps the three devices inside the limit
        // one by one.
        QTRY_COMPARE(m_server->deviceCount(), i + 1);
    }
    BandClient extra;
    extra.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_VERIFY(extra.closed);
    QVERIFY(extra.messages.isEmpty());
    QCOMPARE(m_server->deviceCount(), 3);
    // One leaving makes room again.
    clients.front()->socket.close();
    QTRY_COMPARE(m_server->deviceCount(), 2);
    extra.messages.clear();
    extra.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_COMPARE(extra.messages.size(), 1);
}

void TestBandServer::oversizedAndStrayMessages()
{
    BandClient hostile;
    BandClient other;
    hostile.open(m_port, QStringLiteral("?code=") + Code);
    other.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_COMPARE(m_server->deviceCount(), 2);
    // Malformed and unknown messages change nothing and cost the sender nothing.
    hostile.socket.sendTextMessage(QStringLiteral("{{{"));
    hostile.socket.sendTextMessage(QStringLiteral(R"({"type":"song","current":2})"));
    hostile.socket.sendTextMessage(QStringLiteral(R"({"type":"hello"})"));
    m_server->showLine(3);
    QTRY_COMPARE(hostile.messages.size(), 2);
    QCOMPARE(hostile.lastCurrent(), 0);
    QVERIFY(!hostile.closed);
    // A text message one character over the default `maxIncomingMessage` closes the sender only.
    hostile.socket.sendTextMessage(QString(BandLimits().maxIncomingMessage + 1, u'x'));
    QTRY_VERIFY(hostile.closed);
    QTRY_COMPARE(m_server->deviceCount(), 1);
    BandClient binary;
    binary.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_COMPARE(binary.messages.size(), 1);
    // A binary message also closes its sender, even a small one.
    binary.socket.sendBinaryMessage("\x01\x02");
    QTRY_VERIFY(binary.closed);
    // The remaining device still follows the leader after two others were thrown out.
    m_server->showSong(2);
    QTRY_COMPARE(other.lastCurrent(), 2);
    QVERIFY(!other.closed);
}

void TestBandServer::aDeviceThatReadsNothingCostsABoundedQueue()
{
    BandLimits limits;
    // The bound is 256 KiB, well under one set message of about 600 KiB.
    limits.maxQueuedBytes = 256 * 1024;
    startServer(limits);
    // A device that completes the handshake and then never reads.
    QTcpSocket stuck;
    // A one-byte read buffer stops Qt from draining the kernel buffer. Once the kernel buffers
    // fill, the server's writes to this device back up into its own queue.
    stuck.setReadBufferSize(1);
    stuck.connectToHost(QHostAddress::LocalHost, m_port);
    QVERIFY(stuck.waitForConnected(5000));
    // The handshake is written by hand because a `BandClient` would read everything it is sent.
    stuck.write("GET /socket?code=" + Code.toLatin1() +
                " HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QTRY_COMPARE(m_server->deviceCount(), 1);
    BandClient reader;
    reader.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_COMPARE(m_server->deviceCount(), 2);

    // Sets far larger than any socket buffer, sent as fast as the leader can change them.
    const QJsonArray big = threeSongs(QString(200 * 1024, u'n'));
    // One set message is roughly three notes of 200 KiB, which is 614400 bytes, before titles and
    // framing. The bound allows one such message plus 1024 bytes over the limit: 262144 + 614400 +
    // 1024 = 877568.
    const qint64 message = 3 * 200 * 1024;
    qint64 largest = 0;
    // Sixty set changes cycle current through 0, 1 and 2. `processEvents` lets the reader drain
    // and the server write between changes, and `largestQueue` is sampled after every change.
    for (int round = 0; round < 60; ++round) {
        m_server->setSet(big, round % 3);
        largest = std::max(largest, m_server->largestQueue());
        QCoreApplication::processEvents();
    }
    // The queue filled up to its bound, and no further.
    QVERIFY2(largest > limits.maxQueuedBytes && largest <= limits.maxQueuedBytes + message + 1024,
             qPrintable(QString::number(largest)));
    m_server->showSong(2);
    // The reader ends on the leader's last word, whatever it skipped on the way.
    QTRY_COMPARE_WITH_TIMEOUT(reader.lastCurrent(), 2, 30000);
    QVERIFY(m_server->largestQueue() <= limits.maxQueuedBytes + message + 1024);
}

void TestBandServer::aSilentDeviceIsLetGo()
{
    BandClient silent;
    BandClient answering;
    // This device answers every text message with a beat, including the first state, so it never
    // misses a heartbeat.
    connect(&answering.socket, &QWebSocket::textMessageReceived, &answering, [&answering] {
        answering.socket.sendTextMessage(QStringLiteral(R"({"type":"beat"})"));
    });
    silent.open(m_port, QStringLiteral("?code=") + Code);
    answering.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_COMPARE(m_server->deviceCount(), 2);
    // With N as the default `missedBeats`, the silent device survives N unanswered heartbeats. For
    // example, with N = 3, beats 1 to 3 leave two devices and beat 4 drops the silent one. The
    // drop happens inside the call, because the count is checked without waiting.
    const int beats = BandLimits().missedBeats;
    for (int beat = 1; beat <= beats; ++beat) {
        m_server->tmrHeartbeat_Timer();
        // Each beat answered before the next.
        QTRY_COMPARE(answering.messages.size(), beat + 1);
        QTRY_COMPARE(silent.messages.size(), beat + 1);
    }
    QCOMPARE(m_server->deviceCount(), 2);
    m_server->tmrHeartbeat_Timer();
    QCOMPARE(m_server->deviceCount(), 1);
    QTRY_VERIFY(silent.closed);
    QVERIFY(!answering.closed);
}

void TestBandServer::stopClosesEveryConnection()
{
    BandClient a;
    BandClient b;
    a.open(m_port, QStringLiteral("?code=") + Code);
    b.open(m_port, QStringLiteral("?code=") + Code);
    QTRY_COMPARE(m_server->deviceCount(), 2);
    // The spy is made after both devices joined, so its last emission must be the drop to 0 caused
    // by `stop`.
    QSignalSpy counted(m_server.get(), &BandServer::deviceCountChanged);
    m_server->stop();
    QTRY_VERIFY(a.closed && b.closed);
    QCOMPARE(m_server->deviceCount(), 0);
    QVERIFY(!m_server->isRunning());
    QCOMPARE(counted.last().first().toInt(), 0);
    // Nothing listens on the port after `stop`, so the connection is refused and `answerTo`
    // returns -1.
    QCOMPARE(statusOf(m_port, get("/band.js")), -1);
}

void TestBandServer::aTakenPortIsNamed()
{
    // Built with default limits, and it tries the port that the `init` server already holds.
    BandServer second;
    QString error;
    QVERIFY(!second.start(QHostAddress::LocalHost, m_port, Code, error));
    QVERIFY2(error.contains(QString::number(m_port)), qPrintable(error));
    QVERIFY(!second.isRunning());
}

QTEST_MAIN(TestBandServer)
#include "tst_bandserver.moc"
