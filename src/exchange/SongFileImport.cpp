// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongFileImport.h"

#include "LibraryMatches.h"
#include "SongConversions.h"
#include "StepHook.h"
#include "StoredSong.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// A batch ends after this many files or this many characters of song text, or this many songs,
// whichever comes first: few commits (each a few disk syncs) and memory bounded whatever the
// number of files.
constexpr int BatchFiles = 500;
constexpr qint64 BatchCharacters = 1024 * 1024;
constexpr int BatchSongs = 5000;
// Progress is told, and Cancel heard, after this many songs.
constexpr int SongsPerReport = 100;

// A reason as the end of a sentence: with one full stop, never two.
QString sentenceEnd(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    return trimmed.endsWith(u'.') || trimmed.endsWith(u'!') || trimmed.endsWith(u'?')
               ? trimmed
               : trimmed + u'.';
}

qint64 characters(const SongFile &file)
{
    qint64 count = 0;
    for (const ExchangeSong &song : file.songs) {
        for (const SongSection &section : song.sections) {
            for (const SongLine &line : section.lines)
                count += line.words.size() + 8;
        }
    }
    return count;
}

// A song made ready to store.
struct Pending
{
    QString fileName;
    qsizetype file = 0; // its file's place in the import, to keep a file's songs in one group
    const ExchangeSong *song = nullptr;
    Song stored;
    SearchWords searchWords; // of stored, as the search index keeps them
    SongStageValues stage;
    bool sameTitle = false; // another song of the library has its title and other words
};

} // namespace

// One import's way through its files: each file's songs checked against the library and made
// ready, and stored a batch at a time.
class SongFileImport::Storing
{
public:
    Storing(SongFileImport &import, const Hooks &hooks) : m_import(import), m_hooks(hooks)
    {
        QString matchError;
        if (m_matches.read(&matchError))
            return;
        // A stalled or lost server would fail every batch as well: the import stops at once.
        m_unreachable = LastErrorIsServerFault();
        if (!m_unreachable)
            tell({QStringLiteral("The library's songs could not be read, so songs already in it "
                                 "may be added again: ") +
                  sentenceEnd(matchError)});
    }

    // The library could not be reached at the start: nothing can be stored.
    bool unreachable() const { return m_unreachable; }

    // Makes the songs of file ready, storing what is ready whenever a batch is full; false when
    // the import stopped or was cancelled. The file must live until store() has run.
    bool add(SongFile &file, qsizetype index, int total)
    {
        if (file.set)
            m_sets.append(file);
        const QString name = QFileInfo(file.path).fileName();
        // The lines keep the files' order: what is pending is told first.
        if ((!file.error.isEmpty() || !file.skipped.isEmpty()) && !store())
            return false;
        if (!file.error.isEmpty()) {
            ++outcome.skipped;
            ++m_done;
            tell({QStringLiteral("Skipped %1: %2")
                      .arg(QDir::toNativeSeparators(file.path), sentenceEnd(file.error))});
            return true;
        }
        for (const SkippedSong &song : std::as_const(file.skipped)) {
            ++outcome.skipped;
            ++m_done;
            tell({QStringLiteral("Skipped '%1' from %2: %3")
                      .arg(song.title, name, sentenceEnd(song.reason))});
        }
        const QString canonical = QFileInfo(file.path).canonicalFilePath();
        // The songs stay where they are while they are made ready: the list is not shared.
        ExchangeSong *songs = file.songs.data();
        SongConversions conversions(songs, file.songs.size(), BatchSongs);
        for (qsizetype s = 0; s < file.songs.size(); ++s) {
            ExchangeSong &song = songs[s];
            Pending entry{name, index, &song, {}, {}, {}, false};
            SongConversions::Converted converted = conversions.take(s);
            // A song that cannot be made is skipped alone; the others still go in.
            if (converted.outOfMemory) {
                if (!store())
                    return false;
                ++outcome.skipped;
                ++m_done;
                tell({QStringLiteral("Skipped '%1' from %2: there was not enough memory to "
                                     "convert it.")
                          .arg(song.title, name)});
                continue;
            }
            song.problems += converted.problems;
            entry.stored = std::move(converted.stored);
            entry.searchWords = std::move(converted.searchWords);
            entry.stage.Capo = song.capo;
            if (song.durationSeconds > 0)
                entry.stage.DurationSeconds = song.durationSeconds;
            if (!m_import.m_made.contains(canonical))
                m_import.m_made.insert(canonical, entry.stored);
            const LibraryMatches::Match match = m_matches.match(entry.stored);
            if (match == LibraryMatches::Match::AlreadyThere && !m_import.m_addAgain) {
                ++outcome.alreadyThere;
                ++m_done;
                tell({QStringLiteral("Already there: '%1' from %2.").arg(song.title, name)});
            } else {
                entry.sameTitle = match == LibraryMatches::Match::SameTitleOtherWords;
                m_matches.add(entry.stored);
                m_pending.append(entry);
                if (m_pending.size() >= BatchSongs && !store())
                    return false;
            }
            if (++m_sinceReport == SongsPerReport) {
                m_sinceReport = 0;
                if (m_hooks.progress && !m_hooks.progress(m_done + int(m_pending.size()), total)) {
                    m_cancelled = true;
                    return false;
                }
            }
        }
        return true;
    }

