// SPDX-License-Identifier: GPL-3.0-or-later
// The band view: how long the leader's Next takes to reach 20 devices on loopback, beside a bare
// WebSocket server sending the same message to 20 devices in the same run (the floor); and the
// leader's frame (a song view built, filled and painted) with 20 devices served, beside the same
// frame with the band view off. The devices run on a thread of their own, as phones would on
// their own hardware.

#include "BandServer.h"
#include "BandSession.h"
#include "BandSong.h"
#include "BenchSupport.h"
#include "PerformanceValues.h"
#include "Settings.h"
#include "ShownSong.h"
#include "frmShowSong.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

namespace {

constexpr int Devices = 20;
constexpr int Rounds = 300;

QElapsedTimer sinceStart;
std::atomic<qint64> sentAt{0};
std::atomic<int> received{0};
std::mutex delaysLock;
std::vector<qint64> delays; // written by the devices' threads while a round is awaited

ShownSong sampleSong(int n)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0"
                                 "\\blue0;\\red0\\green0\\blue0;}\\f0\\fs20 ");
    for (int i = 0; i < 40; ++i)
        rtf += QStringLiteral("\\cf1\\b G      D/F#      Em7\\cf2\\b0\\par Line %1 of the song "
                              "with its words\\par ")
                   .arg(i);
    ShownSong song;
    song.SongTitle = QStringLiteral("SONG %1").arg(n);
    song.SongKey = QStringLiteral("G Major");
    song.SongWords = rtf + u'}';
    return song;
}

// The devices: each takes note of when a message reaches it.
class DeviceThread : public QThread
{
public:
    explicit DeviceThread(QUrl url) : m_url(std::move(url)) {}

protected:
    void run() override
    {
        std::vector<std::unique_ptr<QWebSocket>> sockets;
        for (int i = 0; i < Devices; ++i) {
            auto socket = std::make_unique<QWebSocket>();
            QObject::connect(socket.get(), &QWebSocket::textMessageReceived,
                             [](const QString &text) {
                                 const qint64 at = sinceStart.nsecsElapsed();
                                 // Only a round's move counts: states and heartbeats do not.
                                 if (sentAt.load() == 0 || !text.contains(u"\"song\""))
                                     return;
                                 const std::lock_guard lock(delaysLock);
                                 delays.push_back(at - sentAt.load());
                                 ++received;
                             });
            socket->open(m_url);
            sockets.push_back(std::move(socket));
        }
        exec();
    }

private:
    QUrl m_url;
};

// Waits in the event loop until every device has the round's message.
void awaitRound()
{
    while (received.load() < Devices)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Figures
{
    double p50;
    double p99;
};

Figures percentiles(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) {
        return double(values.at(std::min(values.size() - 1, size_t(q * values.size())))) / 1e6;
    };
    return {at(0.50), at(0.99)};
}

template <typename Send> Figures propagation(Send send)
{
    {
        const std::lock_guard lock(delaysLock);
        delays.clear();
    }
    for (int round = 0; round < Rounds; ++round) {
        received = 0;
        {
            const std::lock_guard lock(delaysLock);
            sentAt = sinceStart.nsecsElapsed();
        }
        send(round);
        awaitRound();
        sentAt = 0;
    }
    const std::lock_guard lock(delaysLock);
    return percentiles(delays);
}

