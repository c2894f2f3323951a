// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLineImport.h"

#include "DataFolder.h"
#include "IntegrityCheck.h"
#include "MainStartUp.h"
#include "ProgramSettings.h"
#include "ServerAddress.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongFileImport.h"
#include "SongFolders.h"
#include "StepHook.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {

// A line as printed: a control character in a title or a path (a line break would make a line
// of its own, one that could read "Imported ...") is shown as an escape.
QString printable(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void printLine(QTextStream &stream, const QString &line)
{
    stream << printable(line) << Qt::endl;
}

// How long an import waits for another program that holds the library locked.
constexpr int LockWaitMinutes = 2;

// The repair is made in the window; an import into a damaged file would only add to what it
// loses.
constexpr auto RepairHint = "open it in Melvane and use File > Save a Repaired Copy... to save "
                            "what can still be read into a new song database, then import into "
                            "that.";

// A song database file found damaged is named with its damage on err, and not opened.
bool refuseDamagedLibrary(const QString &path, QTextStream &err)
{
    if (isServerAddress(path) || !QFileInfo(path).isFile())
        return false;
    const QStringList problems = checkLibraryFile(path);
    if (problems.isEmpty())
        return false;
    printLine(err, QStringLiteral("melvane: the song database %1 is damaged, so nothing was "
                                  "imported into it:")
                       .arg(path));
    for (const QString &problem : problems)
        printLine(err, QStringLiteral("  ") + problem);
    printLine(err, QStringLiteral("melvane: ") + QLatin1String(RepairHint));
    return true;
}

} // namespace

bool createMissingLibrary(const QString &location, QTextStream &out, QTextStream &err)
{
    if (isServerAddress(location) || QFileInfo::exists(location))
        return true;
    if (CreateDatabaseFromTemplate(location, [](qint64, qint64) { return true; }) !=
        StepResult::Done) {
        printLine(err, QStringLiteral("melvane: the new song database %1 could not be made: %2")
                           .arg(location, LastErrorText()));
        return false;
    }
    printLine(out, QStringLiteral("melvane: %1 did not exist; it is a new empty song database now.")
                       .arg(location));
    return true;
}

int importFromCommandLine(const QStringList &files, const QString &database, QTextStream &out,
                          QTextStream &err, bool addAgain)
{
    // A fresh machine: the library the window's first start would make.
    if (database.isEmpty() && !makeFirstLibrary()) {
        printLine(err, QStringLiteral("melvane: ") + LastErrorDescription());
        return 1;
    }
    const QString path =
        database.isEmpty() ? readSetting(SettingKey::Database, defaultLibraryPath()) : database;
    // Nobody is there to answer: an empty server database gets its library, and a password
    // comes only from where libpq looks for one.
    // Checked before it is opened: opening a file for writing may already write into it.
    if (refuseDamagedLibrary(path, err))
        return 1;
    const bool opened =
        OpenDatabase(path) || (LastErrorNumber() == NoLibraryOnServer && CreateServerLibrary(path));
    if (!opened) {
        printLine(err, QStringLiteral("melvane: the song database %1 could not be opened: %2")
                           .arg(path, LastErrorText()));
        if (LastErrorNumber() == ServerPasswordNeeded)
            printLine(err, QStringLiteral("melvane: give the server's password in PGPASSWORD or "
                                          "~/.pgpass."));
        return 1;
    }
    SongFileImport import;
    import.setAddAgain(addAgain);
    SongFileImport::Hooks hooks;
    // Printed as each batch is committed: after a kill, no song is stored that was not printed.
    hooks.stored = [&out](const QStringList &lines) {
        for (const QString &line : lines)
            printLine(out, line);
    };
    hooks.waitForLock = [&err, &path](const QString &what) {
        printLine(err, QStringLiteral("melvane: %1 (the song database %2; at most %3 minutes).")
                           .arg(what, path)
                           .arg(LockWaitMinutes));
        reachedStep("import waits for the library");
        const QDeadlineTimer deadline{std::chrono::minutes(LockWaitMinutes)};
        return waitForWriteLock([&deadline] { return !deadline.hasExpired(); });
    };
    const SongFileImport::Outcome outcome = import.importFiles(songFilesIn(files), hooks);
    printLine(out, outcome.summary);
    if (outcome.reportPath.isEmpty())
        printLine(err, QStringLiteral("melvane: the report could not be written: ") +
                           outcome.reportError);
    else
        printLine(out, QStringLiteral("The report is in ") + outcome.reportPath);
    return outcome.skipped + outcome.notReached + outcome.notImported > 0 ? 1 : 0;
}
