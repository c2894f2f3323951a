// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseFiles.h"

#include "DataFolder.h"
#include "LibraryOpening.h"
#include "Marks.h"
#include "ProgramSettings.h"
#include "ProgramValues.h"
#include "Prompter.h"
#include "ServerAddress.h"
#include "Settings.h"
#include "frmServerLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <memory>

namespace {

const QString DatabaseFilter = QString::fromLatin1(LibraryFileFilter);

// The longest file name the file systems take, in bytes; the name gets ".mdb" and, while it is
// written, ".part".
constexpr qsizetype MaxFileNameBytes = 255;
// The longest form a new database's name takes on disk, so nameProblem measures the name with it
// appended.
const QString BuildingSuffix = QStringLiteral(".mdb.part");

// Why name cannot be the file name of a database; "" when it can.
QString nameProblem(const QString &name)
{
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("it contains \"/\", which separates folders");
    if (name.contains(QChar(0)))
        return QStringLiteral("it contains a null character");
    if (name == u"." || name == u"..")
        return QStringLiteral("\".\" and \"..\" name folders");
    // The name is measured in the bytes of the local file name encoding, with ".mdb.part" (9
    // bytes) added: a 246-byte name gives 255 and passes, a 247-byte name gives 256 and is
    // refused.
    if (QFile::encodeName(name + BuildingSuffix).size() > MaxFileNameBytes)
        return QStringLiteral("it is too long");
    return {};
}

// The share of the step done, in thousandths: the dialog is updated at most a thousand times.
constexpr int ProgressSteps = 1000;

// The returned report holds the dialog through a shared pointer captured by value, so the dialog
// is reachable for as long as any copy of the report is.
ProgressReport dialogProgress(QWidget *parent, const QString &label)
{
    auto dialog = std::make_shared<QProgressDialog>(label, QStringLiteral("Cancel"), 0,
                                                    ProgressSteps, parent);
    dialog->setWindowTitle(QStringLiteral("Melvane"));
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog appears only when the step is still running after 500 ms.
    dialog->setMinimumDuration(500);
    // With both off, reaching the maximum neither resets nor hides the dialog, so its last value
    // and wasCanceled() stay as they were.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    return [dialog](qint64 done, qint64 total) {
        // The share is scaled to 0..1000: done 500000 of total 1000000 gives 500. A total of 0 or
        // less gives 0 and avoids dividing by zero.
        const int value = total > 0 ? int(done * ProgressSteps / total) : 0;
        // setValue is called only when the thousandth changes, so a step that reports every row
        // updates the dialog at most 1001 times.
        if (value != dialog->value())
            dialog->setValue(value);
        // The step goes on until Cancel is pressed; false tells it to stop.
        return !dialog->wasCanceled();
    };
}

// The list of what a repaired copy lacks, at most this many lines.
constexpr qsizetype MostUnreadableShown = 20;

QString unreadableText(const QStringList &unreadable)
{
    if (unreadable.isEmpty())
        return QStringLiteral("Everything could be read.");
    // With 25 lines, the first 20 are shown and then "and 5 more.".
    QString text =
        QStringLiteral("Could not be read:\n") +
        unreadable.first(std::min(unreadable.size(), MostUnreadableShown)).join(QLatin1Char('\n'));
    if (unreadable.size() > MostUnreadableShown)
        text += QStringLiteral("\nand %1 more.").arg(unreadable.size() - MostUnreadableShown);
    return text;
}

// What a repaired copy at target holds and what could not be read for it.
QString repairedText(const QString &target, const RepairReport &report)
{
    // The clause about incomplete songs appears only when there is at least one.
    const QString incomplete =
        report.incomplete == 0
            ? QString()
            : QStringLiteral(" (%1 of them incomplete, read from the library's indexes; their "
                             "notes begin with what they lack)")
                  .arg(report.incomplete);
    return QStringLiteral("The repaired copy \"%1\" holds %2 songs%3, %4 song styles and %5 "
                          "song lists.\n\n")
               .arg(target)
               .arg(report.songs)
               .arg(incomplete)
               .arg(report.styles)
               .arg(report.lists) +
           unreadableText(report.unreadable);
}

