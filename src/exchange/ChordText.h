#pragma once

#include "ExchangeSong.h"

// Chords over words: a line of chords above each line of words, sections labelled "[Verse 1]" or
// "Chorus", parts parted by blank lines. The title is a "Title:" line's, else the first line of
// words before the song proper; "Key:" and "Capo:" (0 to 11) lines fill key and capo, "Artist:",
// "Tempo:", "Copyright:", "CCLI:" and the like the notes. A song without a title line has an empty
// title. Lines of the header that are fields are taken out anywhere.
ExchangeSong readChordText(const QString &text);
