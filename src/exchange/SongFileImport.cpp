#include "SongFileImport.h"

#include <QDir>
#include <QFileInfo>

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
    Outcome outcome;
    for (SongFile &file : m_files) {
        const QString name = QFileInfo(file.path).fileName();
        if (!file.error.isEmpty()) {
            ++outcome.skipped;
            outcome.lines.append(QStringLiteral("Skipped %1: %2.")
                                     .arg(QDir::toNativeSeparators(file.path), file.error));
            continue;
        }
        const bool stored = importSongFile(file, m_chordCol, m_textCol);
        for (const ExchangeSong &song : std::as_const(file.songs)) {
            if (stored) {
                ++outcome.imported;
                outcome.lines.append(
                    QStringLiteral("Imported '%1' from %2.").arg(song.title, name));
            } else {
                ++outcome.skipped;
                outcome.lines.append(QStringLiteral("Skipped '%1' from %2: %3.")
                                         .arg(song.title, name, LastErrorText()));
            }
        }
    }
    return outcome;
}
