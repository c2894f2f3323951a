// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class BandSession;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The band view's switch and how devices join: the network and port it serves (kept), the
// address with its join code as text and QR code, and how many devices are connected.
class frmBandView : public QDialog
{
    Q_OBJECT
public:
    explicit frmBandView(BandSession &session, QWidget *parent = nullptr);

public slots:
    void chkBandView_Click();
    void cmdNewCode_Click();
    void chkSecure_Click();

private:
    // Applies a changed network or port: stored, and a running server moves to it.
    void storeChoice();
    void restart();
    void showState();

    BandSession &m_session;
    QCheckBox *m_chkBandView;
    QCheckBox *m_chkSecure;
    QComboBox *m_cboInterface;
    QSpinBox *m_txtPort;
    QLabel *m_lblAddress;
    QLabel *m_lblQrCode;
    QLabel *m_lblDevices;
    QLabel *m_lblError;
    QPushButton *m_cmdNewCode;
};
