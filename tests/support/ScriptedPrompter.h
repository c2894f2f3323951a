// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Prompter.h"

#include <QList>
#include <QQueue>
#include <type_traits>

// A Prompter for tests. It installs itself while it lives (and puts the Qt one back after),
// answers every question from queues you fill beforehand, and records every question asked.
// A question with no answer queued fails the running test with a message naming it, and gets
// the cancelling answer (Cancel / "" / no colour / false).
//
//     ScriptedPrompter prompter;
//     prompter.answerMessage(QMessageBox::Yes);
//     window.deleteSong();
//     QVERIFY(prompter.askedMessage(u"Delete the song?"_s, Prompter::Icon::Question));
//     QCOMPARE(prompter.unusedAnswers(), 0);
class ScriptedPrompter : public Prompter
{
public:
    enum class Kind
    {
        Message,
        Input,
        Password,
        OpenFile,
        SaveFile,
        Colour,
        PrinterSetup
    };

    // One question as it was asked. text is the message text or the prompt; for a file dialog
    // defaultText holds the file name and folder the start folder.
    struct Question
    {
        Kind kind = Kind::Message;
        QString text;
        QString title;
        Icon icon = Icon::None;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString defaultText;
        QString filter;
        QString folder;
        int colour = 0;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter &) = delete;
    ScriptedPrompter &operator=(const ScriptedPrompter &) = delete;

    // Queue the next answers, one per question, in order per kind.
    void answerMessage(QMessageBox::StandardButton button);
    void answerInput(const QString &text);
    void answerPassword(const QString &text);
    void answerOpenFile(const QString &path);
    void answerSaveFile(const QString &path);
    void answerColour(std::optional<int> colour);
    void answerPrinterSetup(bool accepted);

    const QList<Question> &asked() const { return m_asked; }
    // True when some message had this text (and, when given, icon, title and buttons; an empty
    // title matches only an untitled message). Prints what was asked when nothing matched.
    bool askedMessage(const QString &text, std::optional<Icon> icon = {},
                      std::optional<QString> title = {},
                      std::optional<QMessageBox::StandardButtons> buttons = {}) const;
    // Answers queued but never taken.
    int unusedAnswers() const;
    // Forgets questions and answers; for cleanup().
    void reset();
    // The recorded questions, one a line, for failure messages.
    QString describe() const;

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
    std::optional<int> colour(int initial) override;
    bool printerSetup(QPrinter *printer) override;

private:
    void unexpected(const Question &question) const;
    // Records the question and takes the next queued answer; without one the test fails and
    // the cancelling answer is given.
    template <typename T>
    T answer(QQueue<T> &queue, const Question &question, std::type_identity_t<T> cancel)
    {
        m_asked.append(question);
        if (queue.isEmpty()) {
            unexpected(question);
            return cancel;
        }
        return queue.dequeue();
    }

    QList<Question> m_asked;
    QQueue<QMessageBox::StandardButton> m_messages;
    QQueue<QString> m_inputs;
    QQueue<QString> m_passwords;
    QQueue<QString> m_files;
    QQueue<QString> m_saveFiles;
    QQueue<std::optional<int>> m_colours;
    QQueue<bool> m_printerSetups;
};
