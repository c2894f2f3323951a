// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmBandView.h"

#include "BandSession.h"
#include "QrCode.h"
#include "Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

frmBandView::frmBandView(BandSession &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmBandView"));
    setWindowTitle(QStringLiteral("Band View"));

    m_chkBandView = new QCheckBox(QStringLiteral("Serve the song to the band's phones"), this);
    m_chkBandView->setObjectName(QStringLiteral("chkBandView"));
    m_cboInterface = new QComboBox(this);
    m_cboInterface->setObjectName(QStringLiteral("cboInterface"));
    // "Every network" carries empty data, which matches an empty Interface setting.
    m_cboInterface->addItem(QStringLiteral("Every network"), QString());
    const QStringList addresses = networkAddresses();
    for (const QString &address : addresses)
        m_cboInterface->addItem(address, address);
    const QString chosen = readSetting(BandSetting::Interface);
    // A stored address this computer no longer has is still listed, so the box shows what is
    // stored instead of another choice.
    if (m_cboInterface->findData(chosen) < 0)
        m_cboInterface->addItem(chosen, chosen);
    m_cboInterface->setCurrentIndex(m_cboInterface->findData(chosen));
    m_txtPort = new QSpinBox(this);
    m_txtPort->setObjectName(QStringLiteral("txtPort"));
    m_txtPort->setRange(1, 65535);
    bool isNumber = false;
    const int port = readSetting(BandSetting::Port).toInt(&isNumber);
    // The spin box cannot hold 0, so a stored "0" or an invalid port shows DefaultBandPort.
    m_txtPort->setValue(isNumber && port > 0 && port < 65536 ? port : DefaultBandPort);
    m_chkSecure = new QCheckBox(
        QStringLiteral("Secure (https): lets phones keep the screen on; each accepts the band "
                       "view's own certificate once"),
        this);
    m_chkSecure->setObjectName(QStringLiteral("chkSecure"));
    m_chkSecure->setChecked(readSetting(BandSetting::Secure) == u"1");
    m_lblAddress = new QLabel(this);
    m_lblAddress->setObjectName(QStringLiteral("lblAddress"));
    m_lblAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblQrCode = new QLabel(this);
    m_lblQrCode->setObjectName(QStringLiteral("lblQrCode"));
    m_lblQrCode->setAlignment(Qt::AlignCenter);
    m_lblDevices = new QLabel(this);
    m_lblDevices->setObjectName(QStringLiteral("lblDevices"));
    m_lblError = new QLabel(this);
    m_lblError->setObjectName(QStringLiteral("lblError"));
    m_lblError->setWordWrap(true);
    m_cmdNewCode = new QPushButton(QStringLiteral("New Join Code"), this);
    m_cmdNewCode->setObjectName(QStringLiteral("cmdNewCode"));
    m_cmdNewCode->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Network:"), m_cboInterface);
    form->addRow(QStringLiteral("Port:"), m_txtPort);
    form->addRow(m_chkSecure);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chkBandView);
    layout->addLayout(form);
    layout->addWidget(m_lblError);
    layout->addWidget(m_lblAddress);
    layout->addWidget(m_lblQrCode);
    layout->addWidget(m_lblDevices);
    layout->addWidget(m_cmdNewCode);
    layout->addWidget(buttons);

    m_chkBandView->setChecked(m_session.isOn());
    m_lblError->setText(m_session.lastError());
    // Connected to clicked rather than toggled, so the setChecked calls in the constructor and
    // showState do not start or stop the server.
    connect(m_chkBandView, &QCheckBox::clicked, this, &frmBandView::chkBandView_Click);
    connect(m_cmdNewCode, &QPushButton::clicked, this, &frmBandView::cmdNewCode_Click);
    connect(m_chkSecure, &QCheckBox::clicked, this, &frmBandView::chkSecure_Click);
    connect(m_cboInterface, &QComboBox::activated, this, &frmBandView::storeChoice);
    connect(m_txtPort, &QSpinBox::editingFinished, this, &frmBandView::storeChoice);
    // The device count updates while the dialog is open.
    connect(&m_session.server(), &BandServer::deviceCountChanged, this, &frmBandView::showState);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showState();
}

void frmBandView::chkBandView_Click()
{
    m_lblError->clear();
    if (m_chkBandView->isChecked())
        restart();
    else
        m_session.stop();
    // showState sets the box to the server's real state, so a start that failed leaves it
    // unchecked.
    showState();
}

void frmBandView::storeChoice()
{
    const QString chosen = m_cboInterface->currentData().toString();
    const QString port = QString::number(m_txtPort->value());
    // Nothing happens when both match what is stored, so editingFinished on a mere loss of focus
    // does not restart the server and drop its devices.
    if (chosen == readSetting(BandSetting::Interface) && port == readSetting(BandSetting::Port))
        return;
    // The restart below is tried even when storing fails; start reads the settings, so it uses
    // whatever was stored.
    if (!writeSetting(BandSetting::Interface, chosen) || !writeSetting(BandSetting::Port, port))
        m_lblError->setText(QStringLiteral("The network and port could not be stored in %1.")
                                .arg(settingsFileName()));
    // While off, the choice is only stored and takes effect at the next start.
    if (m_session.isOn())
        restart();
    showState();
}

void frmBandView::restart()
{
    QString error;
    // lastError is shown instead of error because start puts its full message there.
    if (!m_session.start(error))
        m_lblError->setText(m_session.lastError());
}

void frmBandView::chkSecure_Click()
{
    m_lblError->clear();
    // Like the network and port, the choice takes effect only through a restart, and only while
    // the band view is on.
    if (!writeSetting(BandSetting::Secure,
                      m_chkSecure->isChecked() ? QStringLiteral("1") : QStringLiteral("0")))
        m_lblError->setText(
            QStringLiteral("The choice could not be stored in %1.").arg(settingsFileName()));
    if (m_session.isOn())
        restart();
    showState();
}

void frmBandView::cmdNewCode_Click()
{
    QString error;
    m_lblError->clear();
    if (!m_session.makeNewCode(error))
        m_lblError->setText(error);
    showState();
}

void frmBandView::showState()
{
    const bool on = m_session.isOn();
    m_chkBandView->setChecked(on);
    // The error label takes space only when there is something to say.
    m_lblError->setVisible(!m_lblError->text().isEmpty());
    if (!on) {
        m_lblAddress->setText(QStringLiteral("The band view is off."));
        m_lblQrCode->clear();
        m_lblDevices->clear();
        return;
    }
    const QString address = m_session.address();
    m_lblAddress->setText(QStringLiteral("On each phone open ") + address);
    // The code encodes the same address the label shows, at 6 pixels per module.
    m_lblQrCode->setPixmap(QPixmap::fromImage(qrCodeImage(address, 6)));
    m_lblDevices->setText(
        QStringLiteral("Devices connected: %1").arg(m_session.server().deviceCount()));
}