    // Stores what is pending, one savepoint per file, waiting for another program's lock when
    // there is one; false when the import must stop: nothing pending was stored and why is in
    // the error record.
    bool store()
    {
        if (m_pending.isEmpty())
            return true;
        QList<QList<Song>> groups;
        QList<QList<SongStageValues>> stages;
        QList<QList<SongDetailValues>> details;
        QList<QList<SearchWords>> searchWords;
        QList<qsizetype> groupFiles;
        for (const Pending &entry : std::as_const(m_pending)) {
            if (groupFiles.isEmpty() || groupFiles.last() != entry.file) {
                groupFiles.append(entry.file);
                groups.emplaceBack();
                stages.emplaceBack();
                details.emplaceBack();
                searchWords.emplaceBack();
            }
            groups.last().append(entry.stored);
            stages.last().append(entry.stage);
            details.last().append(entry.song->details);
            searchWords.last().append(entry.searchWords);
        }
        bool waited = false;
        for (;;) {
            QStringList told;
            const QStringList reasons = AddSongGroups(
                groups, stages,
                [&](const QStringList &pending) {
                    if (!m_hooks.stored)
                        return;
                    ImportCounts uncounted;
                    told = pendingLines(pending, &uncounted);
                    m_hooks.stored(told);
                    reachedStep("songs told");
                },
                details, searchWords);
            const bool stored = std::any_of(reasons.cbegin(), reasons.cend(),
                                            [](const QString &reason) { return reason.isEmpty(); });
            // A lock held elsewhere refuses every file alike: waited for once, not file by file.
            if (!stored && told.isEmpty() && LastErrorIsLockHeldElsewhere()) {
                if (waited || !m_hooks.waitForLock ||
                    !m_hooks.waitForLock(QStringLiteral("another program is writing to the song "
                                                        "library; the import waits until it has "
                                                        "finished")))
                    return false;
                waited = true;
                continue;
            }
            // A stalled or lost server fails every batch after this one alike: told once.
            if (!stored && told.isEmpty() && LastErrorIsServerFault())
                return false;
            reachedStep("songs stored");
            const QStringList lines = pendingLines(reasons, &outcome);
            outcome.lines += lines;
            if (m_hooks.stored && lines != told)
                m_hooks.stored(lines);
            m_done += int(m_pending.size());
            m_pending.clear();
            return true;
        }
    }

