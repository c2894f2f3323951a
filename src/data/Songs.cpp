// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "ServerWatchdog.h"
#include "SongDatabase.h"
#include "SongDetails.h"
#include "SongSearch.h"
#include "StepHook.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace {

// The index is kept with the song in the same transaction; a database without it (opened
// read-only) is searched by a scan instead.
bool indexed(const QSqlError &error)
{
    if (error.isValid())
        setErrorRecord(error);
    return !error.isValid();
}

// Why an update found no row: the song is gone, or was saved elsewhere since it was read.
void setNoRowError(int songId, bool revisionCompared)
{
    QSqlQuery query(mainDatabase());
    if (revisionCompared &&
        runQuery(query, QStringLiteral("SELECT 1 FROM Songs WHERE SongID = ?"), {songId}) &&
        query.next()) {
        setErrorRecord(SongChangedElsewhere,
                       QStringLiteral("The song was changed elsewhere since it was opened (song "
                                      "%1).")
                           .arg(songId));
        return;
    }
    setErrorRecord(SongNotFound, QStringLiteral("The song was not found in the database (song %1); "
                                                "another program may have deleted it.")
                                     .arg(songId));
}

// Adds song when its SongID is 0, else updates it.
bool saveSongRow(const Song &song, int revision = AnyRevision, int *savedRevision = nullptr,
                 int *addedId = nullptr)
{
    const QVariantList values = {textValue(song.SongTitle), textValue(song.SongKey),
                                 textValue(song.Words), textValue(song.Notes), song.SongStyleID};
    int songId = song.SongID;
    QSqlQuery query(mainDatabase());
    if (savedRevision)
        *savedRevision = 0;
    if (songId == 0) {
        if (!runQuery(query,
                      QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes,"
                                     " SongStyleID) VALUES (?, ?, ?, ?, ?)"),
                      values))
            return false;
        songId = query.lastInsertId().toInt();
        if (addedId)
            *addedId = songId;
    } else {
        // The revision is compared and counted in the update itself: no lock is held between
        // reading a song and saving it.
        const bool counted = songsHaveRevision();
        const bool compared = counted && revision != AnyRevision;
        QString sql = QStringLiteral("UPDATE Songs SET SongTitle = ?, SongKey = ?, Words = ?,"
                                     " Notes = ?, SongStyleID = ?");
        if (counted)
            sql += QStringLiteral(", Revision = Revision + 1");
        sql += QStringLiteral(" WHERE SongID = ?");
        QVariantList bound = values + QVariantList{songId};
        if (compared) {
            sql += QStringLiteral(" AND Revision = ?");
            bound.append(revision);
        }
        if (!runQuery(query, sql, bound))
            return false;
        if (query.numRowsAffected() == 0) {
            setNoRowError(songId, compared);
            return false;
        }
        if (savedRevision && counted) {
            QSqlQuery read(mainDatabase());
            if (!runQuery(read, QStringLiteral("SELECT Revision FROM Songs WHERE SongID = ?"),
                          {songId}) ||
                !read.next())
                return false;
            *savedRevision = read.value(0).toInt();
        }
    }
    return !hasSearchIndex(mainDatabase()) ||
           indexed(indexSong(mainDatabase(), songId, values.at(0).toString(),
                             values.at(2).toString(), values.at(3).toString()));
}

} // namespace

bool SaveSong(const QString &title, const QString &key, const QString &words, const QString &notes,
              int styleId, int songId, int revision, int *savedRevision)
{
    const Song song{songId, title, key, words, notes, styleId};
    return runInTransaction([&] { return saveSongRow(song, revision, savedRevision); });
}

bool SaveSongWithDetails(const Song &song, const SongDetailValues &details, int revision,
                         int *savedRevision, int *savedId)
{
    return runInTransaction([&] {
        int id = song.SongID;
        return saveSongRow(song, revision, savedRevision, &id) && writeSongDetails(id, details) &&
               (!savedId || (*savedId = id, true));
    });
}

