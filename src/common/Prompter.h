// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

// The one seam through which the program asks the user anything: message boxes, input boxes,
// the open-file and save-file dialogs, the colour dialog and printer setup. Tests install a
// scripted one.
class Prompter
{
public:
    enum class Icon
    {
        None,
        Critical,
        Question,
        Exclamation,
        Information
    };

    virtual ~Prompter() = default;

    // A message without a title is titled "Melvane". Returns the button pressed. Enter presses
    // defaultButton; NoButton leaves the choice to the toolkit (the first affirmative button).
    virtual QMessageBox::StandardButton
    message(const QString &text, QMessageBox::StandardButtons buttons, Icon icon,
            const QString &title = {},
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    // Returns the typed text, or the empty text on cancel.
    virtual QString input(const QString &prompt, const QString &title,
                          const QString &defaultText = {}) = 0;
    // An input box whose text is hidden as it is typed, for a password; "" on cancel. By default
    // cancelled: a prompter that cannot hide the text must not ask for a password.
    virtual QString password(const QString &prompt, const QString &title);
    // filter uses the "Description (*.ext)|*.ext" form; returns the chosen full path or "".
    virtual QString openFile(const QString &title, const QString &filter,
                             const QString &startFolder, const QString &fileName = {}) = 0;
    // The same for a file to write; the dialog asks before an existing file is replaced.
    virtual QString saveFile(const QString &title, const QString &filter,
                             const QString &startFolder, const QString &fileName = {}) = 0;
    // Several files at once; none on cancel. By default the one file openFile gives.
    virtual QStringList openFiles(const QString &title, const QString &filter,
                                  const QString &startFolder);
    // A folder; "" on cancel. By default the path openFile gives.
    virtual QString openFolder(const QString &title, const QString &startFolder);
    // Colours are 0x00BBGGRR; no value when cancelled.
    virtual std::optional<int> colour(int initial) = 0;
    // Returns false when cancelled.
    virtual bool printerSetup(QPrinter *printer) = 0;

    // Through the prompter in use: a Yes/No question with the question icon, true for Yes
    // (defaultButton is what Enter presses: No for anything that deletes or overwrites), and a
    // message with only OK.
    static bool ask(const QString &question, const QString &title,
                    QMessageBox::StandardButton defaultButton = QMessageBox::Yes);
    static void tell(const QString &text, Icon icon, const QString &title = {});

    // The prompter in use; a QtPrompter unless one was installed.
    static Prompter &current();
    // Installs p (not owned); nullptr goes back to the QtPrompter.
    static void install(Prompter *p);
};