// Asks where to save a repaired copy of damaged, "<name> repaired.mdb" offered; "" when the user
// declined or chose damaged itself (told).
QString repairedCopyTarget(const QString &damaged)
{
    const QFileInfo file(damaged);
    // The suggested name keeps everything but the last suffix: "songs.v2.mdb" is offered as
    // "songs.v2 repaired.mdb", in the data folder.
    const QString target = Prompter::current().saveFile(
        QStringLiteral("Save a Repaired Copy"), DatabaseFilter, dataFolder(),
        file.completeBaseName() + QStringLiteral(" repaired.mdb"));
    if (target.isEmpty())
        return {};
    // Both sides are resolved, so a link to the source is caught too; a target that does not exist
    // yet has an empty canonical path and cannot match the existing source.
    if (QFileInfo(target).canonicalFilePath() == file.canonicalFilePath()) {
        Prompter::tell(
            QStringLiteral("The repaired copy cannot replace the Song Database it is made "
                           "from; choose another name."),
            Prompter::Icon::Exclamation, QStringLiteral("Save a Repaired Copy"));
        return {};
    }
    return target;
}

void tellRepairFailed()
{
    Prompter::tell(QStringLiteral("The repaired copy could not be saved! Error: ") +
                       LastErrorText(),
                   Prompter::Icon::Exclamation, QStringLiteral("Save a Repaired Copy"));
}

// The songs an import skipped, at most this many named.
constexpr qsizetype MostRefusedShown = 20;

// "1 song was imported", "3 songs were imported".
QString importedText(int imported)
{
    return imported == 1 ? QStringLiteral("1 song was imported")
                         : QStringLiteral("%1 songs were imported").arg(imported);
}

// The songs the library refused, one line each with why; "" when none.
QString refusedText(const QStringList &refused)
{
    if (refused.isEmpty())
        return {};
    // The same truncation as unreadableText: at most 20 titles, then a count of the rest.
    QString text =
        QStringLiteral("\n\nNot imported (%1):\n").arg(refused.size()) +
        refused.first(std::min(refused.size(), MostRefusedShown)).join(QLatin1Char('\n'));
    if (refused.size() > MostRefusedShown)
        text += QStringLiteral("\nand %1 more.").arg(refused.size() - MostRefusedShown);
    return text;
}

} // namespace

DatabaseFiles::DatabaseFiles(QWidget *parent, ProgressFactory progress)
    : m_parent(parent), m_progress(std::move(progress))
{
    // Without a factory, each long step gets a progress dialog over parent.
    if (!m_progress)
        m_progress = [parent](const QString &label) { return dialogProgress(parent, label); };
    // The index builder calls back into this object, which is why the destructor clears the hook
    // before the object goes away.
    setIndexProgress([this](qint64 done, qint64 total) { return reportIndexing(done, total); });
}

DatabaseFiles::~DatabaseFiles()
{
    setIndexProgress({});
}

// Every build reports 0 first and total last, unless it is cancelled or fails; a failed one
// leaves its progress until the next build replaces it.
bool DatabaseFiles::reportIndexing(qint64 done, qint64 total)
{
    // A fresh report is made when a build starts at 0, or when none is held, for instance after
    // the previous one was dropped.
    if (done == 0 || !m_indexing)
        m_indexing = m_progress(QStringLiteral("Indexing the library for search..."));
    const bool go = m_indexing(done, total);
    // The report is dropped when the user cancels or the build reaches total, so the next build
    // opens its own dialog.
    if (!go || done >= total)
        m_indexing = {};
    return go;
}

QString DatabaseFiles::open()
{
    const QString path = Prompter::current().openFile(QStringLiteral("Open Melvane Database"),
                                                      DatabaseFilter, dataFolder());
    // An empty path means the user declined; nothing is opened then.
    return path.isEmpty() ? QString() : switchTo(path);
}

