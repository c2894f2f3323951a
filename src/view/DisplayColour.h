// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours here are 0x00BBGGRR.

// The contrast ratio of two colours by their relative luminance, from 1 (alike) to 21 (black
// against white); the order does not matter.
double contrastRatio(int first, int second);

// The colour the song view shows text stored in stored: the chord colour (isChordColour) in
// chordCol; text that would not stand out against backCol (contrast below 3:1) in textCol;
// anything else as stored, so that a deliberate highlight stays.
int displayColour(int stored, int chordCol, int textCol, int backCol);
