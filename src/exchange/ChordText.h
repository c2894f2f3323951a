#pragma once

#include "ExchangeSong.h"

// Chords over words: a line of chords above each line of words, sections labelled "[Verse 1]" or
// "Chorus", parts parted by blank lines. The title is the first line of words before the song
// proper; "Key:", "Capo:", "Tempo:" and "Artist:" lines there fill key and notes. A song without
// such a line has an empty title. Lines of the header that are fields are taken out anywhere.
ExchangeSong readChordText(const QString &text);
