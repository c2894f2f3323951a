// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"

// Chords over words: a line of chords above each line of words, sections labelled "[Verse 1]" or
// "Chorus", parts parted by blank lines. The title is a "Title:" line's, else the first line of
// words before the song proper; "Key:" and "Capo:" (0 to 11) lines fill key and capo. The song's
// details come from "Author:", "Artist:", "Words:", "Lyricist:", "Music:" and "Composer:" (the
// authors, a part in brackets or by the field), "Copyright:", "CCLI:" (digits), "Songbook:"
// ("Name #12"), "Tempo:" (20 to 400, "bpm" allowed), "Time:" ("3/4") and "Year:"; a value that is
// no such detail, "Album:" and "Notes:" lines go to the notes. A song without a title line has an
// empty title. Lines of the header that are fields are taken out anywhere.
ExchangeSong readChordText(const QString &text);

// The song as chords over words, read back alike by readChordText: the header fields (title,
// key, capo, the details, a "Notes:" line per line of notes), then each section after a blank
// line, its label in brackets, each chord line over its words.
QString writeChordText(const ExchangeSong &song);
