// SPDX-License-Identifier: GPL-3.0-or-later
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
// "Melvane - " + its first line + ".pdf" (" (2)", " (3)", ... before ".pdf" when taken), holding
// its pages once for each copy; when the printer is released, one message names every file it
// wrote (a print of ten songs asks once). A document that could not be written, or that the
// printer or its spooler refused, is reported with its cause. A document is kept until it ends
// and then drawn. Twips become device pixels by the printer's resolution.
//
// Made on a printer of its own (a preview's), every document goes to that one as further pages,
// and nothing is sent or reported.
class QtPrinter : public Printer
{
public:
    explicit QtPrinter(std::function<QString()> printerName = printerToUse);
    explicit QtPrinter(QPrinter *target);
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
    void newPage() override;
    int pageWidth() override;
    int pageHeight() override;
    int lineHeight() override;
    void endDocument() override;

private:
    struct Line
    {
        QString text;
        int x = 0;
        int y = 0;
        QFont font;
        int colour = 0;
        int page = 0;
    };

    // The printer of the document being made, its name taken when it is first needed.
    QPrinter &printer();
    // Sends the document's lines, or writes them to a PDF file; the cause when it could not.
    QString send();
    void draw(QPainter &painter, QPrinter &target, bool firstPage) const;
    void reportFailure(const QString &documentName, const QString &cause);
    double twipsOf(double pixels);

    std::function<QString()> m_printerName;
    QPrinter *m_target = nullptr;
    std::unique_ptr<QPainter> m_targetPainter;
    std::unique_ptr<QPrinter> m_printer;
    bool m_toPdf = false;
    // The document's PDF file; "" when it goes to a printer.
    QString m_pdfFile;
    // The PDF files written so far: each document's name and file.
    QList<std::pair<QString, QString>> m_savedFiles;
    QList<Line> m_lines;
    int m_page = 0;
    int m_copies = 1;
    int m_x = 0;
    int m_y = 0;
    QFont m_font;
    int m_colour = 0x000000; // black
};

// The answer of the print spooler (CUPS) to the job last sent from this program: "" when it took
// the job or cannot be asked, else its reason.
QString spoolerRefusal();

// "Melvane - " + name + ".pdf", with "/", "\", control characters and the characters other file
// systems (a USB stick) cannot hold replaced by "_"; n above 1 adds " (n)" before ".pdf".
QString pdfFileName(const QString &name, int n);
