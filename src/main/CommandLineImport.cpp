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
    if (!OpenDatabase(path)) {
        err << "melvane: the song database " << path << " could not be opened: " << LastErrorText()
            << Qt::endl;
        return 1;
    }
    SongFileImport import(settings.ChordCol, settings.TextCol);
    import.read(files);
    const SongFileImport::Outcome outcome = import.store();
    for (const QString &line : outcome.lines)
        out << line << Qt::endl;
    return outcome.skipped > 0 ? 1 : 0;
}
