#include "SongFileImport.h"

#include "LibraryMatches.h"
#include "StoredSong.h"

#include <QDir>
#include <QFileInfo>

#include <new>

namespace {

// Songs stored in one transaction: each commit costs more than a thousand songs' inserts, and a
// transaction of many thousands holds much in memory.
constexpr int SongsPerTransaction = 5000;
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

// A song made ready to store.
struct Pending
{
    qsizetype file = 0;
    const ExchangeSong *song = nullptr;
    Song stored;
    SongStageValues stage;
    bool sameTitle = false; // another song of the library has its title and other words
};

} // namespace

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

SongFileImport::Outcome SongFileImport::store(const ProgressReport &progress)
{
    m_made.clear();
    Outcome outcome;
    int total = 0;
    for (const SongFile &file : m_files)
        total += file.error.isEmpty() ? int(file.songs.size() + file.skipped.size()) : 1;

    LibraryMatches matches;
    QString matchError;
    if (!matches.read(&matchError))
        outcome.lines.append(QStringLiteral("The library's songs could not be read, so songs "
                                            "already in it may be added again: ") +
                             sentenceEnd(matchError));

    QList<Pending> pending;
    int done = 0;
    bool cancelled = false;
    // Stores what is pending, one savepoint per file, and says how each song fared.
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        QList<QList<Song>> groups;
        QList<QList<SongStageValues>> stages;
        QList<qsizetype> groupFiles;
        for (const Pending &entry : std::as_const(pending)) {
            if (groupFiles.isEmpty() || groupFiles.last() != entry.file) {
                groupFiles.append(entry.file);
                groups.emplaceBack();
                stages.emplaceBack();
            }
            groups.last().append(entry.stored);
            stages.last().append(entry.stage);
        }
        const QStringList reasons = AddSongGroups(groups, stages);
        qsizetype group = -1;
        qsizetype lastFile = -1;
        for (const Pending &entry : std::as_const(pending)) {
            if (entry.file != lastFile) {
                ++group;
                lastFile = entry.file;
            }
            const QString name = QFileInfo(m_files.at(entry.file).path).fileName();
            const QString &reason = reasons.at(group);
            if (!reason.isEmpty()) {
                ++outcome.skipped;
                outcome.lines.append(QStringLiteral("Skipped '%1' from %2: %3")
                                         .arg(entry.song->title, name, sentenceEnd(reason)));
                continue;
            }
            ++outcome.imported;
            outcome.lines.append(
                entry.sameTitle
                    ? QStringLiteral("Imported '%1' from %2; another song in the library has "
                                     "this title and other words.")
                          .arg(entry.song->title, name)
                    : QStringLiteral("Imported '%1' from %2.").arg(entry.song->title, name));
            for (const QString &problem : entry.song->problems)
                outcome.lines.append(QStringLiteral("  ") + problem);
        }
        done += int(pending.size());
        pending.clear();
    };

    int sinceReport = 0;
    for (qsizetype f = 0; f < m_files.size() && !cancelled; ++f) {
        SongFile &file = m_files[f];
        const QString name = QFileInfo(file.path).fileName();
        // The lines keep the files' order: what is pending is told first.
        if (!file.error.isEmpty() || !file.skipped.isEmpty())
            flush();
        if (!file.error.isEmpty()) {
            ++outcome.skipped;
            ++done;
            outcome.lines.append(
                QStringLiteral("Skipped %1: %2")
                    .arg(QDir::toNativeSeparators(file.path), sentenceEnd(file.error)));
            continue;
        }
        for (const SkippedSong &song : std::as_const(file.skipped)) {
            ++outcome.skipped;
            ++done;
            outcome.lines.append(QStringLiteral("Skipped '%1' from %2: %3")
                                     .arg(song.title, name, sentenceEnd(song.reason)));
        }
        const QString canonical = QFileInfo(file.path).canonicalFilePath();
        for (ExchangeSong &song : file.songs) {
            Pending entry{f, &song, {}, {}, false};
            // A song that cannot be made is skipped alone; the others still go in.
            try {
                entry.stored = librarySong(song, &song.problems);
            } catch (const std::bad_alloc &) {
                flush();
                ++outcome.skipped;
                ++done;
                outcome.lines.append(QStringLiteral("Skipped '%1' from %2: there was not enough "
                                                    "memory to convert it.")
                                         .arg(song.title, name));
                continue;
            }
            entry.stage.Capo = song.capo;
            if (song.durationSeconds > 0)
                entry.stage.DurationSeconds = song.durationSeconds;
            if (!m_made.contains(canonical))
                m_made.insert(canonical, entry.stored);
            const LibraryMatches::Match match = matches.match(entry.stored);
            if (match == LibraryMatches::Match::AlreadyThere && !m_addAgain) {
                ++outcome.alreadyThere;
                ++done;
                outcome.lines.append(
                    QStringLiteral("Already there: '%1' from %2.").arg(song.title, name));
            } else {
                entry.sameTitle = match == LibraryMatches::Match::SameTitleOtherWords;
                matches.add(entry.stored);
                pending.append(entry);
                if (pending.size() >= SongsPerTransaction)
                    flush();
            }
            // Cancelled, what is pending still goes in: it was shown as done.
            if (++sinceReport == SongsPerReport) {
                sinceReport = 0;
                if (progress && !progress(done + int(pending.size()), total)) {
                    cancelled = true;
                    break;
                }
            }
        }
    }
    flush();
    if (!cancelled)
        makeSetLists(&outcome.lines);
    outcome.notReached = total - done;
    if (outcome.notReached > 0)
        outcome.lines.append(
            QStringLiteral("Cancelled: %1 songs were not imported.").arg(outcome.notReached));
    outcome.summary = importSummary(outcome);
    outcome.reportPath = writeImportReport(outcome.summary, outcome.lines, &outcome.reportError);
    return outcome;
}

void SongFileImport::makeSetLists(QStringList *lines)
{
    LibraryMatches library;
    QString error;
    bool read = false;
    for (const SongFile &file : std::as_const(m_files)) {
        if (!file.set)
            continue;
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
