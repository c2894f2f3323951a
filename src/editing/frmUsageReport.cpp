// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmUsageReport.h"

#include "ControlKit.h"
#include "Printer.h"
#include "Prompter.h"
#include "SongDatabase.h"
#include "Twips.h"
#include "UsageReportModel.h"

#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>

namespace {

// The printer font for both the heading and the song lines.
const QString PrintFont = QStringLiteral("ARIAL");
// The left margin in the printer's units; every printed line starts here.
constexpr int PrintLeft = 1000;
// How far back the From date starts by default, in months before today.
constexpr int ReportMonths = 3;
// Title, times sung, last sung, last key, CCLI number, authors, copyright.
constexpr int ColumnWidths[UsageReportModel::ColumnCount] = {2900, 1200, 1400, 1400,
                                                             1400, 2400, 2400};

// Dates are shown year-month-day, the same order as the ISO dates that rangeText uses in file
// names and the printed heading.
QDateEdit *dateEdit(QWidget *parent, const QDate &date)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

} // namespace

frmUsageReport::frmUsageReport(QWidget *parent, PrinterFactory makePrinter)
    : QDialog(parent), m_makePrinter(std::move(makePrinter)), m_model(new UsageReportModel(this))
{
    setObjectName(QStringLiteral("frmUsageReport"));
    setWindowTitle(QStringLiteral("Usage Report"));
    setFixedSize(twipsToPixelsX(7200), twipsToPixelsY(5400));

    const QDate today = QDate::currentDate();
    m_Label1 = addLabel(this, "Label1", QStringLiteral("From:"), QRect(120, 150, 600, 285));
    m_dtpFrom = placed(dateEdit(this, today.addMonths(-ReportMonths)), "dtpFrom",
                       QRect(720, 120, 1800, 345));
    m_Label2 = addLabel(this, "Label2", QStringLiteral("To:"), QRect(2760, 150, 480, 285));
    m_dtpTo = placed(dateEdit(this, today), "dtpTo", QRect(3240, 120, 1800, 345));

    m_lvwUsage = placed(new QTableView(this), "lvwUsage", QRect(120, 585, 6960, 4170));
    m_lvwUsage->setModel(m_model);
    m_lvwUsage->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lvwUsage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvwUsage->verticalHeader()->hide();
    // Rows as close as the library list's, so that a season's songs fit on screen.
    m_lvwUsage->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    for (int column = 0; column < UsageReportModel::ColumnCount; ++column)
        m_lvwUsage->setColumnWidth(column, twipsToPixelsX(ColumnWidths[column]));
    m_lvwUsage->horizontalHeader()->setStretchLastSection(true);
    // The sort order is set before sorting is enabled, so the table first opens sorted by title,
    // ascending.
    m_lvwUsage->sortByColumn(UsageReportModel::TitleColumn, Qt::AscendingOrder);
    m_lvwUsage->setSortingEnabled(true);

    m_cmdExport =
        addButton(this, "cmdExport", QStringLiteral("Export CSV..."), QRect(120, 4875, 1575, 375));
    m_cmdPrint =
        addButton(this, "cmdPrint", QStringLiteral("Print..."), QRect(1815, 4875, 1335, 375));
    m_cmdExportCopyright = addButton(this, "cmdExportCopyright", QStringLiteral("Copyright CSV..."),
                                     QRect(3270, 4875, 1935, 375));
    m_cmdExportCopyright->setToolTip(
        QStringLiteral("Each song's uses in the period with its CCLI number, authors and "
                       "copyright, for the licence's report"));
    m_cmdClose = addButton(this, "cmdClose", QStringLiteral("Close"), QRect(5745, 4875, 1335, 375));
    // Close is the default button, so Enter closes the report.
    m_cmdClose->setDefault(true);

    // Each date change reads the counts again at once. A From date later than To gives an empty
    // range and an empty table.
    connect(m_dtpFrom, &QDateEdit::dateChanged, this, &frmUsageReport::refresh);
    connect(m_dtpTo, &QDateEdit::dateChanged, this, &frmUsageReport::refresh);
    connect(m_cmdExport, &QPushButton::clicked, this, &frmUsageReport::cmdExport_Click);
    connect(m_cmdPrint, &QPushButton::clicked, this, &frmUsageReport::cmdPrint_Click);
    connect(m_cmdExportCopyright, &QPushButton::clicked, this,
            &frmUsageReport::cmdExportCopyright_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // Fills the table for the default three-month range before the dialog is shown.
    refresh();
}

// Both dates in ISO form joined by " to "; used in the suggested file names and the printed
// heading.
QString frmUsageReport::rangeText() const
{
    return m_dtpFrom->date().toString(Qt::ISODate) + QStringLiteral(" to ") +
           m_dtpTo->date().toString(Qt::ISODate);
}

void frmUsageReport::refresh()
{
    // The range ends at the start of the day after To, so the whole of the To day is counted. With
    // From equal to To the range is exactly one day.
    const std::optional<QList<UsageCount>> counts =
        usageCounts(m_dtpFrom->date().startOfDay(), m_dtpTo->date().addDays(1).startOfDay());
    // On failure the table is emptied before the message, so it never keeps the counts of an
    // earlier range.
    m_model->setCounts(counts.value_or(QList<UsageCount>()));
    if (!counts)
        Prompter::tell(QStringLiteral("The usage history could not be read! Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Usage Report"));
}

void frmUsageReport::cmdExport_Click()
{
    exportCsv(QStringLiteral("Export Usage Report"),
              QStringLiteral("Song Usage ") + rangeText() + QStringLiteral(".csv"),
              QStringLiteral("usage report"), m_model->toCsv());
}

void frmUsageReport::cmdExportCopyright_Click()
{
    exportCsv(QStringLiteral("Export Copyright Report"),
              QStringLiteral("Copyright Report ") + rangeText() + QStringLiteral(".csv"),
              QStringLiteral("copyright report"), m_model->copyrightCsv());
}

void frmUsageReport::exportCsv(const QString &title, const QString &fileName, const QString &what,
                               const QString &csv)
{
    // The filter string is a description and its pattern separated by "|". The dialog starts in
    // the user's Documents folder with the suggested name.
    const QString path = Prompter::current().saveFile(
        title, QStringLiteral("CSV Files (*.csv)|*.csv"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), fileName);
    // An empty path means the user cancelled; nothing is written.
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any existing file as it was.
    QSaveFile file(path);
    // The checks stop at the first failing step: open, write or commit. That step's errorString is
    // shown with the native path.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.toUtf8()) < 0 || !file.commit())
        Prompter::tell(QStringLiteral("The ") + what +
                           QStringLiteral(" could not be exported! Error: ") + file.errorString() +
                           QStringLiteral(": ") + QDir::toNativeSeparators(path),
                       Prompter::Icon::Exclamation, QStringLiteral("Export Error"));
}

void frmUsageReport::cmdPrint_Click()
{
    // A fresh printer is made for each print.
    const std::shared_ptr<Printer> printer = m_makePrinter();
    // None when the user cancelled the choice of a printer.
    if (!printer)
        return;
    printer->setFontName(PrintFont);
    printer->setCurrentX(PrintLeft);
    // The heading is printed at a vertical position of 300, bold, at 16 points.
    printer->setCurrentY(300);
    printer->setFontSize(16);
    printer->setFontBold(true);
    printer->printLine(QStringLiteral("Song Usage ") + rangeText());
    printer->setFontSize(11);
    printer->setFontBold(false);
    // The song lines start at a vertical position of 1200, below the heading, in 11-point regular
    // type.
    printer->setCurrentY(1200);
    for (const QString &line : m_model->printedLines()) {
        // X is set again before each line, so every line starts at the left margin.
        printer->setCurrentX(PrintLeft);
        printer->printLine(line);
    }
    // Ends the document once all lines are printed.
    printer->endDocument();
}
