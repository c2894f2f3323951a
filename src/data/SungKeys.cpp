// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "ServerWatchdog.h"

#include <QSqlRecord>

namespace {

// What the open library holds of the tables below, asked once on open: a read-only library made
// by an earlier release has neither.
bool listKeysKept = false;
bool usageKeyKept = false;

bool usageHasKeyColumn(const QSqlDatabase &db)
{
    QSqlRecord columns;
    runServerStep(db, [&db, &columns] {
        columns = db.record(engineOf(db) == Engine::Server ? QStringLiteral("songusage")
                                                           : QStringLiteral("SongUsage"));
        return true;
    });
    return columns.contains(QStringLiteral("songkey"));
}

} // namespace

// Beside the list tables, never in them: an earlier release reads and writes its lists as
// before, and the keys of items it rewrites are left behind unread (items get new ids).
void prepareSungKeys()
{
    const QSqlDatabase db = mainDatabase();
    QSqlQuery query(db);
    if (!hasTable(db, QStringLiteral("SongListKeys")))
        execWatched(query,
                    QStringLiteral("CREATE TABLE SongListKeys (SongListItemID INTEGER PRIMARY KEY,"
                                   " SongListID INTEGER NOT NULL,"
                                   " SongKey TEXT NOT NULL DEFAULT '',"
                                   " Capo INTEGER NOT NULL DEFAULT -1)"),
                    db);
    listKeysKept = hasTable(db, QStringLiteral("SongListKeys"));
    if (hasTable(db, QStringLiteral("SongUsage")) && !usageHasKeyColumn(db))
        execWatched(
            query,
            QStringLiteral("ALTER TABLE SongUsage ADD COLUMN SongKey TEXT NOT NULL DEFAULT ''"),
            db);
    usageKeyKept = hasTable(db, QStringLiteral("SongUsage")) && usageHasKeyColumn(db);
}

bool hasSongListKeys()
{
    return listKeysKept;
}

bool hasUsageSungKey()
{
    return usageKeyKept;
}

QString sungKeyName(const SongRow &row)
{
    return row.sung.key.isEmpty() ? row.sub1 : row.sung.key;
}

QString sungKeyText(const SongRow &row)
{
    QString text = sungKeyName(row);
    if (row.sung.capo > 0)
        text += QStringLiteral(", capo ") + QString::number(row.sung.capo);
    return text;
}
