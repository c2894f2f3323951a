// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongViewLayout.h"

#include <algorithm>

double labelScale(int zoom)
{
    return std::clamp(1.0 + zoom / 12.0, 1.0, 3.0);
}

SongViewLayout songViewLayout(double screenWidth, double screenHeight, bool twoPanes, double scale)
{
    const double w = screenWidth;
    const double h = screenHeight;
    // What the lines and the Next row grow by beyond their design sizes.
    const double clockWidth = 1215 * scale;
    const double titleHeight = 495 * scale;
    const double grownTitle = titleHeight - 495;
    const double rowHeight = 375 * scale;
    const double grownRow = rowHeight - 375;
    const double nextWidth = 1335 * scale;
    SongViewLayout l;
    l.twoPanes = twoPanes;

    // Design positions; the computed parts are filled in below.
    l.lblTitle = QRectF(120, 120, 0, titleHeight);
    l.lblClock = QRectF(0, 120, clockWidth, rowHeight);
    l.rtfWords = QRectF(120, 600 + grownTitle, 0, 0);
    l.rtfWords2 = QRectF(0, 600 + grownTitle, 0, 0);
    l.lblNotes = QRectF(120, 0, 0, rowHeight);
    l.lblNextSong = QRectF(120, 0, 0, rowHeight);
    l.cmdNext = QRectF(0, 0, nextWidth, rowHeight);
    l.cmdJump = QRectF(0, 0, 375 * scale, rowHeight);
    // Under the left pane, wherever the pane's top is.
    l.cmdClose = QRectF(120, 600 + grownTitle, 855, 255);

    const double wordsHeight = h - 2000 - grownTitle - 2 * grownRow;
    if (twoPanes) {
        l.rtfWords.setWidth(w / 2 - 350);
        l.rtfWords.setHeight(wordsHeight);
        l.rtfWords2.moveLeft(l.rtfWords.left() + l.rtfWords.width() + 200);
        l.rtfWords2.setWidth(w / 2 - 350);
        l.rtfWords2.setHeight(wordsHeight);
    } else {
        l.rtfWords.setWidth(w - 350);
        l.rtfWords.setHeight(wordsHeight);
    }

    l.lblTitle.setWidth(w - 1750 - (clockWidth - 1215));
    l.lblClock.moveLeft(l.lblTitle.left() + l.lblTitle.width() + 200);
    l.lblNotes.moveTop(l.rtfWords.top() + l.rtfWords.height());
    l.lblNotes.setWidth(w - 350);
    l.lblNextSong.moveTop(l.lblNotes.top() + l.lblNotes.height());
    l.lblNextSong.setWidth(w - 2000 - (nextWidth - 1335));
    l.cmdNext.moveTop(l.lblNextSong.top());
    l.cmdNext.moveLeft(l.lblNextSong.left() + l.lblNextSong.width() + 200);
    // Sits just left of Next, over the end of the next-song line.
    l.cmdJump.moveTop(l.lblNextSong.top());
    l.cmdJump.moveLeft(l.cmdNext.left() - l.cmdJump.width() - 25);
    return l;
}
