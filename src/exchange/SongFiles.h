// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"
#include "OpenSongSet.h"

#include <QByteArray>
#include <QString>

// A song of a file that cannot be read, while the file's other songs can.
struct SkippedSong
{
    QString title;
    QString reason;
};

// One song file read for import: its songs, or why it cannot be read.
struct SongFile
{
    QString path;
    QList<ExchangeSong> songs;
    QString error; // "" when read
    QList<SkippedSong> skipped;
    std::optional<OpenSongSet> set; // the file is an OpenSong set, with no songs
};

// The songs of a file's bytes, its format told by content, not name: OpenLyrics XML, ChordPro,
// or chords over words. A song without a title takes fallbackTitle; a song's problems are listed
// up to twenty, then counted. No songs, with error set, for bytes that are not text, XML that is
// refused or broken, text without a song, or a song longer than MaxSongCharacters.
QList<ExchangeSong> readSongBytes(const QByteArray &bytes, const QString &fallbackTitle,
                                  QString *error);
// The same for a file (an OpenLP songs database too, told by its first bytes, and an OpenSong
// set); one larger than
// MaxSongFileBytes is refused unread, and so is anything but a regular file (a folder, a named
// pipe, a device), without waiting on it. Running out of memory on a file is its error, not the end
// of the import.
SongFile readSongFile(const QString &path);
