// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "SongDatabase.h"

#include <QHash>
#include <algorithm>

namespace {

// What was saved during this session, by SongID: a library that cannot be written keeps its
// values here until another library is opened.
QHash<int, SongStageValues> sessionValues;

bool saveStage(int songId, const SongStageValues &values)
{
    sessionValues.insert(songId, values);
    return runStatement(
        QStringLiteral("INSERT INTO SongStage (SongID, Duration, Capo) VALUES (?, ?, ?)"
                       " ON CONFLICT (SongID) DO UPDATE"
                       " SET Duration = excluded.Duration, Capo = excluded.Capo"),
        {songId, values.DurationSeconds, values.Capo});
}

} // namespace

void prepareSongStage()
{
    sessionValues.clear();
    // Fails on a read-only library: its values then last for the session. Asked first, as a
    // server tells every "already exists" on the terminal.
    const QSqlDatabase db = mainDatabase();
    if (hasTable(db, QStringLiteral("SongStage")))
        return;
    QSqlQuery query(db);
    execWatched(query,
                QStringLiteral("CREATE TABLE SongStage (SongID INTEGER PRIMARY KEY,"
                               " Duration INTEGER NOT NULL DEFAULT 180,"
                               " Capo INTEGER NOT NULL DEFAULT 0)"),
                db);
}

SongStageValues songStage(int songId)
{
    const auto saved = sessionValues.constFind(songId);
    if (saved != sessionValues.constEnd())
        return *saved;
    SongStageValues values;
    QSqlQuery query(mainDatabase());
    if (query.prepare(QStringLiteral("SELECT Duration, Capo FROM SongStage WHERE SongID = ?"))) {
        query.addBindValue(songId);
        if (query.exec() && query.next()) {
            values.DurationSeconds = query.value(0).toInt();
            values.Capo = query.value(1).toInt();
        }
    }
    return values;
}

bool SaveSongDuration(int songId, int seconds)
{
    SongStageValues values = songStage(songId);
    values.DurationSeconds = std::max(seconds, MinSongDuration);
    return saveStage(songId, values);
}

bool SaveSongCapo(int songId, int capo)
{
    SongStageValues values = songStage(songId);
    values.Capo = std::clamp(capo, 0, 11);
    return saveStage(songId, values);
}
