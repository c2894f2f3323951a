// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryMatches.h"

#include "SearchText.h"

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
    // Through the data layer, whose statements a stalled server cannot hold for ever.
    const std::optional<QList<SongRow>> rows = songRows(0, QStringLiteral("-"));
    if (!rows) {
        *error = LastErrorText();
        return false;
    }
    for (const SongRow &row : *rows) {
        const QString title =
            row.elided & 1 ? songRowFullText(row.tag, 0).value_or(row.text) : row.text;
        m_songs[title].append({row.tag, std::nullopt, {}});
    }
    return true;
}

const QList<LibraryMatches::Stored> &LibraryMatches::songsTitled(const QString &title)
{
    static const QList<Stored> none;
    const auto found = m_songs.find(title);
    if (found == m_songs.end())
        return none;
    // Only songs whose title comes again have their words read, and each once.
    for (Stored &stored : *found) {
        if (stored.words)
            continue;
        if (!stored.added.isEmpty()) {
            stored.words = plainWords(stored.added);
            continue;
        }
        Song read;
        stored.words = FindSong(stored.id, read) > 0 ? plainWords(read.Words) : QString();
    }
    return *found;
}

LibraryMatches::Match LibraryMatches::match(const Song &song)
{
    const QList<Stored> &titled = songsTitled(song.SongTitle);
    if (titled.isEmpty())
        return Match::New;
    const QString words = plainWords(song.Words);
    for (const Stored &stored : titled) {
        if (stored.words == words)
            return Match::AlreadyThere;
    }
    return Match::SameTitleOtherWords;
}

void LibraryMatches::add(const Song &song)
{
    m_songs[song.SongTitle].append({0, std::nullopt, song.Words});
}

int LibraryMatches::idOf(const Song &song)
{
    const QString words = plainWords(song.Words);
    int id = 0;
    for (const Stored &stored : songsTitled(song.SongTitle)) {
        if (stored.words == words)
            id = stored.id;
    }
    return id;
}
