// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the data layer's own sources only.

#include "SongDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <optional>

class QSqlError;

QSqlDatabase mainDatabase();

// The two engines a library may be on. Statements are the same where their dialects agree; the
// few that differ ask which engine runs them.
enum class Engine
{
    File,  // SQLite
    Server // PostgreSQL
};
Engine engineOf(const QSqlDatabase &db);
// The main connection's engine; File when none is open.
Engine mainEngine();
// An integer key numbered by the engine, as the schema's tables declare it.
QString identityKey(Engine engine);
// A statement without values on db, run as runServerStep() runs it when db is a server's.
bool execWatched(QSqlQuery &query, const QString &sql, const QSqlDatabase &db);
// True when db holds a table of that name.
bool hasTable(const QSqlDatabase &db, const QString &table);
// The condition on Songs.SongTitle for a likePrefix() value bound to it: ASCII case ignored on
// files, case ignored on a server.
QString titlePrefixCondition();
// A lost server connection is opened again by the next statement outside a transaction; the
// statements below call this first. False with the error record set when the server cannot be
// reached.
bool reconnectIfLost();
// True when the last failure on the main connection was the server connection's loss.
bool mainConnectionWasLost();
// True when the open library's songs have their revision column (a read-only file made by an
// earlier version has none).
bool songsHaveRevision();
// Makes the per-song stage table of a library just opened, and forgets the last one's values.
void prepareSongStage();
// Makes the tables of how set-list rows are sung, and the usage history's sung key, on a library
// just opened; a library that cannot be written goes without them and reads every row as sung in
// its song's own key.
void prepareSungKeys();
bool hasSongListKeys();
bool hasUsageSungKey();
void setErrorRecord(const QSqlError &error);
// The error record kept aside, while later steps that may fail for its sake (undoing what failed)
// would overwrite it.
struct ErrorRecord
{
    int number = 0;
    QString description;
    QString cause;
};
ErrorRecord lastErrorRecord();
void restoreErrorRecord(const ErrorRecord &record);

// The usage history's table and index, for the template and for files that lack them.
QStringList usageSchemaStatements(Engine engine);
// Adds the usage history to a file opened for writing that lacks it; false with the error record
// set when it could not.
bool ensureUsageTable(QSqlDatabase &db);

// Prepares sql on the main connection, binds values in order and runs it forward-only.
// On failure sets the error record and returns false.
bool runQuery(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
// The same for a statement whose result is not read.
bool runStatement(const QString &sql, const QVariantList &values = {});
// The same for a statement meant to change one row: when it matched none (another program may
// have deleted the row) it fails with RowNotFound and gone as the description.
bool runRowStatement(const QString &sql, const QVariantList &values, const QString &gone);
// Runs steps in one transaction on the main connection; rolls back when a step fails.
bool runInTransaction(const std::function<bool()> &steps);
// Commits db's transaction, or rolls it back with the error record set: the engine's own code,
// which QSqlDatabase::commit() does not give.
bool commitTransaction(const QSqlDatabase &db);

// A text column value that is never NULL, also for a null QString.
QVariant textValue(const QString &text);

// "substr(column, 1, ...)": as much of a field as listText() needs.
QString listColumn(const QString &column);
// The id/text rows of sql (two columns, the text read through listColumn()), in the order the
// database yields them.
std::optional<QList<Entry>> entries(const QString &sql);

// A pattern for LIKE ... ESCAPE '\' matching the titles that begin with prefix, its
// characters taken literally.
QString likePrefix(const QString &prefix);

// The columns every song list fill reads, in the order readSongRows() expects them, and then
// extraColumn when given.
QString songRowSelect(const QString &extraColumn = {});
// Reads the rows of a songRowSelect() query; a song without a style row shows "< None >". With
// withRank the query's sixth column is each row's search rank; with withSungKey the sixth and
// seventh are the row's sung key and capo (NULL: the song's own).
QList<SongRow> readSongRows(QSqlQuery &query, bool withRank = false, bool withSungKey = false);
