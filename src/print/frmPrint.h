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

// Makes the printer one press of Print prints through; a test keeps its own to read it after.
using PrinterFactory = std::function<std::shared_ptr<Printer>()>;
std::shared_ptr<Printer> makeQtPrinter();

// The print window "Print": the words of the selected library songs or of the set list's songs,
// or the set list's contents page.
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

public slots:
    // Prints what the options say and closes; a copies count that is not a whole number from 1 to
    // 999 is refused with a message and the window stays open.
    void cmdOK_Click();

private:
    // Prints the song of one row; a song missing from the database is reported and passed over.
    void printRow(Printer &printer, const SongRow &row, int copies);

    PrintSources m_sources;
    PrinterFactory m_makePrinter;
    QGroupBox *m_Frame1; // "Print Items"
    QRadioButton *m_optPrint[3];
    QGroupBox *m_Frame2; // "Options"
    QCheckBox *m_chkPrintChords;
    QCheckBox *m_chkPrintDetails;
    QLabel *m_Label1; // "Copies"
    QLineEdit *m_txtCopies;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
