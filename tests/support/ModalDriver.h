// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers modal windows from inside their loops: each step handles the next modal window that
// comes up, in order. A step runs from its own zero-delay timer, so it may open a further modal
// window of its own.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;

    explicit ModalDriver(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, &ModalDriver::poll);
        m_poll.start();
    }

    // Modal windows that came up with no step left to answer them (they were closed).
    int unexpected() const { return m_unexpected; }
    bool done() const { return m_steps.isEmpty(); }

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->property("answered").toBool())
            return;
        w->setProperty("answered", true);
        if (m_steps.isEmpty()) {
            ++m_unexpected;
            QTimer::singleShot(0, w, [w] { w->close(); });
            return;
        }
        Step step = m_steps.takeFirst();
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, w, [step, target] {
            if (target)
                step(target);
            // A step that failed half-way must not leave its window waiting for ever.
            if (target && target->isVisible() && QTest::currentTestFailed())
                target->close();
        });
    }

    QList<Step> m_steps;
    QTimer m_poll;
    int m_unexpected = 0;
};
