#include "SongFileImport.h"

#include "SongDatabase.h"
#include "StepHook.h"
#include "StoredSong.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace {

// A batch ends after this many files or this many bytes of song text, whichever comes first:
// few commits (each a few disk syncs) and memory bounded whatever the number of files.
constexpr int BatchFiles = 500;
constexpr qint64 BatchCharacters = 1024 * 1024;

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

// The songs of the files as the library stores them, one group per file; a file whose songs
// cannot be made is skipped alone with its error set.
void convert(QList<SongFile> &files, QList<QList<Song>> *groups,
             QList<QList<SongStageValues>> *stages, QList<QList<SongDetailValues>> *details)
{
    for (SongFile &file : files) {
        QList<Song> songs;
        QList<SongStageValues> stage;
        QList<SongDetailValues> detail;
        try {
            for (ExchangeSong &song : file.songs) {
                songs.append(librarySong(song, &song.problems));
                SongStageValues values;
                values.Capo = song.capo;
                if (song.durationSeconds > 0)
                    values.DurationSeconds = song.durationSeconds;
                stage.append(values);
                detail.append(song.details);
            }
        } catch (const std::bad_alloc &) {
            songs.clear();
            stage.clear();
            detail.clear();
            file.songs.clear();
            file.error = QStringLiteral("there was not enough memory to convert its songs");
        }
        groups->append(songs);
        stages->append(stage);
        details->append(detail);
    }
}

// The lines of a stored batch, counted into outcome.
QStringList batchLines(const QList<SongFile> &files, const QStringList &reasons,
                       SongFileImport::Outcome *outcome)
{
    QStringList lines;
    for (qsizetype f = 0; f < files.size(); ++f) {
        const SongFile &file = files.at(f);
        const QString name = QFileInfo(file.path).fileName();
        if (!file.error.isEmpty()) {
            ++outcome->skipped;
            lines.append(QStringLiteral("Skipped %1: %2")
                             .arg(QDir::toNativeSeparators(file.path), sentenceEnd(file.error)));
            continue;
        }
        for (const ExchangeSong &song : file.songs) {
            if (reasons.at(f).isEmpty()) {
                ++outcome->imported;
                lines.append(QStringLiteral("Imported '%1' from %2.").arg(song.title, name));
                for (const QString &problem : song.problems)
                    lines.append(QStringLiteral("  ") + problem);
            } else {
                ++outcome->skipped;
                lines.append(QStringLiteral("Skipped '%1' from %2: %3")
                                 .arg(song.title, name, sentenceEnd(reasons.at(f))));
            }
        }
    }
    return lines;
}

// Stores a batch, waiting for another program's lock when there is one. Its lines are handed to
// Hooks::stored before the commit, and again as they end up when the commit failed: a kill
// leaves no song stored that was not told. False when the import must stop: nothing of the
// batch was stored and why is in the error record.
bool storeBatch(QList<SongFile> &files, const SongFileImport::Hooks &hooks,
                SongFileImport::Outcome *outcome, QStringList *lines)
{
    QList<QList<Song>> groups;
    QList<QList<SongStageValues>> stages;
    QList<QList<SongDetailValues>> details;
    convert(files, &groups, &stages, &details);
    bool waited = false;
    for (;;) {
        QStringList told;
        const QStringList reasons = AddSongGroups(
            groups, stages,
            [&](const QStringList &pending) {
                if (!hooks.stored)
                    return;
                SongFileImport::Outcome uncounted;
                told = batchLines(files, pending, &uncounted);
                hooks.stored(told);
                reachedStep("songs told");
            },
            details);
        const bool stored = std::any_of(reasons.cbegin(), reasons.cend(),
                                        [](const QString &reason) { return reason.isEmpty(); });
        // A lock held elsewhere refuses every file alike: waited for once, not file by file.
        if (!stored && told.isEmpty() && LastErrorIsLockHeldElsewhere()) {
            if (waited || !hooks.waitForLock ||
                !hooks.waitForLock(QStringLiteral("another program is writing to the song "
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
        *lines = batchLines(files, reasons, outcome);
        if (hooks.stored && *lines != told)
            hooks.stored(*lines);
        return true;
    }
}

// The last line of an import stopped before the files from first on.
QString stoppedLine(const SongFileImport::Outcome &outcome, const QString &first)
{
    const QString cause = LastErrorCause().isEmpty() ? LastErrorText() : LastErrorCause();
    return QStringLiteral("The import stopped at %1: %2 %3 went in; the %4 from there on %5 not "
                          "imported.")
        .arg(QDir::toNativeSeparators(first), sentenceEnd(cause),
             outcome.imported == 1 ? QStringLiteral("1 song")
                                   : QStringLiteral("%1 songs").arg(outcome.imported),
             outcome.notImported == 1 ? QStringLiteral("file")
                                      : QStringLiteral("%1 files").arg(outcome.notImported),
             outcome.notImported == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

// Stores the files batch after batch, as next gives them (an empty batch ends); remaining tells
// how many files are left after the batch given.
SongFileImport::Outcome storeAll(const std::function<QList<SongFile>()> &next,
                                 const std::function<qsizetype()> &remaining,
                                 const SongFileImport::Hooks &hooks, bool keepLines)
{
    SongFileImport::Outcome outcome;
    for (QList<SongFile> batch = next(); !batch.isEmpty(); batch = next()) {
        QStringList lines;
        if (!storeBatch(batch, hooks, &outcome, &lines)) {
            outcome.notImported = int(batch.size() + remaining());
            const QString line = stoppedLine(outcome, batch.first().path);
            outcome.lines.append(line);
            if (hooks.stored)
                hooks.stored({line});
            return outcome;
        }
        if (keepLines)
            outcome.lines += lines;
    }
    return outcome;
}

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

SongFileImport::Outcome SongFileImport::store(const Hooks &hooks)
{
    qsizetype at = 0;
    const auto next = [&] {
        QList<SongFile> batch;
        qint64 size = 0;
        while (at < m_files.size() && batch.size() < BatchFiles && size < BatchCharacters) {
            size += characters(m_files.at(at));
            batch.append(m_files.at(at++));
        }
        return batch;
    };
    return storeAll(
        next, [&] { return m_files.size() - at; }, hooks, true);
}

SongFileImport::Outcome SongFileImport::importFiles(const QStringList &paths, const Hooks &hooks)
{
    qsizetype at = 0;
    const auto next = [&] {
        QList<SongFile> batch;
        qint64 size = 0;
        while (at < paths.size() && batch.size() < BatchFiles && size < BatchCharacters) {
            batch.append(readSongFile(paths.at(at++)));
            size += characters(batch.constLast());
        }
        return batch;
    };
    return storeAll(
        next, [&] { return paths.size() - at; }, hooks, false);
}
