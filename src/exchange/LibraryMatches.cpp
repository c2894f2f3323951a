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
    m_words.clear();
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT SongTitle, Words FROM Songs"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        m_words[query.value(0).toString()].append(plainWords(query.value(1).toString()));
    return true;
}

LibraryMatches::Match LibraryMatches::match(const Song &song) const
{
    const auto found = m_words.constFind(song.SongTitle);
    if (found == m_words.constEnd())
        return Match::New;
    return found->contains(plainWords(song.Words)) ? Match::AlreadyThere
                                                   : Match::SameTitleOtherWords;
}

void LibraryMatches::add(const Song &song)
{
    m_words[song.SongTitle].append(plainWords(song.Words));
}
