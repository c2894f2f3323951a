#pragma once

#include <QString>

class QPrinter;

// The printer documents go to: the one chosen in printer setup while it is still installed, else
// the system's default printer; "" when no printer is installed.
QString printerToUse();

// Gives printer the paper chosen in printer setup, when printer is the one chosen there and
// still offers that paper.
void applyRememberedPaper(QPrinter &printer);

// "Printer Setup...": the system's printer dialog on the printer in use; when accepted, the chosen
// printer and paper are remembered for every later printout. With no printer installed it says so
// instead.
void runPrinterSetup();
