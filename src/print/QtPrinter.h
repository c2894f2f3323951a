#pragma once

#include "Printer.h"
#include "PrinterSetup.h"

#include <QFont>
#include <QList>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// The printer of the running program, on QPrinter. Each document goes, without a dialog, to the
// printer that printerName gives when the document begins. When it gives "" (no printer is
// installed) the document is written as a PDF file into the user's documents folder, named
// "Melvane - " + its first line + ".pdf" (" (2)", " (3)", ... before ".pdf" when taken); when the
// printer is released, one message names every file it wrote (a print of ten songs asks once). A
// document that could not be written or sent is reported with its cause. Twips become device pixels
// by the printer's resolution.
class QtPrinter : public Printer
{
public:
    explicit QtPrinter(std::function<QString()> printerName = printerToUse);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter &) = delete;
    QtPrinter &operator=(const QtPrinter &) = delete;

    void setCopies(int copies) override;
    void setCurrentX(int twips) override;
    void setCurrentY(int twips) override;
    void setFontName(const QString &name) override;
    void setFontSize(int points) override;
    void setFontBold(bool bold) override;
    void setFontUnderline(bool underline) override;
    void setFontColour(int colour) override;
    void printLine(const QString &text) override;
    void endDocument() override;

private:
    // Opens the document on its printer or PDF file; false (reported) when it cannot be.
    bool beginDocument(const QString &firstLine);
    void reportFailure(const QString &cause);
    double toPixels(double twips) const;

    std::function<QString()> m_printerName;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    // The document's PDF file; "" when it goes to a printer.
    QString m_pdfFile;
    QString m_documentName;
    // The PDF files written so far: each document's name and file.
    QList<std::pair<QString, QString>> m_savedFiles;
    // The document failed; its remaining lines are passed over until it ends.
    bool m_failed = false;
    int m_copies = 1;
    int m_x = 0;
    int m_y = 0;
    QFont m_font;
    int m_colour = 0x000000; // black
};

// "Melvane - " + name + ".pdf", with "/", "\", control characters and the characters other file
// systems (a USB stick) cannot hold replaced by "_"; n above 1 adds " (n)" before ".pdf".
QString pdfFileName(const QString &name, int n);
