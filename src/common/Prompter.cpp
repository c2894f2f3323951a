// SPDX-License-Identifier: GPL-3.0-or-later
#include "Prompter.h"

#include "QtPrompter.h"

namespace {

// The installed prompter, not owned; null means the built-in QtPrompter is used.
Prompter *installed = nullptr;

} // namespace

Prompter &Prompter::current()
{
    // Built on first call and kept even while another prompter is installed, so install(nullptr)
    // can return to it.
    static QtPrompter qtPrompter;
    return installed ? *installed : qtPrompter;
}

// Returns "", which callers read as a cancel.
QString Prompter::password(const QString &, const QString &)
{
    return {};
}

QStringList Prompter::openFiles(const QString &title, const QString &filter,
                                const QString &startFolder)
{
    const QString path = openFile(title, filter, startFolder);
    // An empty path means cancel, which gives an empty list rather than one empty entry.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QString Prompter::openFolder(const QString &title, const QString &startFolder)
{
    return openFile(title, {}, startFolder);
}

void Prompter::install(Prompter *p)
{
    installed = p;
}

bool Prompter::ask(const QString &question, const QString &title,
                   QMessageBox::StandardButton defaultButton)
{
    // Goes through current(), so an installed prompter answers; any button other than Yes counts
    // as No.
    return current().message(question, QMessageBox::Yes | QMessageBox::No, Icon::Question, title,
                             defaultButton) == QMessageBox::Yes;
}

void Prompter::tell(const QString &text, Icon icon, const QString &title)
{
    current().message(text, QMessageBox::Ok, icon, title);
}
