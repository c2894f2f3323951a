// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

// The printer documents go to, of the printers installed: the one chosen in printer setup while it
// is still installed, else the system's default; "" when there is neither.
QString printerAmong(const QStringList &installed, const QString &defaultName,
                     const QString &chosen);
// printerAmong on this machine.
QString printerToUse();

// Gives printer the paper chosen in printer setup, when printer is the one chosen there and
// still offers that paper.
void applyRememberedPaper(QPrinter &printer);

// "Printer Setup...": the system's printer dialog on the printer in use (with printers installed
// but none the default or chosen, on the first of them), in which the user may choose another of
// the installed printers; when accepted, the chosen printer and paper are remembered for every
// later printout, and it returns true. With no printer installed it says so instead.
bool runPrinterSetup();

// Before a printout: true when it has a printer to go to, or when no printer is installed (it
// then becomes PDF files). With printers installed but none the default or chosen, it says so
// and opens printer setup; false when that is cancelled.
bool printerChosen();
