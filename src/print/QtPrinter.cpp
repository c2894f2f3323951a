// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinter.h"

#include "Colours.h"

#include "Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLibrary>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QtMath>

namespace {

// 20 twips a point times 72 points an inch.
constexpr double TwipsPerInch = 1440.0;
// Keeps the name with " (n).pdf" well inside the 255 bytes a file name may take.
constexpr int LongestName = 120;
// IPP status codes from here on are errors; below are the successful ones.
constexpr int FirstIppError = 0x0400;

// Exactly one of the two is set: path on success, error on failure.
struct PdfFile
{
    QString path;
    QString error;
};

// Creates an empty file of a free name in the documents folder, so that no other document takes
// the name before this one is written; its path, or the reason it could not be made.
PdfFile reservePdfFile(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    // Names are tried in turn: n 1 gives no number, n 2 gives " (2)", and so on. NewOnly makes the
    // open fail when the file appeared after the exists check; the loop then moves on to the next
    // number. A failure with the file still absent has another cause, and that cause is returned.
    for (int n = 1;; ++n) {
        const QString path = QDir(folder).filePath(pdfFileName(name, n));
        if (QFileInfo::exists(path))
            continue;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return {path, {}};
        if (!QFileInfo::exists(path))
            return {{},
                    QStringLiteral("the file ") + QDir::toNativeSeparators(path) +
                        QStringLiteral(" could not be made: ") + file.errorString()};
    }
}

// A message with the normal pointer over it: documents end while the printing routines show the
// busy one.
void tell(const QString &text, Prompter::Icon icon, const QString &title)
{
    // The arrow cursor is pushed on top of the busy one, and popping it brings the busy cursor
    // back once the message closes.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    Prompter::tell(text, icon, title);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

QString pdfFileName(const QString &name, int n)
{
    // The name is cut to LongestName characters first. Then control characters and the characters
    // file systems forbid become '_'. Example: "A/B" with n 2 ends in "A_B (2).pdf".
    QString safe = name.left(LongestName);
    for (QChar &c : safe) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    const QString number = n > 1 ? QStringLiteral(" (%1)").arg(n) : QString();
    return QStringLiteral("Melvane - ") + safe + number + QStringLiteral(".pdf");
}

QString spoolerRefusal()
{
    // Qt sends the job through libcups in this thread and drops the spooler's answer; libcups
    // keeps it for the thread. Without libcups there is no spooler to ask.
    QLibrary cups(QStringLiteral("cups"), 2);
    const auto lastError = reinterpret_cast<int (*)()>(cups.resolve("cupsLastError"));
    const auto lastErrorString =
        reinterpret_cast<const char *(*)()>(cups.resolve("cupsLastErrorString"));
    // resolve gives null when the library or a symbol is missing, and codes below FirstIppError
    // are successes; in both cases there is no refusal to report.
    if (!lastError || !lastErrorString || lastError() < FirstIppError)
        return {};
    return QString::fromUtf8(lastErrorString());
}

// The QPrinter is made only at first use, and dropped by endDocument, so the printer name is asked
// for again for each document.
QtPrinter::QtPrinter(std::function<QString()> printerName) : m_printerName(std::move(printerName))
{}

// Every document is drawn into the caller's QPrinter through one painter, which stays open until
// destruction.
QtPrinter::QtPrinter(QPrinter *target) : m_target(target) {}

// Saved PDF files are reported once, for all the documents of this printer's life: one message for
// one file, a list for several.
QtPrinter::~QtPrinter()
{
    if (m_targetPainter)
        m_targetPainter->end();
    if (m_savedFiles.size() == 1)
        tell(QStringLiteral("No printer is installed, so \"") + m_savedFiles.first().first +
                 QStringLiteral("\" has been saved as the PDF file\n") +
                 m_savedFiles.first().second,
             Prompter::Icon::Information, QStringLiteral("Print"));
    else if (!m_savedFiles.isEmpty()) {
        QString text = QStringLiteral("No printer is installed, so the printout has been saved as "
                                      "these PDF files:");
        for (const auto &[name, file] : std::as_const(m_savedFiles))
            text += QLatin1Char('\n') + file;
        tell(text, Prompter::Icon::Information, QStringLiteral("Print"));
    }
}

void QtPrinter::setCopies(int copies)
{
    if (copies >= 1)
        m_copies = copies;
}

void QtPrinter::setCurrentX(int twips)
{
    m_x = twips;
}

void QtPrinter::setCurrentY(int twips)
{
    m_y = twips;
}

void QtPrinter::setFontName(const QString &name)
{
    m_font.setFamily(name);
}

void QtPrinter::setFontSize(int points)
{
    // A size of 0 or less keeps the previous size.
    if (points > 0)
        m_font.setPointSize(points);
}

void QtPrinter::setFontBold(bool bold)
{
    m_font.setBold(bold);
}

void QtPrinter::setFontColour(int colour)
{
    m_colour = colour;
}

void QtPrinter::setFontUnderline(bool underline)
{
    m_font.setUnderline(underline);
}

QPrinter &QtPrinter::printer()
{
    if (m_target)
        return *m_target;
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QString name = m_printerName();
        if (!name.isEmpty()) {
            m_printer->setPrinterName(name);
            applyRememberedPaper(*m_printer);
        }
        // QPrinter falls back to a PDF file of no name, silently, when the printer is not there.
        m_toPdf = name.isEmpty() || m_printer->outputFormat() != QPrinter::NativeFormat ||
                  m_printer->printerName().isEmpty();
        if (m_toPdf)
            m_printer->setOutputFormat(QPrinter::PdfFormat);
    }
    return *m_printer;
}

double QtPrinter::twipsOf(double pixels)
{
    // Device pixels become twips through the printer's resolution. Example: 4800 pixels at 600 dpi
    // give 4800 × 1440 / 600 = 11520 twips.
    return pixels * TwipsPerInch / printer().resolution();
}

int QtPrinter::pageWidth()
{
    return qFloor(twipsOf(printer().width()));
}

int QtPrinter::pageHeight()
{
    return qFloor(twipsOf(printer().height()));
}

int QtPrinter::lineHeight()
{
    return qRound(twipsOf(QFontMetricsF(m_font, &printer()).lineSpacing()));
}

void QtPrinter::printLine(const QString &text)
{
    const int height = lineHeight();
    // A line already at the top of a page is printed even when it is taller than the page, so a
    // tall line cannot keep starting new pages.
    if (m_y > 0 && m_y + height > pageHeight())
        newPage();
    // Lines are only recorded here. Drawing waits for endDocument, when the whole document and its
    // copy count are known.
    m_lines.append({text, m_x, m_y, m_font, m_colour, m_page});
    m_y += height;
    m_x = 0;
}

void QtPrinter::newPage()
{
    // Only the page counter moves; draw turns it into real page breaks.
    ++m_page;
    m_y = 0;
}

void QtPrinter::draw(QPainter &painter, QPrinter &target, bool firstPage) const
{
    // Each drawing after the first (a later copy, or a later document on a shared target) starts
    // on a fresh page.
    if (!firstPage)
        target.newPage();
    const double pixelsPerTwip = target.resolution() / TwipsPerInch;
    int page = 0;
    for (const Line &line : m_lines) {
        // One page break is made for each page step, so a page without lines still comes out
        // blank.
        for (; page < line.page; ++page)
            target.newPage();
        painter.setFont(line.font);
        painter.setPen(fromWinColour(line.colour));
        const double left = line.x * pixelsPerTwip;
        // The box reaches the right edge and is one line high, and TextDontClip lets text wider
        // than the box still show.
        const QRectF rect(left, line.y * pixelsPerTwip, target.width() - left,
                          QFontMetricsF(line.font, &target).lineSpacing());
        painter.drawText(rect,
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs |
                             Qt::TextDontClip,
                         line.text);
    }
}

QString QtPrinter::send()
{
    QPrinter &out = printer();
    // The first line printed names the job and its PDF file; PrintSong prints the heading first
    // for this reason.
    const QString name = m_lines.first().text;
    if (m_toPdf) {
        const PdfFile file = reservePdfFile(name);
        if (file.path.isEmpty())
            return file.error;
        m_pdfFile = file.path;
        // The file name must be set before the painter begins, because begin opens the output.
        out.setOutputFileName(m_pdfFile);
    }
    const QString notWritten = QStringLiteral("the file ") + QDir::toNativeSeparators(m_pdfFile) +
                               QStringLiteral(" could not be written.");
    out.setDocName(name);
    // A PDF file holds no copy count: it holds the pages once for each copy.
    out.setCopyCount(m_toPdf ? 1 : m_copies);
    QPainter painter;
    if (!painter.begin(&out))
        return m_toPdf ? notWritten
                       : QStringLiteral("the printer ") + out.printerName() +
                             QStringLiteral(" did not accept it.");
    // For a PDF the pages are drawn once for each copy, each copy starting on a new page.
    for (int copy = 0; copy < (m_toPdf ? m_copies : 1); ++copy)
        draw(painter, out, copy == 0);
    if (!painter.end() || out.printerState() == QPrinter::Error)
        return m_toPdf ? notWritten
                       : QStringLiteral("the printer ") + out.printerName() +
                             QStringLiteral(" reported an error.");
    if (m_toPdf) {
        m_savedFiles.append({name, QDir::toNativeSeparators(m_pdfFile)});
        return {};
    }
    // The spooler is asked only for printed jobs, after the painter has ended and the job has been
    // sent.
    const QString refusal = spoolerRefusal();
    if (!refusal.isEmpty())
        return QStringLiteral("the printer ") + out.printerName() +
               QStringLiteral(" refused it: ") + refusal;
    return {};
}

void QtPrinter::endDocument()
{
    if (!m_lines.isEmpty()) {
        if (m_target) {
            // Only the first document on a target begins the painter. Later documents are drawn on
            // with a page break first, and all of them end together in the destructor.
            const bool first = !m_targetPainter;
            if (first) {
                m_targetPainter = std::make_unique<QPainter>();
                m_targetPainter->begin(m_target);
            }
            // When begin fails on the target, the document is dropped without a message.
            if (m_targetPainter->isActive())
                draw(*m_targetPainter, *m_target, first);
        } else {
            const QString cause = send();
            if (!cause.isEmpty())
                reportFailure(m_lines.first().text, cause);
        }
    }
    // Every document starts on page 0 with no lines. The QPrinter and the PDF path are dropped
    // too, while the copy count carries over.
    m_lines.clear();
    m_page = 0;
    m_printer.reset();
    m_pdfFile.clear();
}

void QtPrinter::reportFailure(const QString &documentName, const QString &cause)
{
    // A PDF file left empty by the failure is of no use to anyone.
    if (!m_pdfFile.isEmpty() && QFileInfo(m_pdfFile).size() == 0)
        QFile::remove(m_pdfFile);
    tell(QStringLiteral("Could not print \"") + documentName + QStringLiteral("\": ") + cause,
         Prompter::Icon::Exclamation, QStringLiteral("Print Error"));
}
