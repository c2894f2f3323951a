#include "CommandLineImport.h"

#include "DataFolder.h"
#include "MainStartUp.h"
#include "ProgramSettings.h"
#include "ServerAddress.h"
#include "SongDatabase.h"
#include "SongFileImport.h"

#include <QFileInfo>
#include <QTextStream>
#include <climits>

bool createMissingLibrary(const QString &location, QTextStream &out, QTextStream &err)
{
    if (isServerAddress(location) || QFileInfo::exists(location))
        return true;
    if (CreateDatabaseFromTemplate(location, [](qint64, qint64) { return true; }) !=
        StepResult::Done) {
        err << "melvane: the new song database " << location
            << " could not be made: " << LastErrorText() << Qt::endl;
        return false;
    }
    out << "melvane: " << location << " did not exist; it is a new empty song database now."
        << Qt::endl;
    return true;
}

int importFromCommandLine(const QStringList &files, const QString &database, QTextStream &out,
                          QTextStream &err)
{
    // A fresh machine: the library the window's first start would make.
    if (database.isEmpty() && !makeFirstLibrary()) {
        err << "melvane: " << LastErrorDescription() << Qt::endl;
        return 1;
    }
    // The zoom is not used here; any stored entry is accepted.
    const ProgramSettings settings =
        readProgramSettings(dataFolder() + QStringLiteral("/melvane.mdb"), INT_MAX).values;
    const QString path = database.isEmpty() ? settings.Database : database;
    // Nobody is there to answer: an empty server database gets its library, and a password
    // comes only from where libpq looks for one.
    const bool opened =
        OpenDatabase(path) || (LastErrorNumber() == NoLibraryOnServer && CreateServerLibrary(path));
    if (!opened) {
        err << "melvane: the song database " << path << " could not be opened: " << LastErrorText()
            << Qt::endl;
        if (LastErrorNumber() == ServerPasswordNeeded)
            err << "melvane: give the server's password in PGPASSWORD or ~/.pgpass." << Qt::endl;
        return 1;
    }
    SongFileImport import;
    import.read(files);
    const SongFileImport::Outcome outcome = import.store();
    for (const QString &line : outcome.lines)
        out << line << Qt::endl;
    return outcome.skipped > 0 ? 1 : 0;
}
