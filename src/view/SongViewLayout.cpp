#include "SongViewLayout.h"

SongViewLayout songViewLayout(double screenWidth, double screenHeight, bool twoPanes)
{
    const double w = screenWidth;
    const double h = screenHeight;
    SongViewLayout l;
    l.twoPanes = twoPanes;

    // Design positions; the computed parts are filled in below.
    l.lblTitle = QRectF(120, 120, 0, 495);
    l.lblClock = QRectF(0, 120, 1215, 375);
    l.rtfWords = QRectF(120, 600, 0, 0);
    l.rtfWords2 = QRectF(0, 600, 0, 0);
    l.lblNotes = QRectF(120, 0, 0, 375);
    l.lblNextSong = QRectF(120, 0, 0, 375);
    l.cmdNext = QRectF(0, 0, 1335, 375);
    l.cmdJump = QRectF(0, 0, 375, 375);
    l.cmdClose = QRectF(120, 600, 855, 255);

    if (twoPanes) {
        l.rtfWords.setWidth(w / 2 - 350);
        l.rtfWords.setHeight(h - 2000);
        l.rtfWords2.moveLeft(l.rtfWords.left() + l.rtfWords.width() + 200);
        l.rtfWords2.setWidth(w / 2 - 350);
        l.rtfWords2.setHeight(h - 2000);
    } else {
        l.rtfWords.setWidth(w - 350);
        l.rtfWords.setHeight(h - 2000);
    }

    l.lblTitle.setWidth(w - 1750);
    l.lblClock.moveLeft(l.lblTitle.left() + l.lblTitle.width() + 200);
    l.lblNotes.moveTop(l.rtfWords.top() + l.rtfWords.height());
    l.lblNotes.setWidth(w - 350);
    l.lblNextSong.moveTop(l.lblNotes.top() + l.lblNotes.height());
    l.lblNextSong.setWidth(w - 2000);
    l.cmdNext.moveTop(l.lblNextSong.top());
    l.cmdNext.moveLeft(l.lblNextSong.left() + l.lblNextSong.width() + 200);
    // Sits just left of Next, over the end of the next-song line.
    l.cmdJump.moveTop(l.lblNextSong.top());
    l.cmdJump.moveLeft(l.cmdNext.left() - 400);
    return l;
}
