// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// Songs store their chords in one colour and their words in another, whatever colours the song
// view, the editor and the print preview show them in (the colour settings). 0x00BBGGRR.
constexpr int StoredChordColour = 0x0000FF; // red
constexpr int StoredWordsColour = 0x000000; // black

// Whether text stored in colour is in the chord colour: the stored red, or a colour songs were
// written in while the chord colour setting decided the stored colour: the chord colour of the
// Dark preset (yellow) and every other chord colour set on this machine (formerChordColours).
bool isChordColour(int colour);

// The chord colours set before on this machine other than red and yellow, as the settings keep
// them; read at start-up.
void setFormerChordColours(const QList<int> &colours);
