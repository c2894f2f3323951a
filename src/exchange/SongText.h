// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The largest song file read; anything longer is refused, not read.
inline constexpr qint64 MaxSongFileBytes = 10 * 1024 * 1024;
// The most characters one song may hold (title, notes, labels, words and chords together): a
// file that would make a longer song (a verse order repeating long verses) is refused.
inline constexpr qsizetype MaxSongCharacters = 1000 * 1000;

// The text of a song file: UTF-8 with or without its byte-order mark, UTF-16 with its mark or
// without it (told by the zero bytes of Latin text), else Windows-1252 when the bytes are not
// valid UTF-8. No value, with the reason in error, for bytes
// that hold a NUL or other control characters a text file does not (binary data).
std::optional<QString> decodeSongText(const QByteArray &bytes, QString *error);
