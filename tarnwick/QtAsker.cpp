// SPDX-License-Identifier: LGPL-3.0-or-later
#include "QtAsker.h"

#include <QInputDialog>

namespace Tarnwick {

QMessageBox::StandardButton QtAsker::message(const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::Icon icon, const QString &title)
{
    // The box is modal and lives only for this call. exec returns the value of the button that was
    // clicked.
    QMessageBox box(icon, title, text, buttons, m_parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtAsker::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // When the dialog is cancelled, a null string is returned rather than the text that was typed.
    return ok ? answer : QString();
}

} // namespace Tarnwick
