#include "QtPrompter.h"

#include "Colours.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>

namespace {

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

} // namespace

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
                                                const QString &title)
{
    QMessageBox box(qtIcon(icon), messageTitle(title), text, buttons, QApplication::activeWindow());
    return QMessageBox::StandardButton(box.exec());
}

QString QtPrompter::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), messageTitle(title),
                                               prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

QString QtPrompter::openFile(const QString &title, const QString &filter,
                             const QString &startFolder, const QString &fileName)
{
    const QString start = fileName.isEmpty() ? startFolder : QDir(startFolder).filePath(fileName);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, start,
                                        toQtFileFilter(filter));
}

std::optional<int> QtPrompter::colour(int initial)
{
    const QColor chosen =
        QColorDialog::getColor(fromWinColour(initial), QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return toWinColour(chosen);
}

bool QtPrompter::printerSetup(QPrinter *printer)
{
    QPrintDialog dialog(printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
