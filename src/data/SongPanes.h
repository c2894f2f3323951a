// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Stored words are one rich-text document, or two joined by the pane separator "¬": left pane,
// then right pane. Anything after a second separator is not part of the song.
inline constexpr QChar PaneSeparator = QChar(0x00AC);

struct SongPanes
{
    QString left;
    QString right;
};

SongPanes splitSongWords(const QString &words);
// The stored shape: the right document is written only when that pane holds text.
QString joinSongWords(const QString &left, const QString &right);
