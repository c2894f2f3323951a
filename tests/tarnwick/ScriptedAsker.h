// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "Asker.h"

#include <QList>
#include <QQueue>

#include <functional>

// Answers the control's questions from a script and records every one asked.
class ScriptedAsker : public Tarnwick::Asker
{
public:
    struct Asked
    {
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString defaultText;
    };

    QMessageBox::StandardButton message(const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon icon, const QString &title) override
    {
        asked.append({text, title, icon, {}});
        // What happens while the user reads the question.
        if (whileAsked)
            std::exchange(whileAsked, {})();
        if (!buttonAnswers.isEmpty())
            return buttonAnswers.dequeue();
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    }
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        asked.append({prompt, title, QMessageBox::NoIcon, defaultText});
        return textAnswers.isEmpty() ? QString() : textAnswers.dequeue();
    }

    QList<Asked> asked;
    QQueue<QMessageBox::StandardButton> buttonAnswers;
    QQueue<QString> textAnswers;
    // Run once, at the next message, before it is answered.
    std::function<void()> whileAsked;
};
