// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The full-text index of a song database, shared by the data layer's own sources: the FTS5 table
// SongSearch, one row per song under its SongID, holding the title, the words as plain text and
// the notes.

#include "DatabaseAccess.h"
#include "SearchText.h"
#include "SongDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// The statements that create the index and the titles' order the search reads pages in; part of
// every new database's schema.
QStringList searchSchema(Engine engine);
// Adds what lets the search read less to a library made without it; the search is only slower
// without it: on a file the titles' order, on a server the index of the words' trigrams, where
// the server has the pg_trgm extension or lets it be made.
void ensureSearchOrder(const QSqlDatabase &db);
bool hasSearchIndex(const QSqlDatabase &db);
// Creates the index on db and fills it from its songs, in one transaction; cancelled or failed,
// db is left without it. progress may be empty.
StepResult buildSearchIndex(const QSqlDatabase &db, const ProgressReport &progress);
// Writes one song's entry (replacing the one it had) within the caller's transaction; an invalid
// error on success.
QSqlError indexSong(const QSqlDatabase &db, qint64 songId, const QString &title,
                    const QString &words, const QString &notes);
QSqlError unindexSong(const QSqlDatabase &db, qint64 songId);

// Writes the entries of songs new to db, many in one transaction: the statement is prepared once,
// and nothing is removed first (a new song id has no entry).
class NewSongIndexer
{
public:
    explicit NewSongIndexer(const QSqlDatabase &db);
    // An invalid error on success.
    QSqlError add(qint64 songId, const QString &title, const QString &words, const QString &notes);
    // The same with the words already read as the index keeps them (songSearchWords()).
    QSqlError add(qint64 songId, const QString &title, const SearchWords &words,
                  const QString &notes);

private:
    QSqlDatabase m_db;
    QSqlQuery m_insert;
    Engine m_engine;
    QSqlError m_prepareError;
};
// What the index of the database being opened reports while it is built.
const ProgressReport &indexProgress();
