// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerWait.h"
#include "SongDatabase.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimerEvent>
#include <QWidget>

// The object is a child of window and is deleted with it; the hook makes every wait the library
// reports call setWaiting.
ServerWait::ServerWait(QWidget *window, int showDelayMs) : QObject(window), m_window(window)
{
    m_showDelay.setSingleShot(true);
    m_showDelay.setInterval(showDelayMs);
    connect(&m_showDelay, &QTimer::timeout, this, &ServerWait::showDialog);
    setServerWaitHook([this](bool waiting) { setWaiting(waiting); });
}

ServerWait::~ServerWait()
{
    // The hook is cleared first so no report reaches a destroyed object; then any wait still on is
    // ended, which removes the filter and restores the cursor.
    setServerWaitHook({});
    setWaiting(false);
}

void ServerWait::setWaiting(bool waiting)
{
    // Repeated reports are ignored, which keeps each override cursor set matched by exactly one
    // restore.
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    if (waiting) {
        qApp->installEventFilter(this);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        // The dialog appears only when the wait outlasts showDelayMs; ending the wait stops the
        // timer.
        m_showDelay.start();
        return;
    }
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    m_showDelay.stop();
    if (m_dialog)
        m_dialog->hide();
    // Each held timer gets one event posted, however often it fired; a null QPointer skips an
    // object destroyed meanwhile.
    for (const auto &[object, timerId] : std::as_const(m_timersDue)) {
        if (object)
            QCoreApplication::postEvent(object, new QTimerEvent(timerId));
    }
    m_timersDue.clear();
}

void ServerWait::showDialog()
{
    // The dialog is made on first need and then reused; ending a wait only hides it.
    if (!m_dialog) {
        m_dialog = new QProgressDialog(tr("The server of the song library has not answered yet."),
                                       tr("&Stop Waiting"), 0, 0, m_window);
        m_dialog->setWindowTitle(QCoreApplication::applicationName());
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        connect(m_dialog, &QProgressDialog::canceled, this, [] { cancelServerWait(); });
    }
    m_dialog->show();
    emit dialogShown();
}

bool ServerWait::ofDialog(const QObject *object) const
{
    for (; object; object = object->parent()) {
        // The dialog, its children and the delay timer pass the filter untouched, so Stop Waiting
        // can be clicked and the timer can show the dialog.
        if (object == m_dialog || object == &m_showDelay)
            return true;
    }
    return false;
}

bool ServerWait::eventFilter(QObject *watched, QEvent *event)
{
    if (ofDialog(watched))
        return false;
    switch (event->type()) {
    case QEvent::Timer: {
        // A window's own timer asks for its repaint.
        if (watched->isWindowType())
            return false;
        const std::pair<QPointer<QObject>, int> due(watched,
                                                    static_cast<QTimerEvent *>(event)->timerId());
        // Held timers are swallowed and recorded once per object and timer id.
        if (!m_timersDue.contains(due))
            m_timersDue.append(due);
        return true;
    }
    case QEvent::Close:
        // Ignoring the close keeps every window open while the wait lasts.
        event->ignore();
        return true;
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        // Windows pass input on to their widgets, where it is dropped.
        return watched->isWidgetType();
    default:
        return false;
    }
}
