#include "DatabaseAccess.h"
#include "SongDatabase.h"

#include <QSqlError>

int AddSongList(const QString &description)
{
    int id = 0;
    const bool added = runInTransaction([&] {
        QSqlQuery query(mainDatabase());
        if (!runQuery(query, QStringLiteral("INSERT INTO SongLists (Description) VALUES (?)"),
                      {textValue(description)}))
            return false;
        id = query.lastInsertId().toInt();
        return true;
    });
    return added ? id : 0;
}

int CountSongListItems(int songListId)
{
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, QStringLiteral("SELECT COUNT(*) FROM SongListItems WHERE SongListID = ?"),
                  {songListId}) ||
        !query.next())
        return -1;
    return query.value(0).toInt();
}

bool UpdateSongList(int songListId, const QString &description)
{
    return runStatement(QStringLiteral("UPDATE SongLists SET Description = ? WHERE SongListID = ?"),
                        {textValue(description), songListId});
}

bool DeleteSongList(int songListId)
{
    return runInTransaction([songListId] {
        return runStatement(QStringLiteral("DELETE FROM SongListItems WHERE SongListID = ?"),
                            {songListId}) &&
               runStatement(QStringLiteral("DELETE FROM SongLists WHERE SongListID = ?"),
                            {songListId});
    });
}

std::optional<QList<Entry>> songListEntries()
{
    return entries(QStringLiteral("SELECT SongListID, ") +
                   listColumn(QStringLiteral("Description")) +
                   QStringLiteral(" FROM SongLists ORDER BY SongListID"));
}

std::optional<QString> songListDescription(int songListId)
{
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, QStringLiteral("SELECT Description FROM SongLists WHERE SongListID = ?"),
                  {songListId}))
        return std::nullopt;
    return query.next() ? query.value(0).toString() : QString();
}

bool saveSongListItems(int songListId, const QList<int> &songIds)
{
    return runInTransaction([songListId, &songIds] {
        if (!runStatement(QStringLiteral("DELETE FROM SongListItems WHERE SongListID = ?"),
                          {songListId}))
            return false;
        // Prepared once: a long list costs its inserts only.
        QSqlQuery insert(mainDatabase());
        if (!insert.prepare(
                QStringLiteral("INSERT INTO SongListItems (SongListID, SongID) VALUES (?, ?)"))) {
            setErrorRecord(insert.lastError());
            return false;
        }
        for (const int songId : songIds) {
            insert.addBindValue(songListId);
            insert.addBindValue(songId);
            if (!insert.exec()) {
                setErrorRecord(insert.lastError());
                return false;
            }
        }
        return true;
    });
}

// A list's order is its items' insertion order: on a file the row id, which a file made elsewhere
// has too; on a server the numbered key.
std::optional<QList<SongRow>> songListRows(int songListId)
{
    QSqlQuery query(mainDatabase());
    const QString sql =
        songRowSelect() +
        QStringLiteral(" JOIN SongListItems ON SongListItems.SongID = Songs.SongID"
                       " WHERE SongListItems.SongListID = ? ORDER BY ") +
        (mainEngine() == Engine::Server ? QStringLiteral("SongListItems.SongListItemID")
                                        : QStringLiteral("SongListItems.rowid"));
    if (!runQuery(query, sql, {songListId}))
        return std::nullopt;
    return readSongRows(query);
}
