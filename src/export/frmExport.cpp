// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmExport.h"

#include "ControlKit.h"
#include "DataFolder.h"
#include "ExportSong.h"
#include "Prompter.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "Twips.h"
#include "frmFileSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <utility>

namespace {

const QString ExportErrorTitle = QStringLiteral("Export Error");

// Caps the lines listed in the failure message. With 13 failures, 10 lines are shown, then "...
// and 3 more.".
constexpr int MostFailuresListed = 10;

// One song the export could not write, with the error record it left.
struct FailedSong
{
    QString title;
    // The error record's number after the failed ExportSong, such as errno for a file that could
    // not be written or the SQLite "not found" code for a song that is gone.
    int number;
    QString description;
};

QString failureLine(const FailedSong &failure)
{
    return QStringLiteral("'") + failure.title + QStringLiteral("' - Error: ") +
           QString::number(failure.number) + QStringLiteral(" - ") + failure.description;
}

// One message for all the songs that could not be exported.
QString failuresText(const QList<FailedSong> &failures, int exported)
{
    // A single failure gets one sentence and no count of the songs that did go out; that count is
    // added only below a list.
    if (failures.size() == 1)
        return QStringLiteral("Could not export the song ") + failureLine(failures.first());
    QString text = QStringLiteral("Could not export %1 songs:").arg(failures.size());
    for (qsizetype i = 0; i < failures.size() && i < MostFailuresListed; ++i)
        text += QLatin1Char('\n') + failureLine(failures.at(i));
    if (failures.size() > MostFailuresListed)
        text += QStringLiteral("\n... and %1 more.").arg(failures.size() - MostFailuresListed);
    if (exported > 0)
        text += QStringLiteral("\n\n%1 other songs have been exported.").arg(exported);
    return text;
}

} // namespace

