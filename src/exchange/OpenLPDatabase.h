// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongFiles.h"

#include <QByteArray>

// True when bytes begin as an SQLite database file does.
bool looksLikeSqlite(const QByteArray &head);

// The songs of an OpenLP songs database (SQLite, opened read-only): each with its title, its
// verses in its verse order (as OpenLP shows them; a verse the order leaves out comes after the
// others, and an order entry that names no verse is left out, both noted), the chords written
// in brackets in its words put over their syllables, OpenLP's slide markers and formatting tags
// taken out, and its alternate title, authors, copyright, CCLI number, songbooks, topics and
// comments in its notes. A song whose words cannot be read is in skipped with the reason; a
// file that is no OpenLP songs database has error set.
SongFile readOpenLPDatabase(const QString &path);

// OpenLP's lyrics XML as sections in the order verseOrder gives (space-separated "v1 c1 c"),
// labelled "Verse 1", "Chorus 1"... No value, with the reason in error, for XML that is not
// well-formed.
std::optional<QList<SongSection>> openLPSections(const QString &lyrics, const QString &verseOrder,
                                                 QStringList *problems, QString *error);
