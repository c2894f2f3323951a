// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandClient.h"
#include "BandSession.h"
#include "DataFolder.h"
#include "PerformanceValues.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "ShownSong.h"
#include "SongDatabase.h"
#include "TempDatabase.h"
#include "frmBandView.h"
#include "frmShowSong.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

namespace {

QString longWords(const QString &title)
{
    QString lines = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255"
                                   "\\green0\\blue0;\\red0\\green0\\blue0;}\\f0\\fs20 ");
    for (int i = 0; i < 60; ++i)
        lines +=
            QStringLiteral("\\cf1\\b G     D\\cf2\\b0\\par %1 line %2\\par ").arg(title).arg(i);
    return lines + u'}';
}

// Loads a library song by id and copies its title, key, words and id into the `ShownSong` that a
// view's `fill` takes.
ShownSong shownFromLibrary(int id)
{
    Song song;
    FindSong(id, song);
    ShownSong shown;
    shown.SongTitle = song.SongTitle;
    shown.SongKey = song.SongKey;
    shown.SongWords = song.Words;
    shown.SongID = id;
    return shown;
}

// Title of the entry at `index` in a state message's set array.
QString titleAt(const QJsonObject &state, int index)
{
    return state[QStringLiteral("set")].toArray().at(index)[QStringLiteral("title")].toString();
}

} // namespace

class TestBandSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void followsTheSongViewThroughASet();
    void aSingleSongIsASetOfItsOwn();
    void turnedOnAsLeftWithTheSameCode();
    void aNewCodeTurnsAwayTheOldDevices();
    void aPortInUseIsToldAndLeavesItOff();
    void theDialogShowsHowToJoinAndWhoHas();
    void overHttpsWithItsOwnCertificate();

private:
    // Opened once in `initTestCase` and kept for every test, so the three songs persist.
    TempDatabase m_db;
    std::unique_ptr<BandSession> m_session;
    quint16 port() { return m_session->server().port(); }
    // Reads the code from settings on every call, so it follows `makeNewCode`.
    QString query() { return QStringLiteral("?code=") + readSetting(BandSetting::Code); }
};

void TestBandSession::initTestCase()
{
    QVERIFY(m_db.open());
    // Later tests look songs up by ids 1 to 3 and expect FIRST, SECOND and THIRD, so the fresh
    // database must number them in this order.
    for (const char *title : {"FIRST", "SECOND", "THIRD"})
        QVERIFY(SaveSong(QLatin1String(title), QStringLiteral("G Major"),
                         longWords(QLatin1String(title)), {}, 0, 0));
}

void TestBandSession::init()
{
    // Clearing settings stops a code, an on flag or a secure flag left by an earlier test from
    // carrying over.
    SettingsStore().clear();
    writeSetting(BandSetting::Interface, QStringLiteral("127.0.0.1"));
    // Any free port: tests run side by side.
    writeSetting(BandSetting::Port, QStringLiteral("0"));
    m_session = std::make_unique<BandSession>();
}

void TestBandSession::cleanup()
{
    m_session.reset();
}

void TestBandSession::followsTheSongViewThroughASet()
{
    QString error;
    QVERIFY2(m_session->start(error), qPrintable(error));
    BandClient device;
    device.open(port(), query());
    QTRY_COMPARE(device.messages.size(), 1);
    // Before any song is shown, the state's current is -1.
    QCOMPARE(device.lastCurrent(), -1);

    PerformanceValues values;
    // The set list's rows carry song ids in their tags. `CurrentSongIndex` 2 becomes current 1 in
    // the state, and 3 becomes current 2, so the view counts from 1 and the band from 0.
    for (int id = 1; id <= 3; ++id) {
        SongRow row;
        row.tag = id;
        values.SongList.append(row);
    }
    values.CurrentSongIndex = 2;
    {
        frmShowSong view(values);
        // With the session running, the view shows its band button.
        QVERIFY(!view.findChild<QPushButton *>(QStringLiteral("cmdBand"))->isHidden());
        view.fill(shownFromLibrary(2));
        QTRY_COMPARE(device.messages.size(), 2);
        const QJsonObject state = device.messages.last();
        QCOMPARE(state[QStringLiteral("type")].toString(), QStringLiteral("state"));
        QCOMPARE(state[QStringLiteral("current")].toInt(), 1);
        // Every song of the set, read as the performance shows it.
        QCOMPARE(titleAt(state, 0), QStringLiteral("FIRST"));
        QCOMPARE(titleAt(state, 1), QStringLiteral("SECOND"));
        QCOMPARE(titleAt(state, 2), QStringLiteral("THIRD"));

        // A page down: the line now at the top of the leader's words.
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar *bar = view.rtfWords()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        device.messages.clear();
        QTest::keyClick(&view, Qt::Key_PageDown);
        QTRY_VERIFY(!device.messages.isEmpty());
        QCOMPARE(device.lastType(), QStringLiteral("line"));
        const int topBlock = view.rtfWords()->cursorForPosition(QPoint(0, 0)).blockNumber();
        QVERIFY(topBlock > 0);
        // A chord line and its words are one line of the page.
        QCOMPARE(device.messages.last()[QStringLiteral("line")].toInt(), topBlock / 2);
        bar->setValue(0);
        QTRY_COMPARE(device.messages.last()[QStringLiteral("line")].toInt(), 0);
    }
    // The next song of the same set: only the move is sent.
    values.CurrentSongIndex = 3;
    device.messages.clear();
    // A new view over the same set list sends only a song message with current 2, not a new state.
    frmShowSong next(values);
    next.fill(shownFromLibrary(3));
    QTRY_COMPARE(device.messages.size(), 1);
    QCOMPARE(device.lastType(), QStringLiteral("song"));
    QCOMPARE(device.lastCurrent(), 2);
}

