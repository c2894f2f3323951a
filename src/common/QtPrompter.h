// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Prompter.h"

class QFontMetrics;

// The prompter of the running program: Qt's standard dialogs, parented to the active window.
class QtPrompter : public Prompter
{
public:
    QMessageBox::StandardButton
    message(const QString &text, QMessageBox::StandardButtons buttons, Icon icon,
            const QString &title = {},
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) override;
    QString input(const QString &prompt, const QString &title,
                  const QString &defaultText = {}) override;
    QString password(const QString &prompt, const QString &title) override;
    QString openFile(const QString &title, const QString &filter, const QString &startFolder,
                     const QString &fileName = {}) override;
    QString saveFile(const QString &title, const QString &filter, const QString &startFolder,
                     const QString &fileName = {}) override;
    QStringList openFiles(const QString &title, const QString &filter,
                          const QString &startFolder) override;
    QString openFolder(const QString &title, const QString &startFolder) override;
    std::optional<int> colour(int initial) override;
    bool printerSetup(QPrinter *printer) override;
};

// "Melvane DB (*.mdb)|*.mdb|All (*.*)|*.*" becomes "Melvane DB (*.mdb);;All (*.*)"; a
// description without its pattern in brackets gets it appended.
QString toQtFileFilter(const QString &filter);
// The input box's least width in pixels: a long name fits, and so does the title.
int inputBoxWidth(const QFontMetrics &metrics, const QString &title);
// "Melvane" when title is empty.
QString messageTitle(const QString &title);
