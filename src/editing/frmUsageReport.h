// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frmPrint.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class UsageReportModel;

// The window "Usage Report": how often each song was sung from one day to another (the user's
// local days, both included; the last three months at first), sortable by each column, to export
// as CSV or to print.
//
//     frmUsageReport dialog(this);
//     dialog.exec();
class frmUsageReport : public QDialog
{
    Q_OBJECT
public:
    explicit frmUsageReport(QWidget *parent = nullptr, PrinterFactory makePrinter = makeQtPrinter);

    UsageReportModel *model() const { return m_model; }

public slots:
    // Reads the range's counts anew; a failed read is reported and leaves the table empty.
    void refresh();
    // Writes the table as shown, in UTF-8, to the file the user chooses.
    void cmdExport_Click();
    // Writes the copyright licence's report (UsageReportModel::copyrightCsv) likewise.
    void cmdExportCopyright_Click();
    // Prints a heading with the range and a line per song, in the order shown.
    void cmdPrint_Click();

private:
    QString rangeText() const;
    // Asks where, under title and suggesting fileName, and writes csv there in UTF-8; what of
    // tells which report could not be written.
    void exportCsv(const QString &title, const QString &fileName, const QString &what,
                   const QString &csv);

    PrinterFactory m_makePrinter;
    UsageReportModel *m_model;
    QLabel *m_Label1; // "From:"
    QDateEdit *m_dtpFrom;
    QLabel *m_Label2; // "To:"
    QDateEdit *m_dtpTo;
    QTableView *m_lvwUsage;
    QPushButton *m_cmdExport;
    QPushButton *m_cmdExportCopyright;
    QPushButton *m_cmdPrint;
    QPushButton *m_cmdClose;
};
