#pragma once

// Colours here are 0x00BBGGRR.

// Red: the chord colour songs were written with before the chord colour could be changed.
constexpr int DefaultChordColour = 0x0000FF;

// Whether text in stored is a chord to the song view: the chord colour in use, or the default
// red, so that songs written before a change of chord colour keep their chords.
bool isChordColour(int stored, int chordCol);

// The contrast ratio of two colours by their relative luminance, from 1 (alike) to 21 (black
// against white); the order does not matter.
double contrastRatio(int first, int second);

// The colour the song view shows text stored in stored: chords in chordCol; text that would not
// stand out against backCol (contrast below 3:1) in textCol; anything else as stored, so that a
// deliberate highlight stays.
int displayColour(int stored, int chordCol, int textCol, int backCol);