namespace {

// The stage values of song index of group, when they differ from the defaults.
std::optional<SongStageValues> stageOf(const QList<QList<SongStageValues>> &stages, qsizetype group,
                                       qsizetype index)
{
    if (group >= stages.size() || index >= stages.at(group).size())
        return std::nullopt;
    const SongStageValues &values = stages.at(group).at(index);
    const SongStageValues defaults;
    if (values.Capo == defaults.Capo && values.DurationSeconds == defaults.DurationSeconds)
        return std::nullopt;
    return values;
}

// The details of song index of group, when it has any.
std::optional<SongDetailValues> detailsOf(const QList<QList<SongDetailValues>> &details,
                                          qsizetype group, qsizetype index)
{
    if (group >= details.size() || index >= details.at(group).size() ||
        details.at(group).at(index).isEmpty())
        return std::nullopt;
    return details.at(group).at(index);
}

// Why a group was not added: the cause in words where there is one (a full disk), else the
// engine's number and text.
QString failureReason()
{
    return LastErrorCause().isEmpty() ? LastErrorText() : LastErrorCause();
}

bool addStage(int songId, const SongStageValues &values)
{
    return runStatement(
        QStringLiteral("INSERT INTO SongStage (SongID, Duration, Capo) VALUES (?, ?, ?)"),
        {songId, std::max(values.DurationSeconds, MinSongDuration),
         std::clamp(values.Capo, 0, 11)});
}

} // namespace

QStringList AddSongGroups(const QList<QList<Song>> &groups,
                          const QList<QList<SongStageValues>> &stages,
                          const std::function<void(const QStringList &reasons)> &beforeCommit,
                          const QList<QList<SongDetailValues>> &details,
                          const QList<QList<SearchWords>> &searchWords)
{
    // The library seldom refuses a song, so all groups go in at once with their statements
    // prepared once. Only when a song is refused does it all run again with a savepoint per group:
    // a savepoint makes the search index write out what it holds, which costs more than the song.
    QStringList reasons(groups.size());
    bool refused = false;
    const bool added = runInTransaction([&] {
        reachedStep("songs begun");
        QSqlQuery insert(mainDatabase());
        if (!runServerStep(mainDatabase(), [&insert] {
                return insert.prepare(
                    QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words,"
                                   " Notes, SongStyleID) VALUES (?, ?, ?, ?, ?)"));
            })) {
            setErrorRecord(insert.lastError());
            return false;
        }
        const bool hasIndex = hasSearchIndex(mainDatabase());
        NewSongIndexer indexer(mainDatabase());
        NewSongDetails newDetails(mainDatabase());
        for (qsizetype g = 0; g < groups.size(); ++g) {
            for (qsizetype i = 0; i < groups.at(g).size(); ++i) {
                const Song &song = groups.at(g).at(i);
                for (const QString &value : {song.SongTitle, song.SongKey, song.Words, song.Notes})
                    insert.addBindValue(textValue(value));
                insert.addBindValue(song.SongStyleID);
                // A server names the new id by a statement of its own.
                qint64 id = 0;
                if (!runServerStep(mainDatabase(), [&] {
                        if (!insert.exec())
                            return false;
                        id = insert.lastInsertId().toLongLong();
                        return true;
                    })) {
                    refused = true;
                    setErrorRecord(insert.lastError());
                    return false;
                }
                const bool given = g < searchWords.size() && i < searchWords.at(g).size();
                if (hasIndex &&
                    !indexed(
                        given ? indexer.add(id, song.SongTitle, searchWords.at(g).at(i), song.Notes)
                              : indexer.add(id, song.SongTitle, song.Words, song.Notes))) {
                    refused = true;
                    return false;
                }
                if (const auto stage = stageOf(stages, g, i); stage && !addStage(int(id), *stage)) {
                    refused = true;
                    return false;
                }
                if (const auto detail = detailsOf(details, g, i);
                    detail && !newDetails.add(int(id), *detail)) {
                    refused = true;
                    return false;
                }
            }
        }
        if (beforeCommit)
            beforeCommit(reasons);
        return true;
    });
    // Another program's lock refuses every song alike: the import waits for it, not per group.
    if (added || !refused || LastErrorIsLockHeldElsewhere()) {
        if (!added)
            reasons.fill(failureReason());
        return reasons;
    }
    reasons.clear();
    ErrorRecord failure;
    const bool committed = runInTransaction([&] {
        for (qsizetype g = 0; g < groups.size(); ++g) {
            if (!runStatement(QStringLiteral("SAVEPOINT songgroup")))
                return false;
            bool groupAdded = true;
            for (qsizetype i = 0; groupAdded && i < groups.at(g).size(); ++i) {
                // Added as a new song whatever its SongID.
                Song song = groups.at(g).at(i);
                song.SongID = 0;
                int id = 0;
                groupAdded = saveSongRow(song, AnyRevision, nullptr, &id);
                const auto stage = stageOf(stages, g, i);
                groupAdded = groupAdded && (!stage || addStage(id, *stage));
                const auto detail = detailsOf(details, g, i);
                groupAdded = groupAdded && (!detail || writeSongDetails(id, *detail));
            }
            if (!groupAdded)
                failure = lastErrorRecord();
            reasons.append(groupAdded ? QString() : failureReason());
            // A full disk or a lost server may have ended the whole transaction, savepoint and
            // all: the group's own failure is the one to tell, not the savepoint's absence.
            if (!groupAdded && !runStatement(QStringLiteral("ROLLBACK TO songgroup"))) {
                restoreErrorRecord(failure);
                return false;
            }
            if (!runStatement(QStringLiteral("RELEASE songgroup")))
                return false;
        }
        if (beforeCommit)
            beforeCommit(reasons);
        return true;
    });
    if (!committed) {
        reasons.clear();
        for (qsizetype i = 0; i < groups.size(); ++i)
            reasons.append(failureReason());
    }
    return reasons;
}

