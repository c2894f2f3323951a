#include "CommandLineImport.h"

#include "DataFolder.h"
#include "ProgramSettings.h"
#include "SongDatabase.h"
#include "SongFileImport.h"

#include <QTextStream>
#include <climits>

int importFromCommandLine(const QStringList &files, const QString &database, QTextStream &out,
                          QTextStream &err)
{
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
