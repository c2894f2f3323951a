// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class Printer;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the print window prints from, as the main window shows it.
struct PrintSources
{
    // The library list's rows in list order, and the numbers (from 1, any order) of the selected
    // ones.
    QList<SongRow> libraryRows;
    QList<int> selectedLibraryRows;
    // The set list's rows in list order.
    QList<SongRow> setListRows;
    // The text of the song-list selector.
    QString songListName;
};

// Makes the printer one press of Print prints through, or none when the user cancelled the choice
// of a printer; a test keeps its own to read it after.
using PrinterFactory = std::function<std::shared_ptr<Printer>()>;
std::shared_ptr<Printer> makeQtPrinter();

// The print window "Print": the words of the selected library songs or of the set list's songs,
// or the set list's contents page (the band's sheet: each song's key, capo and notes). It opens
// with the choices of its last printout. "Preview..." shows what Print would print in the
// toolkit's print preview, from which it can be printed too.
//
//     frmPrint dialog(sources, this);
//     dialog.exec();
class frmPrint : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrint(PrintSources sources, QWidget *parent = nullptr,
                      PrinterFactory makePrinter = makeQtPrinter);

    // The options, as optPrint is numbered.
    enum PrintItems
    {
        SelectedSongs = 0,
        SongListSongs = 1,
        ContentsPage = 2
    };

    QRadioButton *optPrint(int index) const { return m_optPrint[index]; }
    QCheckBox *chkPrintChords() const { return m_chkPrintChords; }
    QCheckBox *chkPrintDetails() const { return m_chkPrintDetails; }

public slots:
    // Prints what the options say, remembers the choices and closes. Refused with a message,
    // the window staying open: a copies count that is not a whole number from 1 to 999, nothing
    // to print (no song selected, an empty song list), and a cancelled choice of printer.
    void cmdOK_Click();
    // The print preview of what Print would print, one copy.
    void cmdPreview_Click();

private:
    // What the options say is to be printed; the cause when there is nothing.
    QString nothingToPrint() const;
    void printItems(Printer &printer, int copies);
    // Prints the song of one row; a song missing from the database is reported and passed over.
    void printRow(Printer &printer, const SongRow &row, int copies);
    void rememberChoices();

    PrintSources m_sources;
    PrinterFactory m_makePrinter;
    QGroupBox *m_Frame1; // "Print Items"
    QRadioButton *m_optPrint[3];
    QGroupBox *m_Frame2; // "Options"
    QCheckBox *m_chkPrintChords;
    QCheckBox *m_chkPrintDetails;
    QLabel *m_Label1; // "Copies"
    QLineEdit *m_txtCopies;
    QPushButton *m_cmdPreview;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
