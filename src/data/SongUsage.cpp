// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongUsage.h"

#include "DatabaseAccess.h"

#include <QSqlError>
#include <QTimeZone>

namespace {

// The fixed width means SQL can compare these texts directly. Times within the same second compare
// equal, so the queries below break ties by UsageID, i.e. by insertion order.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The time is converted to UTC before formatting, so times from any zone compare alike. For
// example, 14:30 at UTC+2 is stored as 12:30:00. Milliseconds are dropped.
QString storedTime(const QDateTime &when)
{
    return when.toUTC().toString(TimeFormat);
}

// fromString gives a local time. setTimeZone relabels it as UTC without moving its fields, so
// stored 12:30:00 reads back as 12:30 UTC. Text that does not parse gives an invalid QDateTime.
QDateTime readTime(const QString &text)
{
    QDateTime when = QDateTime::fromString(text, TimeFormat);
    when.setTimeZone(QTimeZone::utc());
    return when;
}

bool hasUsageTable(const QSqlDatabase &db)
{
    return hasTable(db, QStringLiteral("SongUsage"));
}

} // namespace

QStringList usageSchemaStatements(Engine engine)
{
    // The title is kept with each row: the report still names a song deleted since. On a file the
    // index covers the report, which reads a range of times and nothing else; a server's index
    // refuses long titles.
    return {
        QStringLiteral("CREATE TABLE SongUsage (UsageID %1,"
                       " SongID INTEGER NOT NULL, SongTitle TEXT NOT NULL DEFAULT '',"
                       " UsedAt TEXT NOT NULL, MarkedBy TEXT NOT NULL DEFAULT '',"
                       " SongKey TEXT NOT NULL DEFAULT '')")
            .arg(identityKey(engine)),
        engine == Engine::Server
            ? QStringLiteral("CREATE INDEX SongUsageByTime ON SongUsage (UsedAt, SongID)")
            : QStringLiteral(
                  "CREATE INDEX SongUsageByTime ON SongUsage (UsedAt, SongID, SongTitle)"),
    };
}

// The table and its index are made in one explicit transaction, so a failure leaves neither. The
// failing statement's error is recorded before the rollback runs, so the rollback cannot replace
// it. The query is finished first, so none of its statements is still open when the transaction
// ends.
bool ensureUsageTable(QSqlDatabase &db)
{
    if (hasUsageTable(db))
        return true;
    QSqlQuery query(db);
    if (!execWatched(query, QStringLiteral("BEGIN"), db)) {
        setErrorRecord(query.lastError());
        return false;
    }
    for (const QString &statement : usageSchemaStatements(engineOf(db))) {
        if (!execWatched(query, statement, db)) {
            setErrorRecord(query.lastError());
            query.finish();
            QSqlQuery rollback(db);
            execWatched(rollback, QStringLiteral("ROLLBACK"), db);
            return false;
        }
    }
    query.finish();
    return commitTransaction(db);
}

bool isUsageReadOnly()
{
    return isDatabaseReadOnly();
}

bool addSongUsage(int songId, const QDateTime &when, UsageMarking how, const QString &sungKey)
{
    const QString markedBy =
        how == UsageMarking::ByHand ? QStringLiteral("Hand") : QStringLiteral("Performance");
    // When the history keeps no keys, the row is written without SongKey. The title subquery gives
    // NULL for a song no longer in Songs, and COALESCE turns that into "".
    if (!hasUsageSungKey())
        return runStatement(
            QStringLiteral("INSERT INTO SongUsage (SongID, SongTitle, UsedAt, MarkedBy) VALUES (?,"
                           " COALESCE((SELECT SongTitle FROM Songs WHERE SongID = ?), ''), ?, ?)"),
            {songId, songId, storedTime(when), markedBy});
    // NULLIF turns an empty sungKey into NULL, so COALESCE falls back to the song's current key,
    // then to "". Each ? takes its own value, which is why songId is bound three times.
    return runStatement(
        QStringLiteral("INSERT INTO SongUsage (SongID, SongTitle, UsedAt, MarkedBy, SongKey)"
                       " VALUES (?, COALESCE((SELECT SongTitle FROM Songs WHERE SongID = ?), ''),"
                       " ?, ?, COALESCE(NULLIF(?, ''),"
                       " (SELECT SongKey FROM Songs WHERE SongID = ?), ''))"),
        {songId, songId, storedTime(when), markedBy, textValue(sungKey), songId});
}

