// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QProgressDialog;
class QWidget;

// While a step waits for the library's server, the windows go on being drawn but drop input and
// run no timers (what they would start needs the connection, which serves one step at a
// time); after a moment a dialog offers to stop waiting. Timers that came due meanwhile run once
// the wait is over.
class ServerWait : public QObject
{
    Q_OBJECT

public:
    explicit ServerWait(QWidget *window, int showDelayMs = 1000);
    ~ServerWait() override;

    void setWaiting(bool waiting);
    QProgressDialog *dialog() const { return m_dialog; }

signals:
    void dialogShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDialog();
    bool ofDialog(const QObject *object) const;

    QWidget *m_window;
    QTimer m_showDelay;
    QProgressDialog *m_dialog = nullptr;
    QList<std::pair<QPointer<QObject>, int>> m_timersDue;
    bool m_waiting = false;
};
