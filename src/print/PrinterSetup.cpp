// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrinterSetup.h"

#include "ProgramSettings.h"
#include "Prompter.h"
#include "Settings.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

// The chosen printer is checked against the installed list first, so a remembered printer that has
// since been removed falls back to the default. The default must be installed too, or the result
// is "". Example: with installed {A, B}, default B and chosen C, the result is B.
QString printerAmong(const QStringList &installed, const QString &defaultName,
                     const QString &chosen)
{
    if (!chosen.isEmpty() && installed.contains(chosen))
        return chosen;
    return installed.contains(defaultName) ? defaultName : QString();
}

QString printerToUse()
{
    // The remembered name is read again on every call, so a new choice in printer setup, or a
    // printer added or removed, takes effect at the next printout.
    return printerAmong(QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName(),
                        readSetting(SettingKey::Printer));
}

void applyRememberedPaper(QPrinter &printer)
{
    // Paper names are remembered together with the printer they were chosen for, so they are
    // applied only to that printer. When no supported size has the remembered name, the printer
    // keeps its own default paper.
    if (printer.printerName() != readSetting(SettingKey::Printer))
        return;
    const QString paper = readSetting(SettingKey::PrinterPaper);
    const QList<QPageSize> sizes = QPrinterInfo(printer).supportedPageSizes();
    for (const QPageSize &size : sizes) {
        if (size.name() == paper) {
            printer.setPageSize(size);
            return;
        }
    }
}

bool runPrinterSetup()
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    QString name = printerToUse();
    // With printers installed but neither a default nor a chosen one, the dialog opens on the
    // first installed printer.
    if (name.isEmpty() && !installed.isEmpty())
        name = installed.first();
    if (name.isEmpty()) {
        Prompter::tell(QStringLiteral("No printer is installed. Printouts are saved as PDF files "
                                      "in your documents folder instead."),
                       Prompter::Icon::Information, QStringLiteral("Printer Setup"));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    applyRememberedPaper(printer);
    // A cancelled dialog writes no settings and leaves the earlier choice in force.
    if (!Prompter::current().printerSetup(&printer))
        return false;
    // The && means the paper is written only when the printer name was written. The paper is
    // stored as a QPageSize name, which is what applyRememberedPaper compares against.
    const bool written =
        writeSetting(SettingKey::Printer, printer.printerName()) &&
        writeSetting(SettingKey::PrinterPaper, printer.pageLayout().pageSize().name());
    if (!written)
        Prompter::tell(QStringLiteral("Could not remember the printer: the settings file ") +
                           settingsFileName() + QStringLiteral(" could not be written."),
                       Prompter::Icon::Exclamation, QStringLiteral("Printer Setup"));
    // An accepted dialog counts as success even when the settings could not be saved; only the
    // remembering is lost, and the user has been told so.
    return true;
}

bool printerChosen()
{
    // With no printer installed the printout goes to PDF files, so there is nothing to choose.
    if (!printerToUse().isEmpty() || QPrinterInfo::availablePrinterNames().isEmpty())
        return true;
    Prompter::tell(QStringLiteral("No printer is set as the default. Choose the printer to print "
                                  "on; it is remembered for later printouts."),
                   Prompter::Icon::Information, QStringLiteral("Print"));
    // printerToUse is asked again because the setting may not have been written, which would still
    // leave no printer to print on.
    return runPrinterSetup() && !printerToUse().isEmpty();
}
