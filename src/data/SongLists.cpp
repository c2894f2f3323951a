#include "DatabaseAccess.h"
#include "SongDatabase.h"
#include "StepHook.h"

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

namespace {

QString listGone(int songListId)
{
    return QStringLiteral("The song list was not found in the database (list %1); another program "
                          "may have deleted it.")
        .arg(songListId);
}

} // namespace

bool UpdateSongList(int songListId, const QString &description)
{
    return runRowStatement(
        QStringLiteral("UPDATE SongLists SET Description = ? WHERE SongListID = ?"),
        {textValue(description), songListId}, listGone(songListId));
}

// The list first: a save of its items under way on a server holds the list's row (see
// saveSongListItems), so the items are deleted only after that save, and none is left behind.
bool DeleteSongList(int songListId)
{
    return runInTransaction([songListId] {
        return runStatement(QStringLiteral("DELETE FROM SongLists WHERE SongListID = ?"),
                            {songListId}) &&
               runStatement(QStringLiteral("DELETE FROM SongListItems WHERE SongListID = ?"),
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
        // Items of a list deleted elsewhere would belong to no list. The list's row is held to the
        // end of the transaction (on a server by a row lock; a file is locked whole while its
        // transaction reads it), so it cannot be deleted while its items are written.
        QSqlQuery list(mainDatabase());
        if (!runQuery(
                list,
                QStringLiteral("SELECT 1 FROM SongLists WHERE SongListID = ?") +
                    (mainEngine() == Engine::Server ? QStringLiteral(" FOR SHARE") : QString()),
                {songListId}))
            return false;
        if (!list.next()) {
            setErrorRecord(RowNotFound, listGone(songListId));
            return false;
        }
        list.finish();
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
            reachedStep("list item saved");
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