void TestBandSession::aSingleSongIsASetOfItsOwn()
{
    PerformanceValues values;
    frmShowSong view(values);
    // Shown while the band view is off: sent when it comes on.
    view.fill(shownFromLibrary(3));
    QString error;
    QVERIFY2(m_session->start(error), qPrintable(error));
    BandClient device;
    device.open(port(), query());
    QTRY_COMPARE(device.messages.size(), 1);
    QCOMPARE(device.lastCurrent(), 0);
    QCOMPARE(device.messages.last()[QStringLiteral("set")].toArray().size(), 1);
    QCOMPARE(titleAt(device.messages.last(), 0), QStringLiteral("THIRD"));
}

void TestBandSession::turnedOnAsLeftWithTheSameCode()
{
    // With no on flag stored, `restore` leaves the session off.
    m_session->restore();
    QVERIFY(!m_session->isOn());
    QString error;
    QVERIFY(m_session->start(error));
    const QString code = readSetting(BandSetting::Code);
    QCOMPARE(code.size(), 6);
    QVERIFY(m_session->address().endsWith(QStringLiteral("/?code=") + code));
    // The program ends and starts again.
    m_session = std::make_unique<BandSession>();
    QSignalSpy switched(m_session.get(), &BandSession::switchedOn);
    m_session->restore();
    QVERIFY(m_session->isOn());
    QCOMPARE(switched.count(), 1);
    QCOMPARE(readSetting(BandSetting::Code), code);
    BandClient device;
    device.open(port(), QStringLiteral("?code=") + code);
    QTRY_COMPARE(device.messages.size(), 1);
    // `stop` closes the devices and stores the on flag as "0".
    m_session->stop();
    QTRY_VERIFY(device.closed);
    QCOMPARE(readSetting(BandSetting::On), QStringLiteral("0"));
}

void TestBandSession::aNewCodeTurnsAwayTheOldDevices()
{
    QString error;
    QVERIFY(m_session->start(error));
    const QString old = query();
    BandClient device;
    device.open(port(), old);
    QTRY_COMPARE(device.messages.size(), 1);
    // A new code closes the devices joined under the old one, and the old code is then refused
    // before any state is sent.
    QVERIFY(m_session->makeNewCode(error));
    QVERIFY(query() != old);
    QTRY_VERIFY(device.closed);
    device.messages.clear();
    device.open(port(), old);
    QTRY_VERIFY(device.closed);
    QVERIFY(device.messages.isEmpty());
    BandClient joined;
    joined.open(port(), query());
    QTRY_COMPARE(joined.messages.size(), 1);
}

void TestBandSession::aPortInUseIsToldAndLeavesItOff()
{
    QTcpServer holder;
    // `holder` occupies a port on the session's interface, so the session's listen there must
    // fail.
    QVERIFY(holder.listen(QHostAddress(QStringLiteral("127.0.0.1"))));
    writeSetting(BandSetting::Port, QString::number(holder.serverPort()));
    // Left on at the last run: tried once, and the reason kept for the leader.
    writeSetting(BandSetting::On, QStringLiteral("1"));
    // The first `restore` reports true and the second false, while the session stays off.
    // `lastError` names the occupied port.
    QVERIFY(m_session->restore());
    QVERIFY(!m_session->restore());
    QVERIFY(!m_session->isOn());
    QVERIFY(m_session->lastError().contains(QString::number(holder.serverPort())));
    QString error;
    // A start asked for explicitly fails the same way, and `lastError` again names the port.
    QVERIFY(!m_session->start(error));
    QVERIFY(!m_session->isOn());
    QVERIFY2(m_session->lastError().contains(QString::number(holder.serverPort())),
             qPrintable(m_session->lastError()));
}

