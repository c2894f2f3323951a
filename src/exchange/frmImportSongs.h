// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class SongFileImport;

// The preview of an import of song files, "Import Song Files": one row per song to be imported
// (file, title, what the reader could not take as written) and one per file that gives no song
// (why). "Import" stores them with a progress dialog whose Cancel keeps what is in, then tells
// the count and what was skipped and names the report; Cancel stores nothing.
//
//     SongFileImport import;
//     import.read(paths);
//     frmImportSongs preview(&import, this);
//     if (preview.exec() == QDialog::Accepted) ... refill the library
class frmImportSongs : public QDialog
{
    Q_OBJECT
public:
    // import must have read its files and outlive the dialog.
    explicit frmImportSongs(SongFileImport *import, QWidget *parent = nullptr);

    // Stores the songs, tells the outcome and closes: accepted when any song went in.
    void cmdImport_Click();

private:
    SongFileImport *m_import;
    QTreeWidget *m_lvwImport;
    QLabel *m_lblSummary;
    QCheckBox *m_chkAddAgain;
    QPushButton *m_cmdImport;
    QPushButton *m_cmdCancel;
};
