// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExportSong.h"
#include "SongDatabase.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RichTextBox;

// The export dialog "Export Songs": the songs of the rows it is given (those selected in the
// library list) go out as rich-text files, plain-text files, ChordPro or OpenLyrics files or into a
// new song database, into the folder picked with the folder picker (the data folder when none is
// picked).
//
//     frmExport dialog(lvwSongs->selectedSongRows(), this);
//     dialog.exec();
class frmExport : public QDialog
{
    Q_OBJECT
public:
    // Where the rows come from: the library's selection, or the set list, whose rows go out
    // each as it is sung (its key and capo).
    enum class Rows
    {
        Selected,
        SetList
    };
    // songRows go out in their order.
    explicit frmExport(QList<SongRow> songRows, QWidget *parent = nullptr,
                       Rows rows = Rows::Selected);

    QRadioButton *optExport(int index) const { return m_optExport[index]; }

    void optExport_Click(int index);
    void cmdSearch_Click();
    void cmdOK_Click();

private:
    // The new-database export of the songs; false when it failed and the dialog stays open.
    bool exportDatabase(const QString &folder, int *count);
    void showExportError(int number, const QString &description);

    QList<SongRow> m_songRows;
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
