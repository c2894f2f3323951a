// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrompter.h"

#include "Colours.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <algorithm>

namespace {

// Exclamation maps to Qt's Warning icon. None, and any value not listed, gives no icon.
QMessageBox::Icon qtIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::Exclamation:
        return QMessageBox::Warning;
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Hands the keyboard back to the window that asked: some window managers leave no window
// active when a modal box closes.
class FocusReturn
{
public:
    // Captured when each method's local is constructed, before its dialog opens. The restore runs
    // as that method returns.
    FocusReturn() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}
    ~FocusReturn()
    {
        // A QPointer turns null if its widget is destroyed while the dialog is open, so nothing is
        // activated then.
        if (!m_window)
            return;
        m_window->activateWindow();
        if (m_focus)
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace

// Takes description and pattern pairs, with ';' in a pattern becoming a space. "Songs
// (*.txt)|*.txt|All|*.*;*.x" becomes "Songs (*.txt);;All (*.* *.x)": a description that already
// has '(' is kept as it is. A final description with no pattern is kept alone.
QString toQtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString pattern =
            parts.value(i + 1).trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        if (pattern.isEmpty() || description.contains(QLatin1Char('(')))
            filters.append(description);
        else
            filters.append(description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString messageTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Melvane") : title;
}

QMessageBox::StandardButton QtPrompter::message(const QString &text,
                                                QMessageBox::StandardButtons buttons, Icon icon,
                                                const QString &title,
                                                QMessageBox::StandardButton defaultButton)
{
    const FocusReturn focusReturn;
    // Parented to the active window, so the box opens over the window that asked; exec() makes it
    // modal.
    QMessageBox box(qtIcon(icon), messageTitle(title), text, buttons, QApplication::activeWindow());
    // NoButton sets no default and leaves the choice to Qt.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // With only standard buttons, exec() returns the pressed button's value, so the cast gives the
    // StandardButton.
    return QMessageBox::StandardButton(box.exec());
}

QString QtPrompter::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    const FocusReturn focusReturn;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(messageTitle(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setMinimumWidth(inputBoxWidth(dialog.fontMetrics(), dialog.windowTitle()));
    // Cancel gives an empty QString, which cannot be told apart from an accepted empty text.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtPrompter::password(const QString &prompt, const QString &title)
{
    const FocusReturn focusReturn;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(messageTitle(title));
    dialog.setLabelText(prompt);
    // Password echo mode hides each typed character, unlike input().
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setMinimumWidth(inputBoxWidth(dialog.fontMetrics(), dialog.windowTitle()));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// With an average character width of 7 and a title 200 pixels wide, the result is max(350, 360) =
// 360.
int inputBoxWidth(const QFontMetrics &metrics, const QString &title)
{
    // Room for a long name, and for the title beside the window manager's buttons.
    return std::max(metrics.averageCharWidth() * 50, metrics.horizontalAdvance(title) + 160);
}

QString QtPrompter::openFile(const QString &title, const QString &filter,
                             const QString &startFolder, const QString &fileName)
{
    const FocusReturn focusReturn;
    // A given file name is joined to the folder, so the dialog opens with that name filled in.
    const QString start = fileName.isEmpty() ? startFolder : QDir(startFolder).filePath(fileName);
    // Qt returns an empty string on cancel, which matches the "" the interface promises.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, start,
                                        toQtFileFilter(filter));
}

QString QtPrompter::saveFile(const QString &title, const QString &filter,
                             const QString &startFolder, const QString &fileName)
{
    const FocusReturn focusReturn;
    const QString start = fileName.isEmpty() ? startFolder : QDir(startFolder).filePath(fileName);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start,
                                        toQtFileFilter(filter));
}

QStringList QtPrompter::openFiles(const QString &title, const QString &filter,
                                  const QString &startFolder)
{
    const FocusReturn focusReturn;
    // Qt returns an empty list on cancel. There is no file name to prefill here.
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), title, startFolder,
                                         toQtFileFilter(filter));
}

QString QtPrompter::openFolder(const QString &title, const QString &startFolder)
{
    const FocusReturn focusReturn;
    // The folder dialog takes no filter, so the filter is not converted here.
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startFolder);
}

std::optional<int> QtPrompter::colour(int initial)
{
    const FocusReturn focusReturn;
    // The stored 0x00BBGGRR value is converted to a QColor. getColor returns an invalid colour on
    // cancel.
    const QColor chosen =
        QColorDialog::getColor(fromWinColour(initial), QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    // Choosing pure red gives 0x0000FF.
    return toWinColour(chosen);
}

bool QtPrompter::printerSetup(QPrinter *printer)
{
    const FocusReturn focusReturn;
    // On accept, the dialog writes the user's choices into the printer passed in.
    QPrintDialog dialog(printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
