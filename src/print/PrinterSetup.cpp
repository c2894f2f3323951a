#include "PrinterSetup.h"

#include "ProgramSettings.h"
#include "Prompter.h"
#include "Settings.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

QString printerToUse()
{
    const QString chosen = readSetting(SettingKey::Printer);
    if (!chosen.isEmpty() && QPrinterInfo::availablePrinterNames().contains(chosen))
        return chosen;
    return QPrinterInfo::defaultPrinterName();
}

void applyRememberedPaper(QPrinter &printer)
{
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

void runPrinterSetup()
{
    const QString name = printerToUse();
    if (name.isEmpty()) {
        Prompter::tell(QStringLiteral("No printer is installed. Printouts are saved as PDF files "
                                      "in your documents folder instead."),
                       Prompter::Icon::Information, QStringLiteral("Printer Setup"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    applyRememberedPaper(printer);
    if (!Prompter::current().printerSetup(&printer))
        return;
    const bool written =
        writeSetting(SettingKey::Printer, printer.printerName()) &&
        writeSetting(SettingKey::PrinterPaper, printer.pageLayout().pageSize().name());
    if (!written)
        Prompter::tell(QStringLiteral("Could not remember the printer: the settings file ") +
                           settingsFileName() + QStringLiteral(" could not be written."),
                       Prompter::Icon::Exclamation, QStringLiteral("Printer Setup"));
}
