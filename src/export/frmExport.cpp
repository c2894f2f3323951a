#include "frmExport.h"

#include "ExportSong.h"
#include "Prompter.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "Twips.h"
#include "frmFileSearch.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString ExportErrorTitle = QStringLiteral("Export Error");

template <typename W> W *placed(W *widget, const char *name, const QRect &twips)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(twipsToPixels(twips));
    return widget;
}

// Copies the template over target without ever leaving a half-written target.
bool copyTemplate(const QString &target, ExportError *error)
{
    const QString source = ensureTemplate();
    if (source.isEmpty()) {
        *error = {LastErrorNumber(), QStringLiteral("The database template could not be written")};
        return false;
    }
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QFile copy(source);
    if (!copy.copy(partial)) {
        *error = {int(copy.error()), copy.errorString()};
        return false;
    }
    if (std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        *error = {errno, QString::fromLocal8Bit(std::strerror(errno))};
        QFile::remove(partial);
        return false;
    }
    return true;
}

// The file of the open song database, as the engine has it.
QString openDatabaseFile()
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName(), false));
    if (!query.exec(QStringLiteral("PRAGMA database_list")))
        return {};
    while (query.next()) {
        if (query.value(1).toString() == QLatin1String("main"))
            return QFileInfo(query.value(2).toString()).canonicalFilePath();
    }
    return {};
}

} // namespace

