// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmPrint.h"

#include "ControlKit.h"
#include "PrintSong.h"
#include "Printer.h"
#include "PrinterSetup.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "QtPrinter.h"
#include "Settings.h"
#include "SongPreview.h"
#include "Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

constexpr int MostCopies = 999;
// The options' and check boxes' captions take the frame's width: the fonts here run wider than
// the ones the window was first laid out for.
constexpr int CaptionWidth = 5655;

} // namespace

std::shared_ptr<Printer> makeQtPrinter()
{
    if (!printerChosen())
        return nullptr;
    return std::make_shared<QtPrinter>();
}

frmPrint::frmPrint(PrintSources sources, QWidget *parent, PrinterFactory makePrinter)
    : QDialog(parent), m_sources(std::move(sources)), m_makePrinter(std::move(makePrinter))
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print"));
    // The window's fixed size is 6255 by 3615 twips, converted to pixels separately for each axis.
    setFixedSize(twipsToPixelsX(6255), twipsToPixelsY(3615));

    m_Frame1 = placed(new QGroupBox(QStringLiteral("Print Items"), this), "Frame1",
                      QRect(120, 120, 6015, 1575));
    const char *captions[] = {"Print words for selected songs in the Song Database",
                              "Print words for the songs in the Song List",
                              "Print a Contents Page of the songs in the Song List"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "optPrint" + QByteArray::number(i);
        m_optPrint[i] = placed(new QRadioButton(QString::fromLatin1(captions[i]), m_Frame1),
                               name.constData(), QRect(240, 360 + 360 * i, CaptionWidth, 255));
    }
    // Any stored value outside 0 to 2 opens on the first option. For example, "7" and a non-number
    // (toInt gives 0) both give SelectedSongs.
    const int chosen = readSetting(SettingKey::PrintItems).toInt();
    m_optPrint[chosen >= SelectedSongs && chosen <= ContentsPage ? chosen : SelectedSongs]
        ->setChecked(true);

    m_Frame2 = placed(new QGroupBox(QStringLiteral("Options"), this), "Frame2",
                      QRect(120, 1800, 6015, 1215));
    m_chkPrintChords = placed(new QCheckBox(QStringLiteral("Include Chords with words"), m_Frame2),
                              "chkPrintChords", QRect(240, 360, CaptionWidth, 255));
    m_chkPrintDetails =
        placed(new QCheckBox(QStringLiteral("Include Style, Key, and Notes with words"), m_Frame2),
               "chkPrintDetails", QRect(240, 720, CaptionWidth, 255));
    // Only the exact stored text "1" checks a box. Any other value, including an absent one,
    // leaves it unchecked.
    m_chkPrintChords->setChecked(readSetting(SettingKey::PrintChords) == u"1");
    m_chkPrintDetails->setChecked(readSetting(SettingKey::PrintDetails) == u"1");

    m_Label1 = addLabel(this, "Label1", QStringLiteral("Copies"), QRect(120, 3120, 735, 255));
    m_txtCopies =
        placed(new QLineEdit(QStringLiteral("1"), this), "txtCopies", QRect(960, 3120, 615, 285));
    // Three characters keep typed numbers at or below MostCopies. Entries such as "0", "-5" or
    // "abc" still fit, so cmdOK_Click checks the range.
    m_txtCopies->setMaxLength(3);
    m_cmdPreview =
        addButton(this, "cmdPreview", QStringLiteral("Preview..."), QRect(1800, 3120, 1455, 375));
    // Buttons other than Print are not auto-default, so Enter in the copies field presses Print.
    m_cmdPreview->setAutoDefault(false);
    m_cmdOK = addButton(this, "cmdOK", QStringLiteral("Print"), QRect(3360, 3120, 1335, 375));
    m_cmdOK->setDefault(true);
    m_cmdCancel =
        addButton(this, "cmdCancel", QStringLiteral("Cancel"), QRect(4800, 3120, 1335, 375));
    m_cmdCancel->setAutoDefault(false);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmPrint::cmdOK_Click);
    connect(m_cmdPreview, &QPushButton::clicked, this, &frmPrint::cmdPreview_Click);
    // Escape and the close box reject the dialog too.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns "" when there is something to print. For the selected-songs option, one selected number
// within 1 to libraryRows.size() is enough; out-of-range numbers are skipped here just as
// printItems skips them. Both other options need a non-empty set list.
QString frmPrint::nothingToPrint() const
{
    if (m_optPrint[SelectedSongs]->isChecked()) {
        for (const int row : m_sources.selectedLibraryRows) {
            if (row >= 1 && row <= m_sources.libraryRows.size())
                return {};
        }
        return QStringLiteral("No song is selected in the song library: select the songs to "
                              "print first.");
    }
    if (m_sources.setListRows.isEmpty())
        return QStringLiteral("The song list has no songs: there is nothing to print.");
    return {};
}

