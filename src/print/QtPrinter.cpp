#include "QtPrinter.h"

#include "Colours.h"

#include "Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

namespace {

constexpr double TwipsPerInch = 1440.0;
// Keeps the name with " (n).pdf" well inside the 255 bytes a file name may take.
constexpr int LongestName = 120;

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
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    Prompter::tell(text, icon, title);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

QString pdfFileName(const QString &name, int n)
{
    QString safe = name.left(LongestName);
    for (QChar &c : safe) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    const QString number = n > 1 ? QStringLiteral(" (%1)").arg(n) : QString();
    return QStringLiteral("Melvane - ") + safe + number + QStringLiteral(".pdf");
}

QtPrinter::QtPrinter(std::function<QString()> printerName) : m_printerName(std::move(printerName))
{}

QtPrinter::~QtPrinter()
{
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

double QtPrinter::toPixels(double twips) const
{
    return twips * m_printer->resolution() / TwipsPerInch;
}

bool QtPrinter::beginDocument(const QString &firstLine)
{
    m_documentName = firstLine;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString name = m_printerName();
    if (!name.isEmpty()) {
        m_printer->setPrinterName(name);
        applyRememberedPaper(*m_printer);
    }
    // QPrinter falls back to a PDF file of no name, silently, when the printer is not there.
    if (name.isEmpty() || m_printer->outputFormat() != QPrinter::NativeFormat ||
        m_printer->printerName().isEmpty()) {
        const PdfFile file = reservePdfFile(firstLine);
        if (file.path.isEmpty()) {
            reportFailure(file.error);
            return false;
        }
        m_pdfFile = file.path;
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_pdfFile);
    }
    m_printer->setDocName(firstLine);
    m_printer->setCopyCount(m_copies);
    m_painter = std::make_unique<QPainter>();
    if (m_painter->begin(m_printer.get()))
        return true;
    reportFailure(m_pdfFile.isEmpty()
                      ? QStringLiteral("the printer ") + m_printer->printerName() +
                            QStringLiteral(" did not accept it.")
                      : QStringLiteral("the file ") + QDir::toNativeSeparators(m_pdfFile) +
                            QStringLiteral(" could not be written."));
    return false;
}

void QtPrinter::printLine(const QString &text)
{
    if (!m_painter && !m_failed && !beginDocument(text))
        m_failed = true;
    if (m_failed)
        return;
    const double resolution = m_printer->resolution();
    const double lineTwips =
        QFontMetricsF(m_font, m_printer.get()).lineSpacing() * TwipsPerInch / resolution;
    const double pageTwips = m_printer->height() * TwipsPerInch / resolution;
    if (m_y > 0 && m_y + lineTwips > pageTwips) {
        m_printer->newPage();
        m_y = 0;
    }
    m_painter->setFont(m_font);
    m_painter->setPen(fromWinColour(m_colour));
    const double left = toPixels(m_x);
    const QRectF line(left, toPixels(m_y), m_printer->width() - left, toPixels(lineTwips));
    m_painter->drawText(line,
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs |
                            Qt::TextDontClip,
                        text);
    m_y += qRound(lineTwips);
    m_x = 0;
}

void QtPrinter::endDocument()
{
    const bool ended = m_painter && m_painter->isActive() && m_painter->end();
    if (m_painter && !m_failed) {
        if (!ended || m_printer->printerState() == QPrinter::Error)
            reportFailure(m_pdfFile.isEmpty()
                              ? QStringLiteral("the printer ") + m_printer->printerName() +
                                    QStringLiteral(" reported an error.")
                              : QStringLiteral("the file ") + QDir::toNativeSeparators(m_pdfFile) +
                                    QStringLiteral(" could not be written."));
        else if (!m_pdfFile.isEmpty())
            m_savedFiles.append({m_documentName, QDir::toNativeSeparators(m_pdfFile)});
    }
    m_painter.reset();
    m_printer.reset();
    m_pdfFile.clear();
    m_documentName.clear();
    m_failed = false;
}

void QtPrinter::reportFailure(const QString &cause)
{
    // A PDF file left empty by the failure is of no use to anyone.
    if (!m_pdfFile.isEmpty() && QFileInfo(m_pdfFile).size() == 0)
        QFile::remove(m_pdfFile);
    tell(QStringLiteral("Could not print \"") + m_documentName + QStringLiteral("\": ") + cause,
         Prompter::Icon::Exclamation, QStringLiteral("Print Error"));
}
