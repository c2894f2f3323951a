// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"

#include <QHash>
#include <optional>

// The songs of the open library by title, to tell a song coming in that is already there (same
// title, same words) from one that only shares its title.
class LibraryMatches
{
public:
    // Reads the titles of the library's songs (their words when a title comes again); false
    // with the reason in error.
    bool read(QString *error);

    enum class Match
    {
        New,
        SameTitleOtherWords,
        AlreadyThere
    };
    Match match(const Song &song);
    // A song taken in, so a second one like it in the same import is found too.
    void add(const Song &song);
    // The id of the library's song of this title and words as read; 0 when there is none.
    int idOf(const Song &song);

private:
    struct Stored
    {
        int id = 0;                   // 0 for a song added since read
        std::optional<QString> words; // as plain text, once read; "" when it could not be
        QString added;                // the stored words of a song added since read
    };
    // The songs of this title, their words read.
    const QList<Stored> &songsTitled(const QString &title);

    // Stored title -> the songs of that title.
    QHash<QString, QList<Stored>> m_songs;
};
