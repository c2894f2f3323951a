#include "SongFiles.h"

#include "ChordPro.h"
#include "ChordText.h"
#include "OpenLyrics.h"
#include "SongText.h"

#include <QFile>
#include <QFileInfo>

QList<ExchangeSong> readSongBytes(const QByteArray &bytes, const QString &fallbackTitle,
                                  QString *error)
{
    const std::optional<QString> text = decodeSongText(bytes, error);
    if (!text)
        return {};
    QList<ExchangeSong> songs;
    if (looksLikeXml(*text)) {
        // The reader takes the bytes, so that the file's own encoding declaration holds.
        std::optional<ExchangeSong> song = readOpenLyrics(bytes, error);
        if (!song)
            return {};
        songs.append(*song);
    } else if (looksLikeChordPro(*text)) {
        songs = readChordPro(*text);
    } else {
        const ExchangeSong song = readChordText(*text);
        if (!song.title.isEmpty() || !song.sections.isEmpty())
            songs.append(song);
    }
    if (songs.isEmpty()) {
        *error = QStringLiteral("it holds no song");
        return {};
    }
    for (ExchangeSong &song : songs) {
        if (song.title.trimmed().isEmpty()) {
            song.title = fallbackTitle;
            song.problems.prepend(QStringLiteral("No title; the file's name is used."));
        }
    }
    return songs;
}

SongFile readSongFile(const QString &path)
{
    SongFile file{path, {}, {}};
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.error = in.errorString();
        return file;
    }
    if (in.size() > MaxSongFileBytes) {
        file.error = QStringLiteral("it is larger than %1 MB").arg(MaxSongFileBytes >> 20);
        return file;
    }
    const QByteArray bytes = in.read(MaxSongFileBytes + 1);
    if (bytes.size() > MaxSongFileBytes) {
        file.error = QStringLiteral("it is larger than %1 MB").arg(MaxSongFileBytes >> 20);
        return file;
    }
    file.songs = readSongBytes(bytes, QFileInfo(path).completeBaseName(), &file.error);
    return file;
}