bool DeleteSong(int songId)
{
    return runInTransaction([songId] {
        return runStatement(QStringLiteral("DELETE FROM Songs WHERE SongID = ?"), {songId}) &&
               removeSongDetails(songId) &&
               (!hasSearchIndex(mainDatabase()) || indexed(unindexSong(mainDatabase(), songId)));
    });
}

int FindSong(int songId, Song &song)
{
    QSqlQuery query(mainDatabase());
    if (!runQuery(query,
                  QStringLiteral("SELECT SongID, SongTitle, SongKey, Words, Notes, SongStyleID, ") +
                      (songsHaveRevision() ? QStringLiteral("Revision") : QStringLiteral("0")) +
                      QStringLiteral(" FROM Songs WHERE SongID = ?"),
                  {songId}))
        return -1;
    if (!query.next())
        return 0;
    song = {query.value(0).toInt(),    query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toString(), query.value(5).toInt(),
            query.value(6).toInt()};
    return 1;
}

std::optional<QList<SongRow>> songRows(int styleId, const QString &prefix)
{
    QStringList conditions;
    QVariantList values;
    if (styleId != 0) {
        conditions.append(QStringLiteral("Songs.SongStyleID = ?"));
        values.append(styleId);
    }
    if (prefix != QLatin1String("-")) {
        conditions.append(titlePrefixCondition());
        values.append(likePrefix(prefix));
    }
    QString sql = songRowSelect();
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // A file yields its rows in SongID order by itself (SongsForLists); a server, as they lie.
    if (mainEngine() == Engine::Server)
        sql += QStringLiteral(" ORDER BY Songs.SongID");
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, sql, values))
        return std::nullopt;
    return readSongRows(query);
}

std::optional<QList<SongRow>> songRowsById(const QList<int> &songIds)
{
    // Well below the bound values either engine takes in one statement.
    constexpr qsizetype IdsPerQuery = 500;
    QHash<int, SongRow> found;
    for (qsizetype first = 0; first < songIds.size(); first += IdsPerQuery) {
        const QList<int> ids = songIds.mid(first, IdsPerQuery);
        QVariantList values;
        for (int id : ids)
            values.append(id);
        QStringList marks(ids.size(), QStringLiteral("?"));
        QSqlQuery query(mainDatabase());
        if (!runQuery(query,
                      songRowSelect() + QStringLiteral(" WHERE Songs.SongID IN (") +
                          marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                      values))
            return std::nullopt;
        for (SongRow &row : readSongRows(query))
            found.insert(row.tag, std::move(row));
    }
    QList<SongRow> rows;
    for (int id : songIds) {
        if (const auto it = found.constFind(id); it != found.cend())
            rows.append(*it);
    }
    return rows;
}

std::optional<QString> songRowFullText(int songId, int column)
{
    static const QString sql[] = {
        QStringLiteral("SELECT SongTitle FROM Songs WHERE SongID = ?"),
        QStringLiteral("SELECT SongKey FROM Songs WHERE SongID = ?"),
        QStringLiteral("SELECT SongStyles.Description FROM Songs JOIN SongStyles"
                       " ON SongStyles.SongStyleID = Songs.SongStyleID WHERE Songs.SongID = ?"),
        QStringLiteral("SELECT Notes FROM Songs WHERE SongID = ?")};
    QSqlQuery query(mainDatabase());
    if (column < 0 || column > 3 || !runQuery(query, sql[column], {songId}))
        return std::nullopt;
    return query.next() ? query.value(0).toString() : QString();
}
