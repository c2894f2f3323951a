// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's name, version, a notice and its picture, without a caption.
// The button or any key closes it.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // The program's artwork, drawn at the given size.
    static QPixmap artwork(const QSize &size);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_image1;
    QLabel *m_lblProductName;
    QLabel *m_lblVersion;
    QPushButton *m_cmdOK;
    QLabel *m_lblCopyright;
};
