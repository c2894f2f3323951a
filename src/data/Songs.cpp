#include "DatabaseAccess.h"
#include "SongDatabase.h"
#include "SongSearch.h"

#include <algorithm>

namespace {

// SQLite's "not found" result code, given when an update finds no row.
constexpr int SqliteNotFound = 12;

// The index is kept with the song in the same transaction; a database without it (opened
// read-only) is searched by a scan instead.
bool indexed(const QSqlError &error)
{
    if (error.isValid())
        setErrorRecord(error);
    return !error.isValid();
}

bool saveSongRow(const QVariantList &values, int songId)
{
    QSqlQuery query(mainDatabase());
    if (songId == 0) {
        if (!runQuery(query,
                      QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes,"
                                     " SongStyleID) VALUES (?, ?, ?, ?, ?)"),
                      values))
            return false;
        songId = query.lastInsertId().toInt();
    } else {
        if (!runQuery(query,
                      QStringLiteral("UPDATE Songs SET SongTitle = ?, SongKey = ?, Words = ?,"
                                     " Notes = ?, SongStyleID = ? WHERE SongID = ?"),
                      values + QVariantList{songId}))
            return false;
        if (query.numRowsAffected() == 0) {
            setErrorRecord(SqliteNotFound,
                           QStringLiteral("The song was not found in the database (song %1); "
                                          "another program may have deleted it.")
                               .arg(songId));
            return false;
        }
    }
    return !hasSearchIndex(mainDatabase()) ||
           indexed(indexSong(mainDatabase(), songId, values.at(0).toString(),
                             values.at(2).toString(), values.at(3).toString()));
}

} // namespace

bool SaveSong(const QString &title, const QString &key, const QString &words, const QString &notes,
              int styleId, int songId)
{
    const QVariantList values = {textValue(title), textValue(key), textValue(words),
                                 textValue(notes), styleId};
    return runInTransaction([&] { return saveSongRow(values, songId); });
}

QStringList AddSongGroups(const QList<QList<Song>> &groups)
{
    // The library seldom refuses a song, so all groups go in at once with their statements
    // prepared once. Only when a song is refused does it all run again with a savepoint per group:
    // a savepoint makes the search index write out what it holds, which costs more than the song.
    QStringList reasons(groups.size());
    bool refused = false;
    const bool added = runInTransaction([&] {
        QSqlQuery insert(mainDatabase());
        if (!insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes,"
                                           " SongStyleID) VALUES (?, ?, ?, ?, ?)"))) {
            setErrorRecord(insert.lastError());
            return false;
        }
        const bool hasIndex = hasSearchIndex(mainDatabase());
        NewSongIndexer indexer(mainDatabase());
        for (const QList<Song> &group : groups) {
            for (const Song &song : group) {
                for (const QString &value : {song.SongTitle, song.SongKey, song.Words, song.Notes})
                    insert.addBindValue(textValue(value));
                insert.addBindValue(song.SongStyleID);
                if (!insert.exec()) {
                    refused = true;
                    setErrorRecord(insert.lastError());
                    return false;
                }
                if (hasIndex && !indexed(indexer.add(insert.lastInsertId().toLongLong(),
                                                     song.SongTitle, song.Words, song.Notes))) {
                    refused = true;
                    return false;
                }
            }
        }
        return true;
    });
    if (added || !refused) {
        if (!added)
            reasons.fill(LastErrorText());
        return reasons;
    }
    reasons.clear();
    const bool committed = runInTransaction([&] {
        for (const QList<Song> &group : groups) {
            if (!runStatement(QStringLiteral("SAVEPOINT songgroup")))
                return false;
            const bool groupAdded = std::all_of(group.cbegin(), group.cend(), [](const Song &song) {
                return saveSongRow({textValue(song.SongTitle), textValue(song.SongKey),
                                    textValue(song.Words), textValue(song.Notes), song.SongStyleID},
                                   0);
            });
            reasons.append(groupAdded ? QString() : LastErrorText());
            if (!groupAdded && !runStatement(QStringLiteral("ROLLBACK TO songgroup")))
                return false;
            if (!runStatement(QStringLiteral("RELEASE songgroup")))
                return false;
        }
        return true;
    });
    if (!committed) {
        reasons.clear();
        for (qsizetype i = 0; i < groups.size(); ++i)
            reasons.append(LastErrorText());
    }
    return reasons;
}

bool DeleteSong(int songId)
{
    return runInTransaction([songId] {
        return runStatement(QStringLiteral("DELETE FROM Songs WHERE SongID = ?"), {songId}) &&
               (!hasSearchIndex(mainDatabase()) || indexed(unindexSong(mainDatabase(), songId)));
    });
}

int FindSong(int songId, Song &song)
{
    QSqlQuery query(mainDatabase());
    if (!runQuery(query,
                  QStringLiteral("SELECT SongID, SongTitle, SongKey, Words, Notes, SongStyleID"
                                 " FROM Songs WHERE SongID = ?"),
                  {songId}))
        return -1;
    if (!query.next())
        return 0;
    song = {query.value(0).toInt(),    query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toString(), query.value(5).toInt()};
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
        conditions.append(QStringLiteral("Songs.SongTitle LIKE ? ESCAPE '\\'"));
        values.append(likePrefix(prefix));
    }
    QString sql = songRowSelect();
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, sql, values))
        return std::nullopt;
    return readSongRows(query);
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
