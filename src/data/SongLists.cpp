// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "SongDatabase.h"
#include "StepHook.h"

#include <QSqlError>
#include <algorithm>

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
                            {songListId}) &&
               (!hasSongListKeys() ||
                runStatement(QStringLiteral("DELETE FROM SongListKeys WHERE SongListID = ?"),
                             {songListId}));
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

bool saveSongListItems(int songListId, const QList<int> &songIds, const QList<SungKey> &keys)
{
    return runInTransaction([songListId, &songIds, &keys] {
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
        const bool withKeys = hasSongListKeys();
        if (withKeys &&
            !runStatement(QStringLiteral("DELETE FROM SongListKeys WHERE SongListID = ?"),
                          {songListId}))
            return false;
        // Keys a library without their table cannot keep must not vanish unseen.
        const bool anyKey = std::any_of(keys.cbegin(), keys.cend(),
                                        [](const SungKey &key) { return !key.isSongsOwn(); });
        if (anyKey && !withKeys) {
            setErrorRecord(SungKeysNotKept, QStringLiteral("This song library has no room for the "
                                                           "keys of set-list rows (it could not be "
                                                           "changed when it was opened)."));
            return false;
        }
        // Prepared once: a long list costs its inserts only.
        QSqlQuery insert(mainDatabase());
        if (!insert.prepare(
                QStringLiteral("INSERT INTO SongListItems (SongListID, SongID) VALUES (?, ?)"))) {
            setErrorRecord(insert.lastError());
            return false;
        }
        QSqlQuery insertKey(mainDatabase());
        if (anyKey && !insertKey.prepare(QStringLiteral(
                          "INSERT INTO SongListKeys (SongListItemID, SongListID, SongKey, Capo)"
                          " VALUES (?, ?, ?, ?)"))) {
            setErrorRecord(insertKey.lastError());
            return false;
        }
        for (qsizetype i = 0; i < songIds.size(); ++i) {
            insert.addBindValue(songListId);
            insert.addBindValue(songIds.at(i));
            if (!insert.exec()) {
                setErrorRecord(insert.lastError());
                return false;
            }
            const SungKey key = i < keys.size() ? keys.at(i) : SungKey();
            if (!key.isSongsOwn()) {
                insertKey.addBindValue(insert.lastInsertId().toInt());
                insertKey.addBindValue(songListId);
                insertKey.addBindValue(textValue(key.key));
                insertKey.addBindValue(key.capo);
                if (!insertKey.exec()) {
                    setErrorRecord(insertKey.lastError());
                    return false;
                }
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
    const QString itemId = mainEngine() == Engine::Server
                               ? QStringLiteral("SongListItems.SongListItemID")
                               : QStringLiteral("SongListItems.rowid");
    const bool withKeys = hasSongListKeys();
    const QString sql =
        (withKeys ? songRowSelect(QStringLiteral("SongListKeys.SongKey, SongListKeys.Capo"))
                  : songRowSelect(QStringLiteral("NULL, NULL"))) +
        QStringLiteral(" JOIN SongListItems ON SongListItems.SongID = Songs.SongID") +
        (withKeys ? QStringLiteral(" LEFT JOIN SongListKeys ON SongListKeys.SongListItemID = ") +
                        itemId + QStringLiteral(" AND SongListKeys.SongListID = ?")
                  : QString()) +
        QStringLiteral(" WHERE SongListItems.SongListID = ? ORDER BY ") + itemId;
    if (!runQuery(query, sql,
                  withKeys ? QVariantList{songListId, songListId} : QVariantList{songListId}))
        return std::nullopt;
    return readSongRows(query, false, true);
}
