// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedPrompter.h"

#include <QTest>

namespace {

// Gives each kind the name it has in failure messages. The switch has no default, so a value
// outside the enum falls through to an empty name.
QString kindName(ScriptedPrompter::Kind kind)
{
    switch (kind) {
    case ScriptedPrompter::Kind::Message:
        return QStringLiteral("message");
    case ScriptedPrompter::Kind::Input:
        return QStringLiteral("input box");
    case ScriptedPrompter::Kind::Password:
        return QStringLiteral("password box");
    case ScriptedPrompter::Kind::OpenFile:
        return QStringLiteral("open-file dialog");
    case ScriptedPrompter::Kind::SaveFile:
        return QStringLiteral("save-file dialog");
    case ScriptedPrompter::Kind::Colour:
        return QStringLiteral("colour dialog");
    case ScriptedPrompter::Kind::PrinterSetup:
        return QStringLiteral("printer setup");
    }
    return {};
}

QString describeQuestion(const ScriptedPrompter::Question &q)
{
    // The first arg fills %1 to %3 together, then %4 and %5 in turn. Buttons print in hex so
    // combined flags read as bits, e.g. Yes|No gives 0x14000.
    return QStringLiteral("%1 \"%2\" title \"%3\" icon %4 buttons 0x%5")
        .arg(kindName(q.kind), q.text, q.title)
        .arg(int(q.icon))
        .arg(QString::number(q.buttons.toInt(), 16));
}

} // namespace

ScriptedPrompter::ScriptedPrompter()
{
    // Installed for this object's whole life, so every prompt the program raises meanwhile is
    // answered from the queues below.
    Prompter::install(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Paired with the constructor's install, so prompts after this object is gone no longer reach
    // it.
    Prompter::install(nullptr);
}

void ScriptedPrompter::answerMessage(QMessageBox::StandardButton button)
{
    // Each kind has its own FIFO queue: after answerMessage(Yes) then answerMessage(No), the first
    // message gets Yes and the second No, whatever other kinds come between.
    m_messages.enqueue(button);
}

void ScriptedPrompter::answerInput(const QString &text)
{
    m_inputs.enqueue(text);
}

void ScriptedPrompter::answerPassword(const QString &text)
{
    m_passwords.enqueue(text);
}

void ScriptedPrompter::answerOpenFile(const QString &path)
{
    m_files.enqueue(path);
}

void ScriptedPrompter::answerSaveFile(const QString &path)
{
    m_saveFiles.enqueue(path);
}

void ScriptedPrompter::answerColour(std::optional<int> colour)
{
    m_colours.enqueue(colour);
}

void ScriptedPrompter::answerPrinterSetup(bool accepted)
{
    m_printerSetups.enqueue(accepted);
}

bool ScriptedPrompter::askedMessage(const QString &text, std::optional<Icon> icon,
                                    std::optional<QString> title,
                                    std::optional<QMessageBox::StandardButtons> buttons) const
{
    // Searches every recorded question, so the order of asking does not matter and a message asked
    // twice still matches once. A criterion left unset is not compared.
    for (const Question &q : m_asked) {
        if (q.kind == Kind::Message && q.text == text && (!icon || q.icon == *icon) &&
            (!title || q.title == *title) && (!buttons || q.buttons == *buttons))
            return true;
    }
    qWarning().noquote() << "No message" << text << "was asked; asked were:\n" << describe();
    return false;
}

int ScriptedPrompter::unusedAnswers() const
{
    // Sums all seven queues: queueing two messages and one input, then asking one message, leaves
    // 2.
    return int(m_messages.size() + m_inputs.size() + m_passwords.size() + m_files.size() +
               m_saveFiles.size() + m_colours.size() + m_printerSetups.size());
}

void ScriptedPrompter::reset()
{
    // Clearing m_asked too means askedMessage sees nothing asked before the reset.
    m_asked.clear();
    m_messages.clear();
    m_inputs.clear();
    m_passwords.clear();
    m_files.clear();
    m_saveFiles.clear();
    m_colours.clear();
    m_printerSetups.clear();
}

QString ScriptedPrompter::describe() const
{
    QStringList lines;
    for (const Question &q : m_asked)
        lines.append(describeQuestion(q));
    // An empty record reads as "(nothing)" so a failure message never ends blank.
    return lines.isEmpty() ? QStringLiteral("(nothing)") : lines.join(QLatin1Char('\n'));
}

void ScriptedPrompter::unexpected(const Question &question) const
{
    const QByteArray text =
        QStringLiteral("Unexpected %1 (no answer queued)").arg(describeQuestion(question)).toUtf8();
    // qFail marks the running test failed but returns, so the caller still hands back the
    // cancelling answer and the program under test is not left waiting. The location given is this
    // file, not the test.
    QTest::qFail(text.constData(), __FILE__, __LINE__);
}

QMessageBox::StandardButton ScriptedPrompter::message(const QString &text,
                                                      QMessageBox::StandardButtons buttons,
                                                      Icon icon, const QString &title,
                                                      QMessageBox::StandardButton defaultButton)
{
    Question q;
    q.kind = Kind::Message;
    q.text = text;
    q.title = title;
    q.icon = icon;
    q.buttons = buttons;
    q.defaultButton = defaultButton;
    // Cancel is given without a queued answer; the recorded defaultButton plays no part in
    // choosing it.
    return answer(m_messages, q, QMessageBox::Cancel);
}

QString ScriptedPrompter::input(const QString &prompt, const QString &title,
                                const QString &defaultText)
{
    Question q;
    q.kind = Kind::Input;
    q.text = prompt;
    q.title = title;
    q.defaultText = defaultText;
    return answer(m_inputs, q, {});
}

QString ScriptedPrompter::password(const QString &prompt, const QString &title)
{
    Question q;
    q.kind = Kind::Password;
    q.text = prompt;
    q.title = title;
    return answer(m_passwords, q, {});
}

QString ScriptedPrompter::openFile(const QString &title, const QString &filter,
                                   const QString &startFolder, const QString &fileName)
{
    Question q;
    q.kind = Kind::OpenFile;
    q.title = title;
    q.filter = filter;
    q.folder = startFolder;
    q.defaultText = fileName;
    return answer(m_files, q, {});
}

QString ScriptedPrompter::saveFile(const QString &title, const QString &filter,
                                   const QString &startFolder, const QString &fileName)
{
    Question q;
    q.kind = Kind::SaveFile;
    q.title = title;
    q.filter = filter;
    q.folder = startFolder;
    q.defaultText = fileName;
    return answer(m_saveFiles, q, {});
}

std::optional<int> ScriptedPrompter::colour(int initial)
{
    Question q;
    q.kind = Kind::Colour;
    q.colour = initial;
    // std::nullopt stands for a colour dialog that was cancelled.
    return answer(m_colours, q, std::nullopt);
}

bool ScriptedPrompter::printerSetup(QPrinter *)
{
    Question q;
    q.kind = Kind::PrinterSetup;
    // The printer is never touched; false is the cancelled setup.
    return answer(m_printerSetups, q, false);
}
