// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BandServer.h"
#include "PerformanceValues.h"
#include "ShownSong.h"
#include "SongViewObserver.h"

#include <QObject>
#include <QStringList>

// The settings the band view keeps between runs.
namespace BandSetting {
// "1" while the leader has the band view on; off when missing.
inline const QString On = QStringLiteral("BandViewOn");
// The address of the network it serves; empty for every network.
inline const QString Interface = QStringLiteral("BandViewInterface");
inline const QString Port = QStringLiteral("BandViewPort");
// Kept until the leader makes a new one, so that a device that joined once rejoins after a restart.
inline const QString Code = QStringLiteral("BandViewCode");
// "1": https with the band view's own certificate, for browsers that keep the screen on only for
// a secure page; off when missing.
inline const QString Secure = QStringLiteral("BandViewSecure");
} // namespace BandSetting

constexpr quint16 DefaultBandPort = 8090;

// The band view of one run of the program: follows the song view (as its observer, installed
// for the session's life) and serves what it shows to the band's devices while it is on.
class BandSession : public QObject, public SongViewObserver
{
    Q_OBJECT
public:
    explicit BandSession(QObject *parent = nullptr);
    ~BandSession() override;

    // Turns the band view on as it was left at the last run, once a run; true when it tried (it
    // was left on), whether it started or not (lastError).
    bool restore();
    // Starts (or restarts) serving on the stored network and port with the stored code; false with
    // the reason in error. Remembers that it is on.
    bool start(QString &error);
    void stop();
    bool isOn() const { return m_server.isRunning(); }
    // Why the last start failed; empty after one that worked.
    QString lastError() const { return m_lastError; }
    // A new join code, stored; a running server goes on with it and drops the devices that
    // joined with the old one.
    bool makeNewCode(QString &error);
    // The page's address with the code, as the devices open it.
    QString address() const;
    BandServer &server() { return m_server; }

    void songShown(const ShownSong &song, const PerformanceValues &values) override;
    void lineShown(int block) override;
    void showJoining(QWidget *view) override;

signals:
    void switchedOn(bool on);

private:
    // Sends the set of the last song shown, the whole of it.
    void publishSet();

    BandServer m_server;
    ShownSong m_shown;
    PerformanceValues m_values;
    bool m_hasShown = false;
    // The set list rows as last sent; a new performance sends the whole set again.
    QList<int> m_sentTags;
    QList<QList<int>> m_lineOfBlock;
    bool m_restored = false;
    QString m_lastError;
};

// The run's band view, made on first use and kept until the application ends: the main window
// comes and goes, the devices stay connected.
BandSession &bandSession();

// The addresses of this computer's networks a device can reach (IPv4, not loopback).
QStringList networkAddresses();
