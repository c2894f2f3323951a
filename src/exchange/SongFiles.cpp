// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongFiles.h"

#include "ChordPro.h"
#include "ChordText.h"
#include "OpenLPDatabase.h"
#include "OpenLyrics.h"
#include "OpenSong.h"
#include "SongLines.h"
#include "SongText.h"
#include "StepHook.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The preview and the command line list no more of a song's problems than these.
constexpr qsizetype MostProblems = 20;

qsizetype songCharacters(const ExchangeSong &song)
{
    qsizetype characters = song.title.size() + song.key.size();
    for (const QString &note : song.notes)
        characters += note.size() + 2;
    for (const SongSection &section : song.sections)
        characters += sectionCharacters(section);
    return characters;
}

// Why a path that is no regular file is not read.
QString notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a regular file");
}

QString openError(const QString &path, int number)
{
    // A name whose bytes are not UTF-8 reaches the program with U+FFFD in their place, and no
    // file has the name so changed.
    if (number == ENOENT && path.contains(QChar::ReplacementCharacter))
        return QStringLiteral("its name is not valid UTF-8, so it cannot be opened; rename the "
                              "file");
    return QString::fromLocal8Bit(std::strerror(number));
}

// The file at path, open for reading, only when it is a regular file: a named pipe or a device
// is never waited on, as the open does not block and the check is made on what was opened.
// -1 with the reason in error otherwise.
int openRegularFile(const QString &path, QString *error)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = openError(path, errno);
        return -1;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        *error = openError(path, errno);
    else if (!S_ISREG(status.st_mode))
        *error = notAFile(status.st_mode);
    else
        return fd;
    ::close(fd);
    return -1;
}

QString tooLarge()
{
    return QStringLiteral("it is larger than %1 MB").arg(MaxSongFileBytes >> 20);
}

} // namespace

QList<ExchangeSong> readSongBytes(const QByteArray &bytes, const QString &fallbackTitle,
                                  QString *error)
{
    const std::optional<QString> text = decodeSongText(bytes, error);
    if (!text)
        return {};
    QList<ExchangeSong> songs;
    if (looksLikeXml(*text) && looksLikeOpenSong(*text)) {
        std::optional<ExchangeSong> song = readOpenSong(bytes, error);
        if (!song)
            return {};
        songs.append(*song);
    } else if (looksLikeXml(*text) && looksLikeOpenSongSet(*text)) {
        *error = QStringLiteral("it is an OpenSong set, not a song");
        return {};
    } else if (looksLikeXml(*text)) {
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
        if (songCharacters(song) > MaxSongCharacters) {
            *error = QStringLiteral("its song \"%1\" is longer than %2 characters, the most a "
                                    "song may hold")
                         .arg(song.title.trimmed().left(60),
                              QLocale(QLocale::English).toString(qlonglong(MaxSongCharacters)));
            return {};
        }
        if (song.title.trimmed().isEmpty()) {
            song.title = fallbackTitle;
            song.problems.prepend(QStringLiteral("No title; the file's name is used."));
        }
        if (song.problems.size() > MostProblems) {
            const qsizetype more = song.problems.size() - MostProblems;
            song.problems.resize(MostProblems);
            song.problems.append(
                more == 1 ? QStringLiteral("1 more problem is not listed.")
                          : QStringLiteral("%1 more problems are not listed.").arg(more));
        }
    }
    return songs;
}

SongFile readSongFile(const QString &path)
{
    SongFile file{path, {}, {}, {}, {}};
    try {
        const int fd = openRegularFile(path, &file.error);
        if (fd < 0)
            return file;
        QFile in;
        if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            file.error = in.errorString();
            return file;
        }
        if (looksLikeSqlite(in.peek(16))) {
            in.close();
            return readOpenLPDatabase(path);
        }
        if (in.size() > MaxSongFileBytes) {
            file.error = tooLarge();
            return file;
        }
        const QByteArray bytes = in.read(MaxSongFileBytes + 1);
        if (bytes.size() > MaxSongFileBytes) {
            file.error = tooLarge();
            return file;
        }
        reachedStep("song file read");
        if (const std::optional<QString> text = decodeSongText(bytes, &file.error);
            text && looksLikeXml(*text) && looksLikeOpenSongSet(*text)) {
            file.set = readOpenSongSet(bytes, &file.error);
            return file;
        }
        file.error.clear();
        file.songs = readSongBytes(bytes, QFileInfo(path).completeBaseName(), &file.error);
    } catch (const std::bad_alloc &) {
        // What was read is freed on the way here; the next file starts afresh.
        file.songs.clear();
        file.error = QStringLiteral("there was not enough memory to read it");
    }
    return file;
}
