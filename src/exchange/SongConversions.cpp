// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongConversions.h"

#include "StoredSong.h"

#include <QThread>

#include <new>

namespace {

// Fewer songs than this are made by the thread that takes them: a thread costs more.
constexpr qsizetype ThreadFrom = 200;

// If memory runs out part way, the partly made song is replaced by an empty one with outOfMemory
// set, so the caller can skip that song alone.
SongConversions::Converted converted(const ExchangeSong &song)
{
    SongConversions::Converted made;
    try {
        made.stored = librarySong(song, &made.problems);
        made.searchWords = songSearchWords(made.stored.Words);
    } catch (const std::bad_alloc &) {
        made = {};
        made.outOfMemory = true;
    }
    return made;
}

} // namespace

// ahead is at least 1, so the song at m_taken can always be claimed. Below ThreadFrom no thread
// starts, and take() makes every song itself.
SongConversions::SongConversions(const ExchangeSong *songs, qsizetype count, qsizetype ahead)
    : m_songs(songs), m_count(count), m_ahead(std::max<qsizetype>(ahead, 1)), m_made(count)
{
    if (count >= ThreadFrom) {
        m_thread.reset(QThread::create([this] { makeSongs(); }));
        m_thread->start();
    }
}

SongConversions::~SongConversions()
{
    // Without a thread there is nothing to stop or wait for.
    if (!m_thread)
        return;
    {
        const QMutexLocker lock(&m_mutex);
        // m_stop is set under the mutex, so the thread cannot check it and then miss the wake-up.
        m_stop = true;
    }
    m_changed.wakeAll();
    m_thread->wait();
}

// Only songs below m_taken + m_ahead may be claimed. With ahead 5000 and nothing taken, indexes 0
// to 4999 may be claimed.
qsizetype SongConversions::claim()
{
    if (m_stop || m_next >= m_count || m_next >= m_taken + m_ahead)
        return -1;
    return m_next++;
}

void SongConversions::makeSongs()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stop && m_next < m_count) {
        const qsizetype index = claim();
        if (index < 0) {
            // Wakes when take() moves m_taken forward or when the destructor stops the thread.
            m_changed.wait(&m_mutex);
            continue;
        }
        // The mutex is let go while converting, so take() can hand out finished songs meanwhile.
        lock.unlock();
        Converted made = converted(m_songs[index]);
        lock.relock();
        m_made[index] = std::move(made);
        m_changed.wakeAll();
    }
}

SongConversions::Converted SongConversions::take(qsizetype index)
{
    QMutexLocker lock(&m_mutex);
    // If index is not yet claimed, m_next is at or below it, so this thread makes songs in order
    // until index itself is made.
    while (!m_made[index]) {
        // Rather than wait, this thread makes a song itself while one may be made.
        const qsizetype other = claim();
        if (other < 0) {
            m_changed.wait(&m_mutex);
            continue;
        }
        lock.unlock();
        Converted made = converted(m_songs[other]);
        lock.relock();
        m_made[other] = std::move(made);
        m_changed.wakeAll();
    }
    Converted made = std::move(*m_made[index]);
    // Clearing the slot frees the song's memory. Raising m_taken widens the window, and the wake
    // lets the thread claim more.
    m_made[index].reset();
    m_taken = index + 1;
    m_changed.wakeAll();
    return made;
}
