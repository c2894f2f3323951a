#pragma once

#include "SongDatabase.h"

#include <QHash>

// The songs of the open library by title, to tell a song coming in that is already there (same
// title, same words) from one that only shares its title.
class LibraryMatches
{
public:
    // Reads the titles and words of the library's songs; false with the reason in error.
    bool read(QString *error);

    enum class Match
    {
        New,
        SameTitleOtherWords,
        AlreadyThere
    };
    Match match(const Song &song) const;
    // A song taken in, so a second one like it in the same import is found too.
    void add(const Song &song);
    // The id of the library's song of this title and words as read; 0 when there is none.
    int idOf(const Song &song) const;

private:
    struct Stored
    {
        int id = 0;    // 0 for a song added since read
        QString words; // as plain text
    };
    // Stored title -> the songs of that title.
    QHash<QString, QList<Stored>> m_songs;
};
