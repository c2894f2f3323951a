#include "LibraryMatches.h"

#include "SearchText.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Words compared as they read: the same words laid out in other rich text are the same song.
QString plainWords(const QString &words)
{
    return songPlainWords(words).simplified();
}

} // namespace

bool LibraryMatches::read(QString *error)
{
    m_songs.clear();
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT SongTitle, Words, SongID FROM Songs"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        m_songs[query.value(0).toString()].append(
            {query.value(2).toInt(), plainWords(query.value(1).toString())});
    return true;
}

LibraryMatches::Match LibraryMatches::match(const Song &song) const
{
    const auto found = m_songs.constFind(song.SongTitle);
    if (found == m_songs.constEnd())
        return Match::New;
    const QString words = plainWords(song.Words);
    for (const Stored &stored : *found) {
        if (stored.words == words)
            return Match::AlreadyThere;
    }
    return Match::SameTitleOtherWords;
}

void LibraryMatches::add(const Song &song)
{
    m_songs[song.SongTitle].append({0, plainWords(song.Words)});
}

int LibraryMatches::idOf(const Song &song) const
{
    const QString words = plainWords(song.Words);
    int id = 0;
    for (const Stored &stored : m_songs.value(song.SongTitle)) {
        if (stored.words == words)
            id = stored.id;
    }
    return id;
}
