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

SongViewLayout songViewLayout(double screenWidth, double screenHeight, bool twoPanes);