    // The import stopped before the pending songs and the files after them: says so.
    void stop(qsizetype filesLeft)
    {
        QSet<qsizetype> files;
        for (const Pending &entry : std::as_const(m_pending))
            files.insert(entry.file);
        outcome.notImported = int(files.size() + filesLeft);
        m_notStored += int(m_pending.size());
        const QString first = m_pending.isEmpty() ? QString() : m_pending.first().fileName;
        m_pending.clear();
        const QString cause = LastErrorCause().isEmpty() ? LastErrorText() : LastErrorCause();
        tell({QStringLiteral("The import stopped at %1: %2 %3 went in; the %4 from there on %5 "
                             "not imported.")
                  .arg(first, sentenceEnd(cause),
                       outcome.imported == 1 ? QStringLiteral("1 song")
                                             : QStringLiteral("%1 songs").arg(outcome.imported),
                       outcome.notImported == 1
                           ? QStringLiteral("file")
                           : QStringLiteral("%1 files").arg(outcome.notImported),
                       outcome.notImported == 1 ? QStringLiteral("was") : QStringLiteral("were"))});
    }

    // The end: the sets made into lists, what was not reached counted (of total songs, when the
    // files were all read first), the report written.
    Outcome finish(int total)
    {
        if (!m_cancelled && outcome.notImported == 0) {
            QStringList lines;
            m_import.makeSetLists(m_sets, &lines);
            tell(lines);
        }
        outcome.notReached = total > 0 ? total - m_done : m_notStored;
        if (m_cancelled)
            tell(
                {QStringLiteral("Cancelled: %1 songs were not imported.").arg(outcome.notReached)});
        outcome.summary = importSummary(outcome);
        outcome.reportPath =
            writeImportReport(outcome.summary, outcome.lines, &outcome.reportError);
        return outcome;
    }

    bool cancelled() const { return m_cancelled; }

    Outcome outcome;

private:
    // Lines that need no store: told at once and kept.
    void tell(const QStringList &lines)
    {
        outcome.lines += lines;
        if (m_hooks.stored)
            m_hooks.stored(lines);
    }

    // The lines of the pending songs with the reasons their groups were refused ("" stored),
    // counted into counts.
    QStringList pendingLines(const QStringList &reasons, ImportCounts *counts) const
    {
        QStringList lines;
        qsizetype group = -1;
        qsizetype lastFile = -1;
        for (const Pending &entry : m_pending) {
            if (entry.file != lastFile) {
                ++group;
                lastFile = entry.file;
            }
            const QString &reason = reasons.at(group);
            if (!reason.isEmpty()) {
                ++counts->skipped;
                lines.append(QStringLiteral("Skipped '%1' from %2: %3")
                                 .arg(entry.song->title, entry.fileName, sentenceEnd(reason)));
                continue;
            }
            ++counts->imported;
            lines.append(entry.sameTitle
                             ? QStringLiteral("Imported '%1' from %2; another song in the library "
                                              "has this title and other words.")
                                   .arg(entry.song->title, entry.fileName)
                             : QStringLiteral("Imported '%1' from %2.")
                                   .arg(entry.song->title, entry.fileName));
            for (const QString &problem : entry.song->problems)
                lines.append(QStringLiteral("  ") + problem);
        }
        return lines;
    }

    SongFileImport &m_import;
    const Hooks &m_hooks;
    LibraryMatches m_matches;
    QList<Pending> m_pending;
    QList<SongFile> m_sets;
    int m_done = 0;      // songs stored, already there or skipped
    int m_notStored = 0; // songs made ready but never stored because the import stopped
    int m_sinceReport = 0;
    bool m_cancelled = false;
    bool m_unreachable = false;
};

void SongFileImport::read(const QStringList &paths)
{
    m_files.clear();
    for (const QString &path : paths)
        m_files.append(readSongFile(path));
}

int SongFileImport::songCount() const
{
    int count = 0;
    for (const SongFile &file : m_files)
        count += int(file.songs.size());
    return count;
}

