// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Asker.h"

// Hands the file browser control's questions to the program's Prompter, so that the control
// asks the way the rest of the program does (and tests answer it the same way).
class PrompterAsker : public Tarnwick::Asker
{
public:
    QMessageBox::StandardButton message(const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon icon, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;
};
