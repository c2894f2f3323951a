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
// Makes the per-song stage table of a library just opened, and forgets the last one's values.
void prepareSongStage();
void setErrorRecord(const QSqlError &error);

// The usage history's table and index, for the template and for files that lack them.
QStringList usageSchemaStatements();
// Adds the usage history to a file opened for writing that lacks it; false with the error record
// set when it could not.
bool ensureUsageTable(QSqlDatabase &db);

// Prepares sql on the main connection, binds values in order and runs it forward-only.
// On failure sets the error record and returns false.
bool runQuery(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
// The same for a statement whose result is not read.
bool runStatement(const QString &sql, const QVariantList &values = {});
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

// The columns every song list fill reads, in the order readSongRows() expects them.
QString songRowSelect();
// Reads the rows of a songRowSelect() query; a song without a style row shows "< None >".
QList<SongRow> readSongRows(QSqlQuery &query);