SongFileImport::Outcome SongFileImport::store(const Hooks &hooks)
{
    m_made.clear();
    int total = 0;
    for (const SongFile &file : m_files)
        total += file.error.isEmpty() ? int(file.songs.size() + file.skipped.size()) : 1;
    Storing storing(*this, hooks);
    if (storing.unreachable()) {
        storing.stop(m_files.size());
        return storing.finish(total);
    }
    qint64 batchCharacters = 0;
    qsizetype batchFiles = 0;
    for (qsizetype f = 0; f < m_files.size(); ++f) {
        if (!storing.add(m_files[f], f, total)) {
            // Cancelled, what is pending still goes in: it was shown as done.
            if (!storing.cancelled() || !storing.store())
                storing.stop(m_files.size() - f - 1);
            return storing.finish(total);
        }
        batchCharacters += characters(m_files.at(f));
        if (++batchFiles >= BatchFiles || batchCharacters >= BatchCharacters) {
            batchFiles = 0;
            batchCharacters = 0;
            if (!storing.store()) {
                storing.stop(m_files.size() - f - 1);
                return storing.finish(total);
            }
        }
    }
    if (!storing.store())
        storing.stop(0);
    return storing.finish(total);
}

SongFileImport::Outcome SongFileImport::importFiles(const QStringList &paths, const Hooks &hooks)
{
    m_made.clear();
    Storing storing(*this, hooks);
    if (storing.unreachable()) {
        storing.stop(paths.size());
        return storing.finish(0);
    }
    qsizetype at = 0;
    while (at < paths.size()) {
        // Read a batch, make it ready, store it; then its files are let go.
        QList<SongFile> batch;
        qint64 size = 0;
        while (at < paths.size() && batch.size() < BatchFiles && size < BatchCharacters) {
            batch.append(readSongFile(paths.at(at++)));
            size += characters(batch.constLast());
        }
        const qsizetype first = at - batch.size();
        for (qsizetype f = 0; f < batch.size(); ++f) {
            if (!storing.add(batch[f], first + f, 0)) {
                storing.stop(batch.size() - f - 1 + paths.size() - at);
                return storing.finish(0);
            }
        }
        if (!storing.store()) {
            storing.stop(paths.size() - at);
            return storing.finish(0);
        }
    }
    return storing.finish(0);
}

void SongFileImport::makeSetLists(const QList<SongFile> &sets, QStringList *lines)
{
    LibraryMatches library;
    QString error;
    bool read = false;
    for (const SongFile &file : sets) {
        const QString name = QFileInfo(file.path).fileName();
        if (!read && !library.read(&error)) {
            lines->append(QStringLiteral("No set list was made from %1: the library's songs could "
                                         "not be read: %2")
                              .arg(name, sentenceEnd(error)));
            continue;
        }
        read = true;
        QList<int> songIds;
        QStringList missing;
        for (const OpenSongSet::Item &item : file.set->songs) {
            const QString path = setItemPath(file.path, item);
            Song song = m_made.value(QFileInfo(path).canonicalFilePath());
            // A song of the set that was not among the files imported may be in the library.
            if (song.SongTitle.isEmpty()) {
                const SongFile songFile = readSongFile(path);
                QStringList problems;
                if (!songFile.songs.isEmpty())
                    song = librarySong(songFile.songs.first(), &problems);
            }
            const int id = song.SongTitle.isEmpty() ? 0 : library.idOf(song);
            if (id > 0)
                songIds.append(id);
            else
                missing.append(item.folder + item.name);
        }
        // Stored as the set-list builder stores a name.
        QString listName =
            file.set->name.isEmpty() ? QFileInfo(file.path).completeBaseName() : file.set->name;
        listName = listName.remove(u'\'').trimmed().toUpper();
        if (songIds.isEmpty()) {
            lines->append(QStringLiteral("No set list was made from %1: none of its songs is in "
                                         "the library.")
                              .arg(name));
            continue;
        }
        const int listId = AddSongList(listName);
        if (listId == 0 || !saveSongListItems(listId, songIds)) {
            if (listId != 0)
                DeleteSongList(listId);
            lines->append(QStringLiteral("No set list was made from %1: %2")
                              .arg(name, sentenceEnd(LastErrorText())));
            continue;
        }
        lines->append(QStringLiteral("Set list '%1' made from %2 with %3 songs.")
                          .arg(listName, name)
                          .arg(songIds.size()));
        if (!missing.isEmpty())
            lines->append(QStringLiteral("  Not in the library, so left out: %1.")
                              .arg(missing.join(QStringLiteral(", "))));
    }
}