QString DatabaseFiles::openServer()
{
    const std::optional<ServerAddress> address = frmServerLibrary::ask(m_parent);
    if (!address)
        return {};
    // The address is turned into its text form, which switchTo, the stored setting and
    // DatabasePath all take like a file path.
    return switchTo(serverAddressText(*address));
}

QString DatabaseFiles::createNew()
{
    QString target;
    for (;;) {
        // The name is lowercased before it is checked. The loop ends only on empty input (nothing
        // changes) or a name that is usable and not taken yet.
        const QString name = Prompter::current()
                                 .input(QStringLiteral("Please enter the name of the new Song "
                                                       "Database:"),
                                        QStringLiteral("New Database"))
                                 .toLower();
        if (name.isEmpty())
            return {};
        if (const QString problem = nameProblem(name); !problem.isEmpty()) {
            Prompter::tell(QStringLiteral("Song Database name '") + name +
                               QStringLiteral("' cannot be used as a file name: ") + problem +
                               QLatin1Char('.'),
                           Prompter::Icon::Exclamation, QStringLiteral("New Database"));
            continue;
        }
        target = dataFolder() + QLatin1Char('/') + name + QStringLiteral(".mdb");
        if (!QFileInfo::exists(target))
            break;
        Prompter::tell(QStringLiteral("Song Database name '") + name +
                           QStringLiteral("' already exists!"),
                       Prompter::Icon::Exclamation, QStringLiteral("Database Exists"));
    }
    const ProgressReport progress = m_progress(QStringLiteral("Creating the song database..."));
    // A cancelled copy returns silently; a failed one is reported with the error text the copy
    // left.
    switch (CreateDatabaseFromTemplate(target, progress)) {
    case StepResult::Cancelled:
        return {};
    case StepResult::Failed:
        Prompter::tell(QStringLiteral("The new Song Database could not be created! Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("New Database"));
        return {};
    case StepResult::Done:
        break;
    }
    // switchTo has already told the user why the copy would not open.
    if (!switchTo(target).isEmpty())
        return target;
    // The copy is of no use when it does not open (a damaged template): nothing is to change.
    QFile::remove(target);
    return {};
}

bool DatabaseFiles::import()
{
    const QString path = Prompter::current().openFile(QStringLiteral("Import Songs from Database"),
                                                      DatabaseFilter, dataFolder());
    if (path.isEmpty())
        return false;
    const ProgressReport progress = m_progress(QStringLiteral("Importing songs..."));
    int imported = 0;
    QStringList refused;
    // The error text is read at once, for each refused title, because the next song may overwrite
    // the error record.
    const auto songRefused = [&refused](const QString &title) {
        refused.append(QStringLiteral("'") + title + QStringLiteral("' - Error: ") +
                       LastErrorText());
    };
    // One message at the end, however many songs were refused.
    switch (ImportSongs(path, songRefused, progress, &imported)) {
    case StepResult::Cancelled:
        Prompter::tell(importedText(imported) +
                           QStringLiteral(" before the import was cancelled.") +
                           refusedText(refused),
                       Prompter::Icon::Information, QStringLiteral("Import Cancelled"));
        break;
    case StepResult::Failed:
        Prompter::tell(
            QStringLiteral("There was an error importing songs from the selected database!\n") +
                QStringLiteral("Error: ") + LastErrorText() + QStringLiteral("\n\n") +
                importedText(imported) + QStringLiteral(" before the error.") +
                refusedText(refused),
            Prompter::Icon::Exclamation, QStringLiteral("Import Error"));
        break;
    case StepResult::Done:
        if (!refused.isEmpty())
            Prompter::tell(importedText(imported) + QLatin1Char('.') + refusedText(refused),
                           Prompter::Icon::Exclamation, QStringLiteral("Import Error"));
        break;
    }
    // The count includes songs added before a cancel or an error, so the window refills whenever
    // anything changed.
    return imported > 0;
}

QString DatabaseFiles::saveRepairedCopy()
{
    // The copy is made from the file of the open database.
    const QString target = repairedCopyTarget(openDatabaseFile());
    if (target.isEmpty())
        return {};
    RepairReport report;
    if (!SaveRepairedCopy(target, &report)) {
        tellRepairFailed();
        return {};
    }
    // Declining still leaves the copy saved; only the switch to it is skipped.
    if (!Prompter::ask(repairedText(target, report) +
                           QStringLiteral("\n\nOpen the repaired copy now?"),
                       QStringLiteral("Save a Repaired Copy")))
        return {};
    return switchTo(target);
}

QString DatabaseFiles::reportDamage(const QString &path, const QStringList &problems)
{
    const QString text =
        QStringLiteral("The Song Database \"%1\" is damaged:\n").arg(path) +
        problems.join(QLatin1Char('\n')) +
        QStringLiteral("\n\nIt is open read-only: changes cannot be saved. Save a Repaired "
                       "Copy... (File menu) writes every song, style and list that can still be "
                       "read into a new database.\n\nSave a repaired copy now?");
    if (!Prompter::ask(text, QStringLiteral("Damaged Database")))
        return {};
    return saveRepairedCopy();
}

QString offerRepairOfFile(const QString &path)
{
    // LastErrorDescription still holds the failed open's reason here, so no call that sets the
    // error record may come before this.
    if (!Prompter::ask(LastErrorDescription() +
                           QStringLiteral("\n\nSave a repaired copy now? It holds every song, "
                                          "style and list that can still be read, and is opened "
                                          "in its place."),
                       QStringLiteral("Damaged Database")))
        return {};
    const QString target = repairedCopyTarget(path);
    if (target.isEmpty())
        return {};
    RepairReport report;
    // The copy is read from the damaged file at path, not from the open database.
    if (!SaveRepairedCopyOfFile(path, target, &report)) {
        tellRepairFailed();
        return {};
    }
    // The copy is not opened here; the caller decides, as switchTo does by opening it in place of
    // path.
    Prompter::tell(repairedText(target, report), Prompter::Icon::Information,
                   QStringLiteral("Save a Repaired Copy"));
    return target;
}

QString DatabaseFiles::switchTo(const QString &path)
{
    // A file is checked on a connection of its own first: a file that is no song database must
    // not close the open one. A server is known only by connecting to it.
    LibraryOpen opened = LibraryOpen::Opened;
    if (!isServerAddress(path)) {
        // Opening on the transfer connection and closing it again only tests whether the file is a
        // song database; the main connection is left as it is.
        const bool isLibrary = OpenTransferDatabase(path);
        CloseTransferDatabase();
        if (!isLibrary)
            opened = LibraryOpen::Failed;
    }
    if (opened == LibraryOpen::Failed && LastErrorNumber() == DamagedHeader) {
        const QString repaired = offerRepairOfFile(path);
        // The repaired copy goes through the same checks, so a copy that also fails to open is
        // reported like any other file.
        return repaired.isEmpty() ? QString() : switchTo(repaired);
    }
    if (opened == LibraryOpen::Opened)
        opened = openLibraryAsking(path);
    // When the failed attempt left no database open, the previous one is reopened; the error
    // number and description are saved first and restored afterwards, so the message below names
    // why path failed rather than anything from the reopening.
    if (opened != LibraryOpen::Opened && !isDatabaseOpen()) {
        const int number = LastErrorNumber();
        const QString description = LastErrorDescription();
        reopenLibrary(programValues().DatabasePath);
        setErrorRecord(number, description);
    }
    if (opened == LibraryOpen::Cancelled)
        return {};
    if (opened == LibraryOpen::Failed) {
        Prompter::tell(QStringLiteral("Database could not be opened! Error Number: ") +
                           LastErrorText(),
                       Prompter::Icon::Critical, QStringLiteral("Database Connection Error"));
        return {};
    }
    // The path and setting change only after a successful open, and the marks are cleared because
    // they belonged to the previous library.
    programValues().DatabasePath = path;
    storeSetting(SettingKey::Database, path);
    ClearMarks();
    return path;
}
