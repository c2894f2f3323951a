// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stores the three colours of song words under "ChordCol", "BackCol" and "TextCol", in that
// order, each as the decimal text of its 0x00BBGGRR value. Every key is tried, so one that fails
// does not keep the others from being stored; false when any could not be written.
bool writeColourSettings(int chordCol, int backCol, int textCol);