frmExport::frmExport(const SongListView *lvwSongs, QWidget *parent)
    : QDialog(parent), m_lvwSongs(lvwSongs)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export Songs"));
    setFixedSize(twipsToPixelsX(5415), twipsToPixelsY(3855));

    m_frame1 = placed(new QGroupBox(QStringLiteral("Export Selected Songs To"), this), "Frame1",
                      QRect(120, 120, 5175, 1935));
    const char *captions[] = {"Rich Text Format Files (.RTF)", "Standard Text Files (.TXT)",
                              "New Melvane Database"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "optExport" + QByteArray::number(i);
        m_optExport[i] = placed(new QRadioButton(QString::fromLatin1(captions[i]), m_frame1),
                                name.constData(), QRect(240, 360 + 360 * i, 4695, 315));
        connect(m_optExport[i], &QRadioButton::clicked, this, [this, i] { optExport_Click(i); });
    }
    m_optExport[0]->setChecked(true);
    m_txtNewDatabase =
        placed(new QLineEdit(m_frame1), "txtNewDatabase", QRect(600, 1440, 4335, 315));
    m_txtNewDatabase->setEnabled(false);

    m_frame2 = placed(new QGroupBox(QStringLiteral("Export Folder"), this), "Frame2",
                      QRect(120, 2160, 5175, 1095));
    m_txtExportPath = placed(new QLineEdit(m_frame2), "txtExportPath", QRect(240, 360, 4095, 315));
    m_txtExportPath->setReadOnly(true);
    m_cmdSearch = placed(new QPushButton(QStringLiteral("..."), m_frame2), "cmdSearch",
                         QRect(4440, 345, 495, 345));
    m_cmdSearch->setToolTip(QStringLiteral("Find Folder"));
    m_label1 = placed(new QLabel(QStringLiteral("Leave blank to use Melvane folder"), m_frame2),
                      "Label1", QRect(240, 750, 4695, 255));

    m_cmdOK =
        placed(new QPushButton(QStringLiteral("OK"), this), "cmdOK", QRect(2760, 3360, 1215, 375));
    m_cmdOK->setDefault(true);
    m_cmdCancel = placed(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel",
                         QRect(4080, 3360, 1215, 375));
    m_rtfWords = new RichTextBox(this);
    m_rtfWords->setObjectName(QStringLiteral("rtfWords"));
    m_rtfWords->setVisible(false);

    connect(m_cmdSearch, &QPushButton::clicked, this, &frmExport::cmdSearch_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmExport::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmExport::optExport_Click(int index)
{
    m_txtNewDatabase->setEnabled(index == ExportDatabase);
    if (index == ExportDatabase)
        m_txtNewDatabase->setFocus();
}

void frmExport::cmdSearch_Click()
{
    frmFileSearch picker(this);
    if (!picker.Folvix1()) {
        Prompter::current().message(
            QStringLiteral("The folder browser could not be loaded.\n") + picker.loadError(),
            QMessageBox::Ok, Prompter::Icon::Exclamation, QStringLiteral("File Search"));
        return;
    }
    picker.exec();
    if (!picker.PickedFolder().isEmpty())
        m_txtExportPath->setText(picker.PickedFolder());
}

void frmExport::cmdOK_Click()
{
    int kind = ExportRichText;
    for (int i = 0; i < 3; ++i) {
        if (m_optExport[i]->isChecked())
            kind = i;
    }
    QString folder = dataFolder();
    if (!m_txtExportPath->text().isEmpty())
        folder = m_txtExportPath->text().trimmed();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    int count = 0;
    if (kind == ExportDatabase) {
        if (!exportDatabase(folder, &count))
            return;
    } else {
        const int rows = m_lvwSongs->rowCount();
        for (int row = 1; row <= rows; ++row) {
            if (!m_lvwSongs->isRowSelected(row))
                continue;
            if (ExportSong(m_lvwSongs->tag(row), kind, folder, m_rtfWords)) {
                ++count;
            } else {
                Prompter::current().message(QStringLiteral("Could not export the song '") +
                                                m_lvwSongs->text(row) + QStringLiteral("'."),
                                            QMessageBox::Ok, Prompter::Icon::Exclamation,
                                            ExportErrorTitle);
            }
        }
    }
    if (count > 0)
        Prompter::current().message(
            QStringLiteral("Selected songs have been successfully exported!"), QMessageBox::Ok,
            Prompter::Icon::Information, QStringLiteral("Export Successful"));
    accept();
}

bool frmExport::exportDatabase(const QString &folder, int *count)
{
    const QString name = m_txtNewDatabase->text().trimmed().toLower();
    if (name.isEmpty())
        return true;
    const QString target = folder + exportFileName(name, QStringLiteral(".mdb"));
    if (QFileInfo::exists(target)) {
        // The open library is never replaced by an empty database.
        if (QFileInfo(target).canonicalFilePath() == openDatabaseFile()) {
            showExportError(0, QStringLiteral("'") + target +
                                   QStringLiteral("' is the song database in use"));
            return false;
        }
        if (Prompter::current().message(
                QStringLiteral("Song Database name '") + name +
                    QStringLiteral("' already exists! Do you want to overwrite?"),
                QMessageBox::Yes | QMessageBox::No, Prompter::Icon::Question,
                QStringLiteral("Database Exists")) != QMessageBox::Yes)
            return false;
    }
    ExportError copyError;
    if (!copyTemplate(target, &copyError)) {
        showExportError(copyError.number, copyError.description);
        return false;
    }
    if (!OpenTransferDatabase(target)) {
        showExportError(LastErrorNumber(), LastErrorDescription());
        return false;
    }

    const int rows = m_lvwSongs->rowCount();
    for (int row = 1; row <= rows; ++row) {
        if (!m_lvwSongs->isRowSelected(row))
            continue;
        Song song;
        const int found = FindSong(m_lvwSongs->tag(row), song);
        if (found < 0) {
            showExportError(LastErrorNumber(), LastErrorDescription());
            CloseTransferDatabase();
            return false;
        }
        if (found == 0)
            continue;
        // Styles are not copied: every exported song has no style.
        QSqlQuery insert(QSqlDatabase::database(transferConnectionName()));
        insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, "
                                      "SongStyleID) VALUES (?, ?, ?, ?, 0)"));
        for (const QString &value : {song.SongTitle, song.SongKey, song.Words, song.Notes})
            insert.addBindValue(value.isNull() ? QStringLiteral("") : value);
        if (!insert.exec()) {
            showExportError(insert.lastError().nativeErrorCode().toInt(),
                            insert.lastError().text());
            CloseTransferDatabase();
            return false;
        }
        ++*count;
    }
    CloseTransferDatabase();
    return true;
}

void frmExport::showExportError(int number, const QString &description)
{
    Prompter::current().message(QStringLiteral("An error has occured during exporting! Error: ") +
                                    QString::number(number) + QStringLiteral(" - ") + description,
                                QMessageBox::Ok, Prompter::Icon::Exclamation, ExportErrorTitle);
}
