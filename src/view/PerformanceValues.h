// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongListModel.h"

#include <QList>

// What one performance or preview shares between its loop, the song view and the jump dialog.
// Each run owns its own; nothing carries over from one run to the next.
struct PerformanceValues
{
    // Seconds left before the shown song counts as used.
    int UsedCountdown = 0;
    // How the view was left: 0 closed, else UsedCountdown + 1 at that moment (1 = used).
    int ViewResult = 0;
    // 1-based set-list row chosen in the jump dialog; -1 when no jump is pending.
    int JumpTarget = -1;
    // 1-based set-list row of the song being shown; 0 when none is.
    int CurrentSongIndex = 0;
    // The set list the jump dialog offers, as it stood when the run began.
    QList<SongRow> SongList;
};
