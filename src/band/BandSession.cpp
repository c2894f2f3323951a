// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandSession.h"

#include "BandCertificate.h"
#include "BandSong.h"
#include "Performance.h"
#include "Settings.h"
#include "frmBandView.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>

QStringList networkAddresses()
{
    QStringList addresses;
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : all)
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            addresses.append(address.toString());
    return addresses;
}

BandSession::BandSession(QObject *parent) : QObject(parent)
{
    // The session observes the song view for its whole life, so songShown and lineShown reach it
    // even while the band view is off, and a later start can send the last song at once.
    setSongViewObserver(this);
}

BandSession::~BandSession()
{
    // The observer is cleared only if it is still this session, so an observer installed since
    // then stays in place.
    if (songViewObserver() == this)
        setSongViewObserver(nullptr);
}

BandSession &bandSession()
{
    // The QPointer makes a new session if the old one was deleted, rather than returning a
    // dangling reference. The application object owns it, so it lasts until the application ends.
    static QPointer<BandSession> session;
    if (!session)
        session = new BandSession(QCoreApplication::instance());
    return *session;
}

bool BandSession::restore()
{
    // Only the first call in a run does anything, so opening the main window again does not
    // restart the server.
    if (m_restored)
        return false;
    m_restored = true;
    if (readSetting(BandSetting::On) != u"1")
        return false;
    QString error;
    // The error is not needed here: start keeps the reason in lastError for the dialog.
    start(error);
    return true;
}

bool BandSession::start(QString &error)
{
    QString code = readSetting(BandSetting::Code);
    // A code is made only when none is stored, and it is written back, so devices that joined keep
    // their code across restarts.
    if (code.isEmpty()) {
        code = newJoinCode();
        writeSetting(BandSetting::Code, code);
    }
    const QString chosen = readSetting(BandSetting::Interface);
    const QHostAddress address =
        chosen.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(chosen);
    bool isNumber = false;
    // A stored port that is not a number or is out of range falls back to DefaultBandPort. For
    // example "abc" gives 8090, "70000" gives 8090, and "0" passes through.
    const int port = readSetting(BandSetting::Port).toInt(&isNumber);
    std::optional<QSslConfiguration> tls;
    if (readSetting(BandSetting::Secure) == u"1") {
        QSslConfiguration configuration;
        // Without a certificate, a running server is stopped too, so turning secure on never
        // leaves the old server serving.
        if (!bandCertificate(configuration, error)) {
            m_server.stop();
            m_lastError = error;
            emit switchedOn(false);
            return false;
        }
        tls = configuration;
    }
    // 0 takes any free port.
    if (!m_server.start(address,
                        isNumber && port >= 0 && port < 65536 ? quint16(port) : DefaultBandPort,
                        code, error, tls)) {
        m_lastError = QStringLiteral("The band view could not start: ") + error;
        emit switchedOn(false);
        return false;
    }
    m_lastError.clear();
    writeSetting(BandSetting::On, QStringLiteral("1"));
    // What the old server sent is forgotten. If a song was shown before, the set goes out now, so
    // devices joining the new server see it at once.
    m_sentTags.clear();
    if (m_hasShown)
        publishSet();
    emit switchedOn(true);
    return true;
}

void BandSession::stop()
{
    m_server.stop();
    writeSetting(BandSetting::On, QStringLiteral("0"));
    emit switchedOn(false);
}

bool BandSession::makeNewCode(QString &error)
{
    if (!writeSetting(BandSetting::Code, newJoinCode())) {
        error =
            QStringLiteral("The new join code could not be stored in %1.").arg(settingsFileName());
        return false;
    }
    // While off, only the new code is stored. While on, start runs the server again with it.
    return !isOn() || start(error);
}

QString BandSession::address() const
{
    QString host = readSetting(BandSetting::Interface);
    if (host.isEmpty()) {
        const QStringList addresses = networkAddresses();
        host = addresses.isEmpty() ? QStringLiteral("127.0.0.1") : addresses.first();
    }
    // Where the server is running, the port is the one it holds, which matters when 0 let it take
    // any free port.
    const quint16 port = m_server.isRunning() ? m_server.port() : DefaultBandPort;
    return QStringLiteral("%1://%2:%3/?code=%4")
        .arg(readSetting(BandSetting::Secure) == u"1" ? QStringLiteral("https")
                                                      : QStringLiteral("http"))
        .arg(host)
        .arg(port)
        .arg(readSetting(BandSetting::Code));
}

void BandSession::songShown(const ShownSong &song, const PerformanceValues &values)
{
    m_shown = song;
    m_values = values;
    m_hasShown = true;
    if (!m_server.isRunning())
        return;
    QList<int> tags;
    for (const SongRow &row : values.SongList)
        tags.append(row.tag);
    // A single song is a set of its own; a performance sends its set once.
    if (tags.isEmpty() || tags != m_sentTags) {
        publishSet();
        return;
    }
    // The set is unchanged, so only the place moves. CurrentSongIndex counts from 1 and the server
    // from 0, so set row 3 is sent as 2.
    m_server.showSong(values.CurrentSongIndex - 1);
}

void BandSession::publishSet()
{
    QJsonArray songs;
    m_lineOfBlock.clear();
    const QList<SongRow> &list = m_values.SongList;
    int current = 0;
    // With no set list, the shown song is a set of one, at index 0.
    if (list.isEmpty()) {
        const BandSong band = bandSong(m_shown);
        songs.append(band.json);
        m_lineOfBlock.append(band.lineOfBlock);
    } else {
        current = m_values.CurrentSongIndex - 1;
        for (int row = 1; row <= list.size(); ++row) {
            ShownSong shown;
            // The shown song as the performance showed it; the others as it will.
            if (row - 1 == current)
                shown = m_shown;
            else if (!shownSongAt(list, row, PerformanceOptions(), shown))
                shown.SongTitle = list.at(row - 1).text;
            // A row whose song cannot be found still goes out, carrying only its title, so song
            // indices and set rows stay equal.
            const BandSong band = bandSong(shown);
            songs.append(band.json);
            m_lineOfBlock.append(band.lineOfBlock);
        }
    }
    // Recording the rows sent lets songShown tell a new set from a move within it.
    m_sentTags.clear();
    for (const SongRow &row : list)
        m_sentTags.append(row.tag);
    m_server.setSet(songs, current);
}

void BandSession::lineShown(int block)
{
    const int current = m_values.SongList.isEmpty() ? 0 : m_values.CurrentSongIndex - 1;
    if (!m_server.isRunning() || current < 0 || current >= m_lineOfBlock.size())
        return;
    // m_lineOfBlock holds one list per song, in set order. A block outside the current song's list
    // moves nothing.
    const QList<int> &lines = m_lineOfBlock.at(current);
    if (block >= 0 && block < lines.size())
        m_server.showLine(lines.at(block));
}

void BandSession::showJoining(QWidget *view)
{
    // The dialog is modal: exec returns only when it closes.
    frmBandView dialog(*this, view);
    dialog.exec();
}