// Checks run cheapest first: the copies text, then the content, then the printer. Choices are
// stored only once a printer exists, so a null printer leaves the settings and the window as they
// were. For example, " 12 " is trimmed and accepted as 12; "12a" fails the number test.
void frmPrint::cmdOK_Click()
{
    bool number = false;
    const int copies = m_txtCopies->text().trimmed().toInt(&number);
    if (!number || copies < 1 || copies > MostCopies) {
        Prompter::tell(QStringLiteral("The number of copies must be a whole number from 1 to %1.")
                           .arg(MostCopies),
                       Prompter::Icon::Exclamation, QStringLiteral("Print"));
        m_txtCopies->setFocus();
        m_txtCopies->selectAll();
        return;
    }
    const QString nothing = nothingToPrint();
    if (!nothing.isEmpty()) {
        Prompter::tell(nothing, Prompter::Icon::Exclamation, QStringLiteral("Print"));
        return;
    }
    // m_makePrinter defaults to makeQtPrinter, which gives null when printerChosen() is false.
    const std::shared_ptr<Printer> printer = m_makePrinter();
    if (!printer)
        return;
    rememberChoices();
    printItems(*printer, copies);
    accept();
}

void frmPrint::cmdPreview_Click()
{
    const QString nothing = nothingToPrint();
    if (!nothing.isEmpty()) {
        Prompter::tell(nothing, Prompter::Icon::Exclamation, QStringLiteral("Print Preview"));
        return;
    }
    // With no printer name, the preview keeps QPrinter's own defaults and no remembered paper is
    // applied.
    QPrinter target(QPrinter::HighResolution);
    const QString name = printerToUse();
    if (!name.isEmpty()) {
        target.setPrinterName(name);
        applyRememberedPaper(target);
    }
    // Before the dialog is shown, the preview is parented to this window's parent instead.
    QPrintPreviewDialog preview(&target, isVisible() ? this : parentWidget());
    // The preview dialog can ask for its pages more than once. Each request wraps the preview's
    // printer in a fresh local QtPrinter, so nothing from an earlier rendering carries over. It
    // always draws one copy.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        QtPrinter pages(printer);
        printItems(pages, 1);
    });
    preview.exec();
}

// Selection numbers start at 1 and are sorted, so songs print in library order whatever order they
// were picked in. For example, selections {5, 2, 9} with 6 rows print rows 2 then 5, and 9 is
// skipped.
void frmPrint::printItems(Printer &printer, int copies)
{
    if (m_optPrint[SelectedSongs]->isChecked()) {
        QList<int> rows = m_sources.selectedLibraryRows;
        std::sort(rows.begin(), rows.end());
        for (const int row : rows) {
            if (row >= 1 && row <= m_sources.libraryRows.size())
                printRow(printer, m_sources.libraryRows.at(row - 1), copies);
        }
    } else if (m_optPrint[SongListSongs]->isChecked()) {
        for (const SongRow &row : std::as_const(m_sources.setListRows))
            printRow(printer, row, copies);
    } else if (!m_sources.setListRows.isEmpty()) {
        QList<SetListSheetEntry> songs;
        for (const SongRow &row : std::as_const(m_sources.setListRows)) {
            // A set-list song missing from the database is left off the contents page. An empty
            // row key falls back to the song's key, and a negative row capo falls back to the
            // stage capo.
            const std::optional<Song> song = findSongToShow(row.tag);
            // In the key and with the capo the set list sings it in.
            if (song)
                songs.append(
                    {song->SongTitle, row.sung.key.isEmpty() ? song->SongKey : row.sung.key,
                     row.sung.capo >= 0 ? row.sung.capo : songStage(row.tag).Capo, song->Notes});
        }
        PrintContentsPage(printer, songs, m_sources.songListName, copies);
    }
}

// The last checked option wins; with none checked, SelectedSongs is stored. The values "0" to "2"
// and "1"/"0" are what the constructor reads back.
void frmPrint::rememberChoices()
{
    int chosen = SelectedSongs;
    for (int i = 0; i < 3; ++i) {
        if (m_optPrint[i]->isChecked())
            chosen = i;
    }
    storeSetting(SettingKey::PrintItems, QString::number(chosen));
    storeSetting(SettingKey::PrintChords,
                 m_chkPrintChords->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    storeSetting(SettingKey::PrintDetails,
                 m_chkPrintDetails->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// When the row carries its own key, the song's stored key is passed as an extra argument;
// otherwise an empty string is. A song without stored details prints with default
// SongDetailValues.
void frmPrint::printRow(Printer &printer, const SongRow &row, int copies)
{
    const std::optional<Song> song = findSongToShow(row.tag);
    if (!song)
        return;
    // A set-list row prints in the key it is sung in; the library's rows have none of their own.
    PrintSong(printer, song->SongTitle, row.sung.key.isEmpty() ? song->SongKey : row.sung.key,
              row.sub2, song->Words, song->Notes, m_chkPrintDetails->isChecked(),
              m_chkPrintChords->isChecked(), copies,
              row.sung.key.isEmpty() ? QString() : song->SongKey,
              songDetails(song->SongID).value_or(SongDetailValues()));
}
