#include "SongFileImport.h"

#include "StoredSong.h"

#include <QDir>
#include <QFileInfo>

#include <new>

namespace {

// A reason as the end of a sentence: with one full stop, never two.
QString sentenceEnd(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    return trimmed.endsWith(u'.') || trimmed.endsWith(u'!') || trimmed.endsWith(u'?')
               ? trimmed
               : trimmed + u'.';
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

SongFileImport::Outcome SongFileImport::store()
{
    QList<QList<Song>> groups;
    QList<QList<SongStageValues>> stages;
    QList<QList<SongDetailValues>> details;
    for (SongFile &file : m_files) {
        QList<Song> songs;
        QList<SongStageValues> stage;
        QList<SongDetailValues> detail;
        // A file whose songs cannot be made is skipped alone; the others still go in.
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
        groups.append(songs);
        stages.append(stage);
        details.append(detail);
    }
    const QStringList reasons = AddSongGroups(groups, stages, details);
    Outcome outcome;
    for (qsizetype f = 0; f < m_files.size(); ++f) {
        const SongFile &file = m_files.at(f);
        const QString name = QFileInfo(file.path).fileName();
        if (!file.error.isEmpty()) {
            ++outcome.skipped;
            outcome.lines.append(
                QStringLiteral("Skipped %1: %2")
                    .arg(QDir::toNativeSeparators(file.path), sentenceEnd(file.error)));
            continue;
        }
        for (const ExchangeSong &song : file.songs) {
            if (reasons.at(f).isEmpty()) {
                ++outcome.imported;
                outcome.lines.append(
                    QStringLiteral("Imported '%1' from %2.").arg(song.title, name));
                for (const QString &problem : song.problems)
                    outcome.lines.append(QStringLiteral("  ") + problem);
            } else {
                ++outcome.skipped;
                outcome.lines.append(QStringLiteral("Skipped '%1' from %2: %3")
                                         .arg(song.title, name, sentenceEnd(reasons.at(f))));
            }
        }
    }
    return outcome;
}
