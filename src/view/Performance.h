// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShownSong.h"
#include "SongListModel.h"

#include <QList>
#include <QStringList>

class QWidget;
struct ShownSong;

// How a performance runs, as the main window's controls and settings say.
struct PerformanceOptions
{
    // 1-based set-list row to begin with.
    int startRow = 1;
    // Marks every song shown ten seconds or longer as used.
    bool autoUsed = false;
    // Points added to every character.
    int fontZoom = 0;
    // Each song at the largest zoom that shows it whole; fontZoom is then not used.
    bool fitToScreen = false;
    // A pedal press at the bottom of a song moves on to the next.
    bool pedalToNext = true;
    // The song view's colours, screen and capo display.
    SongViewLook look;
};

// The display zoom drop-down's entries, in their stored positions: "+ 0 pt" to "+ 5 pt" first,
// the larger steps and "Fit to Screen" after them.
QStringList displayZoomEntries();
// The FontZoom of a "+ N pt" entry; 0 for any other text.
int fontZoomFromText(const QString &text);
bool isFitToScreen(const QString &text);

// The song at 1-based row of list as the performance shows it; false when row is outside the
// list or its song cannot be read.
bool shownSongAt(const QList<SongRow> &list, int row, const PerformanceOptions &options,
                 ShownSong &shown);

// The performance loop run by the main window's Perform button: shows every song of the set list
// from the start row, follows jumps and marks songs shown long enough as used when automatic
// marking is on. Returns true when the run reached the end of the list; the caller then clears it
// and re-marks its lists.
bool PerformSetList(QList<SongRow> setList, const PerformanceOptions &options,
                    QWidget *parent = nullptr);