frmExport::frmExport(QList<SongRow> songRows, QWidget *parent, Rows rows)
    : QDialog(parent), m_songRows(std::move(songRows)), m_rows(rows)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(rows == Rows::SetList ? QStringLiteral("Export Set List")
                                         : QStringLiteral("Export Songs"));
    // The exchange formats add three options below the new database's name.
    constexpr int ExchangeRows = 1080;
    // The twip design size is converted to pixels. Every exchange-format row adds 1080 twips to
    // the height, so the dialog is 5415 by 4935 twips.
    setFixedSize(twipsToPixelsX(5415), twipsToPixelsY(3855 + ExchangeRows));

    m_Frame1 =
        placed(new QGroupBox(rows == Rows::SetList ? QStringLiteral("Export Set List To")
                                                   : QStringLiteral("Export Selected Songs To"),
                             this),
               "Frame1", QRect(120, 120, 5175, 1935 + ExchangeRows));
    const char *captions[ExportKindCount] = {
        "Rich Text Format Files (.RTF)", "Standard Text Files (.TXT)",
        "New Melvane Database",          "ChordPro Files (.CHO)",
        "OpenLyrics Files (.XML)",       "Chords over Words Files (.TXT)"};
    for (int i = 0; i < ExportKindCount; ++i) {
        const QByteArray name = "optExport" + QByteArray::number(i);
        // The first three options sit at 360, 720 and 1080. The new database's name box takes
        // 1440, below the third option, so the exchange options start at 1800. For example, i = 4
        // gives 2160.
        const int top = i < 3 ? 360 + 360 * i : 1800 + 360 * (i - 3);
        m_optExport[i] = placed(new QRadioButton(QString::fromLatin1(captions[i]), m_Frame1),
                                name.constData(), QRect(240, top, 4695, 315));
        // i is captured by value, so each option reports its own index, which is read as an
        // ExportKind.
        connect(m_optExport[i], &QRadioButton::clicked, this, [this, i] { optExport_Click(i); });
    }
    // Rich text is checked at the start, matching the kind cmdOK_Click falls back to.
    m_optExport[0]->setChecked(true);
    m_txtNewDatabase =
        placed(new QLineEdit(m_Frame1), "txtNewDatabase", QRect(600, 1440, 4335, 315));
    m_txtNewDatabase->setEnabled(false);

    m_Frame2 = placed(new QGroupBox(QStringLiteral("Export Folder"), this), "Frame2",
                      QRect(120, 2160 + ExchangeRows, 5175, 1095));
    m_txtExportPath = placed(new QLineEdit(m_Frame2), "txtExportPath", QRect(240, 360, 4095, 315));
    m_txtExportPath->setReadOnly(true);
    m_cmdSearch =
        addButton(m_Frame2, "cmdSearch", QStringLiteral("..."), QRect(4440, 345, 495, 345));
    m_cmdSearch->setToolTip(QStringLiteral("Find Folder"));
    // Focus comes back here when the picker closes; Enter must then press OK, not this again.
    m_cmdSearch->setAutoDefault(false);
    m_Label1 = addLabel(m_Frame2, "Label1", QStringLiteral("Leave blank to use Melvane folder"),
                        QRect(240, 750, 4695, 255));

    m_cmdOK =
        addButton(this, "cmdOK", QStringLiteral("OK"), QRect(2760, 3360 + ExchangeRows, 1215, 375));
    m_cmdOK->setDefault(true);
    m_cmdCancel = addButton(this, "cmdCancel", QStringLiteral("Cancel"),
                            QRect(4080, 3360 + ExchangeRows, 1215, 375));
    // A hidden scratch pane that ExportSong loads and saves for each song in turn.
    m_rtfWords = placed(new RichTextBox(this), "rtfWords");
    m_rtfWords->setVisible(false);

    connect(m_cmdSearch, &QPushButton::clicked, this, &frmExport::cmdSearch_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmExport::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmExport::optExport_Click(int index)
{
    m_txtNewDatabase->setEnabled(ExportKind(index) == ExportKind::Database);
    if (ExportKind(index) != ExportKind::Database)
        return;
    m_txtNewDatabase->setFocus();
    // An option chosen with the arrow keys takes the focus after its click; take it back then.
    QTimer::singleShot(0, m_txtNewDatabase, [this] {
        if (m_optExport[int(ExportKind::Database)]->isChecked())
            m_txtNewDatabase->setFocus();
    });
}

void frmExport::cmdSearch_Click()
{
    frmFileSearch picker(this);
    // Folvix1 is null when the folder control did not load. loadError then carries the loader's
    // report of why.
    if (!picker.Folvix1()) {
        Prompter::current().message(
            QStringLiteral("The folder browser could not be loaded.\n") + picker.loadError(),
            QMessageBox::Ok, Prompter::Icon::Exclamation, QStringLiteral("File Search"));
        return;
    }
    // The picker starts in the typed path, else the last export folder. A start that is not an
    // existing folder is skipped, leaving the picker at the home folder its constructor chose.
    const QString start = m_txtExportPath->text().isEmpty() ? readSetting(ExportFolderSetting)
                                                            : m_txtExportPath->text();
    if (!start.isEmpty() && QFileInfo(start).isDir())
        picker.Folvix1()->setProperty("SelectedFolder", start);
    picker.exec();
    // Cancel leaves PickedFolder empty, so the previous path stays in the field.
    if (!picker.PickedFolder().isEmpty())
        m_txtExportPath->setText(picker.PickedFolder());
}

void frmExport::cmdOK_Click()
{
    ExportKind kind = ExportKind::RichText;
    // The last checked option wins. The options share one group box, so normally only one is
    // checked.
    for (int i = 0; i < ExportKindCount; ++i) {
        if (m_optExport[i]->isChecked())
            kind = ExportKind(i);
    }
    // ExportSong builds each path as folder + name, so the folder needs a trailing "/". A blank
    // field means the data folder.
    QString folder = dataFolder();
    if (!m_txtExportPath->text().isEmpty())
        folder = m_txtExportPath->text().trimmed();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    // With no rows there is nothing to do: the user is told and the dialog is rejected.
    if (m_songRows.isEmpty()) {
        Prompter::current().message(
            QStringLiteral("No songs are selected! Select the songs to export in the song list "
                           "first."),
            QMessageBox::Ok, Prompter::Icon::Exclamation, ExportErrorTitle);
        reject();
        return;
    }

    int count = 0;
    if (kind == ExportKind::Database) {
        // A false result means a failed or declined database export, and the dialog stays open. An
        // empty name returns true with count 0 and closes silently.
        if (!exportDatabase(folder, &count))
            return;
    } else {
        // The set is shared by all songs of this export, so a second song with the same title is
        // written as "Title (2)".
        QSet<QString> takenNames;
        QList<FailedSong> failures;
        for (const SongRow &row : m_songRows) {
            // Only set-list rows carry a sung key and capo. The default SungKey's empty key leaves
            // the words untransposed.
            const SungKey sung = m_rows == Rows::SetList ? row.sung : SungKey();
            if (ExportSong(row.tag, kind, folder, m_rtfWords, &takenNames, sung))
                ++count;
            else
                failures.append({row.text, LastErrorNumber(), LastErrorDescription()});
        }
        if (!failures.isEmpty()) {
            Prompter::current().message(failuresText(failures, count), QMessageBox::Ok,
                                        Prompter::Icon::Exclamation, ExportErrorTitle);
            // After failures the folder is remembered only if some song went out. The dialog then
            // closes without the success message.
            if (count > 0)
                writeSetting(ExportFolderSetting, QDir::cleanPath(folder));
            accept();
            return;
        }
    }
    // A count of 0, for example from an empty database name, closes the dialog without a message
    // or a saved folder.
    if (count > 0) {
        writeSetting(ExportFolderSetting, QDir::cleanPath(folder));
        Prompter::current().message(
            QStringLiteral("Selected songs have been successfully exported!"), QMessageBox::Ok,
            Prompter::Icon::Information, QStringLiteral("Export Successful"));
    }
    accept();
}

bool frmExport::exportDatabase(const QString &folder, int *count)
{
    const QString name = m_txtNewDatabase->text().trimmed().toLower();
    if (name.isEmpty())
        return true;
    // Passing no taken set means no " (2)" is added, so an existing file of that name leads to the
    // questions below rather than a new name.
    const QString target = folder + exportFileName(name, QStringLiteral(".mdb"), nullptr);
    if (QFileInfo::exists(target)) {
        // The open library is never replaced by an empty database.
        if (QFileInfo(target).canonicalFilePath() == openDatabaseFile()) {
            showExportError(0, QStringLiteral("'") + target +
                                   QStringLiteral("' is the song database in use"));
            return false;
        }
        // The question defaults to No. Declining returns false, leaving the dialog open to pick
        // another name.
        if (!Prompter::ask(QStringLiteral("Song Database name '") + name +
                               QStringLiteral("' already exists! Do you want to overwrite?"),
                           QStringLiteral("Database Exists"), QMessageBox::No))
            return false;
    }
    QList<int> songIds;
    for (const SongRow &row : m_songRows)
        songIds.append(row.tag);
    // ExportToNewDatabase fills count. Its error record is shown when it fails.
    if (!ExportToNewDatabase(songIds, target, count)) {
        showExportError(LastErrorNumber(), LastErrorDescription());
        return false;
    }
    return true;
}
void frmExport::showExportError(int number, const QString &description)
{
    // Shows an error number and description; exportDatabase passes 0 for the in-use database
    // refusal, which has no system error.
    Prompter::current().message(QStringLiteral("An error has occured during exporting! Error: ") +
                                    QString::number(number) + QStringLiteral(" - ") + description,
                                QMessageBox::Ok, Prompter::Icon::Exclamation, ExportErrorTitle);
}
