// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

// Where the song view's controls go, in twips, computed from the whole screen's size.
// Fractional twips (an odd screen width halved) are kept as they are.
struct SongViewLayout
{
    QRectF lblTitle;
    QRectF lblClock;
    QRectF rtfWords;
    QRectF rtfWords2;
    QRectF lblNotes;
    QRectF lblNextSong;
    QRectF cmdNext;
    QRectF cmdJump;
    QRectF cmdClose;
    bool twoPanes = false;
};

// How much larger than designed the title, clock, notes and Next row show at a zoom, so that they
// can be read from as far as the words: a twelfth for each point, at most three times.
double labelScale(int zoom);

// scale enlarges the title, the clock, the notes and the Next row (the next-song line, Next and
// jump buttons); the words give up the room they take.
SongViewLayout songViewLayout(double screenWidth, double screenHeight, bool twoPanes,
                              double scale = 1);
