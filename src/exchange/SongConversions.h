// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"
#include "SongDatabase.h"

#include <QMutex>
#include <QWaitCondition>

#include <memory>
#include <optional>
#include <vector>

class QThread;

// The songs of one file made ready to store, in order: the library song (librarySong()) and its
// words as the search index keeps them. Making a song ready costs about as much as storing it, so
// a file of many songs has a thread of its own make them ahead of the one that stores them; the
// thread that takes them makes songs too while it waits.
class SongConversions
{
public:
    struct Converted
    {
        Song stored;
        SearchWords searchWords;
        QStringList problems; // what the conversion noted
        bool outOfMemory = false;
    };

    // Starts making the count songs at songs, which must stay where they are and unchanged while
    // this lives, at most ahead of them past the last one taken.
    SongConversions(const ExchangeSong *songs, qsizetype count, qsizetype ahead);
    // Stops the thread; the songs not taken are let go.
    ~SongConversions();
    SongConversions(const SongConversions &) = delete;
    SongConversions &operator=(const SongConversions &) = delete;

    // Song index, taken in order from the first one; waits until it is made.
    Converted take(qsizetype index);

private:
    // The next song to make, claimed; -1 when none may be made now. m_mutex is held.
    qsizetype claim();
    void makeSongs();

    const ExchangeSong *m_songs;
    const qsizetype m_count;
    const qsizetype m_ahead;
    QMutex m_mutex;
    QWaitCondition m_changed;
    std::vector<std::optional<Converted>> m_made;
    qsizetype m_next = 0;  // the first song not claimed
    qsizetype m_taken = 0; // the songs taken
    bool m_stop = false;
    std::unique_ptr<QThread> m_thread;
};