std::optional<QString> lastSungKey(int songId)
{
    // Without a key column nothing is asked; the answer is "" rather than a failure.
    if (!hasUsageSungKey())
        return QString();
    QSqlQuery query(mainDatabase());
    if (!runQuery(query,
                  QStringLiteral("SELECT SongKey FROM SongUsage WHERE SongID = ? AND SongKey <> ''"
                                 " ORDER BY UsedAt DESC, UsageID DESC LIMIT 1"),
                  {songId}))
        return std::nullopt;
    return query.next() ? query.value(0).toString() : QString();
}

bool removeLatestSongUsage(int songId, const QDateTime &from, const QDateTime &to)
{
    // The subquery picks the newest row in the half-open range. When there is none it yields NULL,
    // UsageID = NULL matches nothing, and the delete succeeds having removed no row.
    return runStatement(
        QStringLiteral("DELETE FROM SongUsage WHERE UsageID = (SELECT UsageID FROM SongUsage"
                       " WHERE SongID = ? AND UsedAt >= ? AND UsedAt < ?"
                       " ORDER BY UsedAt DESC, UsageID DESC LIMIT 1)"),
        {songId, storedTime(from), storedTime(to)});
}

std::optional<QList<UsageCount>> usageCounts(const QDateTime &from, const QDateTime &to)
{
    QSqlDatabase db = mainDatabase();
    // Only an open database is checked for the table; otherwise the query below decides the
    // result.
    if (db.isOpen() && !hasUsageTable(db))
        return QList<UsageCount>();
    // The title is the one of the latest use in the range: on a file the bare column beside MAX()
    // comes from that row; a server wants it asked for.
    // The key likewise, where the history keeps it.
    const QString key = hasUsageSungKey() ? QStringLiteral("SongKey") : QStringLiteral("''");
    QSqlQuery query(db);
    // On a server, array_agg orders each group's titles and keys newest first, and [1] takes the
    // first. Where the history keeps no keys, the constant '' fills that column.
    if (!runQuery(query,
                  engineOf(db) == Engine::Server
                      ? QStringLiteral("SELECT SongID, (array_agg(SongTitle ORDER BY UsedAt DESC,"
                                       " UsageID DESC))[1], COUNT(*), MAX(UsedAt), (array_agg(%1"
                                       " ORDER BY UsedAt DESC, UsageID DESC))[1] FROM SongUsage"
                                       " WHERE UsedAt >= ? AND UsedAt < ? GROUP BY SongID")
                            .arg(key)
                      : QStringLiteral("SELECT SongID, SongTitle, COUNT(*), MAX(UsedAt), %1 FROM"
                                       " SongUsage WHERE UsedAt >= ? AND UsedAt < ? GROUP BY"
                                       " SongID")
                            .arg(key),
                  {storedTime(from), storedTime(to)}))
        return std::nullopt;
    QList<UsageCount> counts;
    while (query.next())
        counts.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(),
                       readTime(query.value(3).toString()), query.value(4).toString()});
    // The query is finished before songDetails runs its own queries. If any one song's details
    // cannot be read, the whole report has no value.
    query.finish();
    for (UsageCount &count : counts) {
        const std::optional<SongDetailValues> details = songDetails(count.songId);
        if (!details)
            return std::nullopt;
        count.details = *details;
    }
    return counts;
}