void waitForDevices(const std::function<int()> &count)
{
    while (count() < Devices)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double frameMs(int n)
{
    QElapsedTimer timer;
    timer.start();
    PerformanceValues values;
    frmShowSong view(values);
    view.fill(sampleSong(n));
    view.resize(1280, 800);
    view.grab();
    return double(timer.nsecsElapsed()) / 1e6;
}

Figures frames()
{
    std::vector<qint64> times;
    for (int n = 0; n < 60; ++n)
        times.push_back(qint64(frameMs(n) * 1e6));
    return percentiles(times);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    useOwnFolders(dir);
    QApplication app(argc, argv);
    sinceStart.start();

    // The band view with a set of 20 songs.
    BandServer server;
    QString error;
    if (!server.start(QHostAddress::LocalHost, 0, QStringLiteral("BENCH1"), error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QJsonArray set;
    for (int n = 0; n < 20; ++n)
        set.append(bandSong(sampleSong(n)).json);
    server.setSet(set, 0);
    DeviceThread bandDevices(
        QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?code=BENCH1").arg(server.port())));
    bandDevices.start();
    waitForDevices([&server] { return server.deviceCount(); });

    // The floor: a bare WebSocket server sending the same message to its 20 devices.
    QWebSocketServer bare(QStringLiteral("floor"), QWebSocketServer::NonSecureMode);
    bare.listen(QHostAddress::LocalHost);
    std::vector<QWebSocket *> bareDevices;
    QObject::connect(&bare, &QWebSocketServer::newConnection, [&] {
        while (bare.hasPendingConnections())
            bareDevices.push_back(bare.nextPendingConnection());
    });
    DeviceThread floorDevices(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(bare.serverPort())));
    floorDevices.start();
    waitForDevices([&bareDevices] { return int(bareDevices.size()); });

    const QString message = QStringLiteral(R"({"type":"song","current":%1,"line":0})");
    // Interleaved passes, so that neither side has the machine to itself.
    std::vector<Figures> band;
    std::vector<Figures> floor;
    for (int pass = 0; pass < 3; ++pass) {
        floor.push_back(propagation([&](int round) {
            const QString text = message.arg(round % 20);
            for (QWebSocket *device : bareDevices)
                device->sendTextMessage(text);
        }));
        band.push_back(propagation([&](int round) { server.showSong(round % 20); }));
    }
    const auto median = [](std::vector<Figures> runs, double Figures::*field) {
        std::sort(runs.begin(), runs.end(),
                  [field](const Figures &a, const Figures &b) { return a.*field < b.*field; });
        return runs.at(runs.size() / 2).*field;
    };
    const double p50 = median(band, &Figures::p50);
    const double p99 = median(band, &Figures::p99);
    const double floor50 = median(floor, &Figures::p50);
    const double floor99 = median(floor, &Figures::p99);
    std::printf("Band view Next to %d devices p50: %7.3f ms  floor (bare WebSocket) %7.3f ms  "
                "ratio %.2f\n",
                Devices, p50, floor50, p50 / floor50);
    std::printf("Band view Next to %d devices p99: %7.3f ms  floor (bare WebSocket) %7.3f ms  "
                "ratio %.2f (target: ratio <= 1.5, p99 < 100 ms)\n",
                Devices, p99, floor99, p99 / floor99);

    // The leader's frame: off, then on with 20 devices following.
    const Figures off = frames();
    writeSetting(BandSetting::Interface, QStringLiteral("127.0.0.1"));
    writeSetting(BandSetting::Port, QStringLiteral("0"));
    BandSession &session = bandSession();
    if (!session.start(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    DeviceThread followers(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket?code=%2")
                                    .arg(session.server().port())
                                    .arg(readSetting(BandSetting::Code))));
    followers.start();
    waitForDevices([&session] { return session.server().deviceCount(); });
    const Figures on = frames();
    std::printf("Leader's frame with %d devices p50: %7.3f ms  floor (band view off) %7.3f ms  "
                "ratio %.2f\n",
                Devices, on.p50, off.p50, on.p50 / off.p50);
    std::printf("Leader's frame with %d devices p99: %7.3f ms  floor (band view off) %7.3f ms  "
                "ratio %.2f\n",
                Devices, on.p99, off.p99, on.p99 / off.p99);

    for (DeviceThread *devices : {&bandDevices, &floorDevices, &followers}) {
        devices->quit();
        devices->wait();
    }
    return 0;
}