void TestBandSession::theDialogShowsHowToJoinAndWhoHas()
{
    // The dialog reads the session's state. Its checkbox starts and stops the session, its labels
    // follow the address and device count, and `cmdNewCode` makes a new code.
    frmBandView dialog(*m_session);
    const auto label = [&dialog](const char *name) {
        return dialog.findChild<QLabel *>(QLatin1String(name));
    };
    QCOMPARE(label("lblAddress")->text(), QStringLiteral("The band view is off."));
    auto *chkBandView = dialog.findChild<QCheckBox *>(QStringLiteral("chkBandView"));
    chkBandView->click();
    QVERIFY(m_session->isOn());
    const QString address = m_session->address();
    QVERIFY(label("lblAddress")->text().endsWith(address));
    // The join address is also shown as a QR image, which must be square.
    const QImage qr = label("lblQrCode")->pixmap().toImage();
    QVERIFY(!qr.isNull());
    QCOMPARE(qr.width(), qr.height());
    QCOMPARE(label("lblDevices")->text(), QStringLiteral("Devices connected: 0"));

    BandClient device;
    device.open(port(), query());
    QTRY_COMPARE(label("lblDevices")->text(), QStringLiteral("Devices connected: 1"));
    dialog.findChild<QPushButton *>(QStringLiteral("cmdNewCode"))->click();
    QVERIFY(m_session->address() != address);
    QVERIFY(label("lblAddress")->text().endsWith(m_session->address()));
    // The device joined with the old code is dropped, so the count falls back to 0.
    QTRY_COMPARE(label("lblDevices")->text(), QStringLiteral("Devices connected: 0"));

    chkBandView->click();
    QVERIFY(!m_session->isOn());
    QCOMPARE(label("lblAddress")->text(), QStringLiteral("The band view is off."));
    QCOMPARE(readSetting(BandSetting::On), QStringLiteral("0"));
}

void TestBandSession::overHttpsWithItsOwnCertificate()
{
    // The secure flag makes the session serve over TLS, with an https address.
    writeSetting(BandSetting::Secure, QStringLiteral("1"));
    QString error;
    QVERIFY2(m_session->start(error), qPrintable(error));
    QVERIFY(m_session->address().startsWith(QStringLiteral("https://127.0.0.1:")));
    // The page itself, over tls.
    QSslSocket page;
    // The certificate is the session's own, so peer verification is turned off to reach the page.
    page.setPeerVerifyMode(QSslSocket::VerifyNone);
    page.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port());
    QTRY_VERIFY(page.isEncrypted());
    page.write("GET /band.js HTTP/1.1\r\nHost: x\r\n\r\n");
    QTRY_VERIFY(page.canReadLine());
    QCOMPARE(page.readLine().trimmed(), QByteArray("HTTP/1.1 200 OK"));

    BandClient device;
    device.open(port(), query(), QStringLiteral("wss"));
    QTRY_COMPARE(device.messages.size(), 1);
    QCOMPARE(device.lastType(), QStringLiteral("state"));

    // Made once and kept: a phone that accepted it goes on accepting it.
    const QString certificatePath = QDir(dataFolder()).filePath(QStringLiteral("band-view.crt"));
    QFile certificate(certificatePath);
    QVERIFY(certificate.open(QIODevice::ReadOnly));
    const QByteArray first = certificate.readAll();
    certificate.close();
    // A second start reads the certificate kept in the data folder instead of making a new one, so
    // its bytes stay the same.
    QVERIFY(m_session->start(error));
    QVERIFY(certificate.open(QIODevice::ReadOnly));
    QCOMPARE(certificate.readAll(), first);
    certificate.close();

    // A damaged one is named, and the band view stays off.
    QFile key(QDir(dataFolder()).filePath(QStringLiteral("band-view.key")));
    // Overwriting the key with text that is not a key makes the next start fail. `lastError` then
    // contains "damaged".
    QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    key.write("not a key");
    key.close();
    QVERIFY(!m_session->start(error));
    QVERIFY(!m_session->isOn());
    QVERIFY2(m_session->lastError().contains(QStringLiteral("damaged")),
             qPrintable(m_session->lastError()));
    // Both files are removed so that no later run starts from this damaged key.
    QFile::remove(certificatePath);
    QFile::remove(key.fileName());
}

QTEST_MAIN(TestBandSession)
#include "tst_bandsession.moc"
