// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"

// ChordPro: directives in braces ({title: ...}, {key: ...}, {start_of_chorus}), chords in square
// brackets inside the words. {new_song} starts another song. Tab, grid, ABC and the other
// non-lyric blocks are kept as plain lines; their brackets are never read as chords.
QList<ExchangeSong> readChordPro(const QString &text);

// True when text reads as ChordPro rather than chords over words: a line that is a directive, or
// a line of words with a chord in brackets.
bool looksLikeChordPro(const QString &text);

// The song as ChordPro: title, key and notes as directives, the chords inline.
QString writeChordPro(const ExchangeSong &song);
