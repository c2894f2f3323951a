// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrompterAsker.h"

#include "Prompter.h"

namespace {

// Maps the QMessageBox icon to Prompter's own icon kinds. Warning becomes Exclamation, and NoIcon
// falls through to None.
Prompter::Icon prompterIcon(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return Prompter::Icon::Critical;
    case QMessageBox::Question:
        return Prompter::Icon::Question;
    case QMessageBox::Warning:
        return Prompter::Icon::Exclamation;
    case QMessageBox::Information:
        return Prompter::Icon::Information;
    case QMessageBox::NoIcon:
        break;
    }
    return Prompter::Icon::None;
}

} // namespace

QMessageBox::StandardButton PrompterAsker::message(const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::Icon icon, const QString &title)
{
    // Each call goes to Prompter::current() as it is at that moment, so a prompter swapped in
    // later, as tests do, still answers the control's questions.
    return Prompter::current().message(text, buttons, prompterIcon(icon), title);
}

QString PrompterAsker::input(const QString &prompt, const QString &title,
                             const QString &defaultText)
{
    // Passes the prompt, title and default text to the current prompter unchanged and returns its
    // answer as given.
    return Prompter::current().input(prompt, title, defaultText);
}
