// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExportSong.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RichTextBox;
class SongListView;

// The export dialog "Export Songs": the songs selected in the library list lvwSongs go out as
// rich-text files, plain-text files, ChordPro or OpenLyrics files or into a new song database, into
// the folder picked with the folder picker (the data folder when none is picked).
//
//     frmExport dialog(lvwSongs, this);
//     dialog.exec();
class frmExport : public QDialog
{
    Q_OBJECT
public:
    // Which rows of the list go out: the selected ones of the library, or every row of the set
    // list, each as it is sung (its key and capo).
    enum class Rows
    {
        Selected,
        SetList
    };
    // lvwSongs is read when OK is pressed; it must outlive the dialog.
    explicit frmExport(const SongListView *lvwSongs, QWidget *parent = nullptr,
                       Rows rows = Rows::Selected);

    QRadioButton *optExport(int index) const { return m_optExport[index]; }

    void optExport_Click(int index);
    void cmdSearch_Click();
    void cmdOK_Click();

private:
    // The new-database export of the songs in rows; false when it failed and the dialog stays
    // open.
    bool exportDatabase(const QString &folder, const QList<int> &rows, int *count);
    // Inserts the songs in rows into the transfer database in one transaction; false with the
    // error record naming the song when one failed, and nothing inserted.
    void showExportError(int number, const QString &description);

    const SongListView *m_lvwSongs;
    Rows m_rows;
    QGroupBox *m_Frame1; // "Export Selected Songs To"
    QRadioButton *m_optExport[ExportKindCount];
    QLineEdit *m_txtNewDatabase;
    QGroupBox *m_Frame2; // "Export Folder"
    QLineEdit *m_txtExportPath;
    QLabel *m_Label1; // "Leave blank to use Melvane folder"
    QPushButton *m_cmdSearch;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    RichTextBox *m_rtfWords;
};
