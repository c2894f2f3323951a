// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordColour.h"

namespace {

constexpr int DarkChordColour = 0x00FFFF; // yellow

QList<int> &formerChordColours()
{
    // Empty until setFormerChordColours() fills it at start-up.
    static QList<int> colours;
    return colours;
}

} // namespace

bool isChordColour(int colour)
{
    // Red and yellow always count, whatever the list holds.
    return colour == StoredChordColour || colour == DarkChordColour ||
           formerChordColours().contains(colour);
}

void setFormerChordColours(const QList<int> &colours)
{
    formerChordColours() = colours;
}
