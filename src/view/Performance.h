#pragma once

#include <QPointer>

class QWidget;
class SongListView;

// The values a performance shares between the loop, the song view and the jump dialog.
struct PerformanceValues
{
    // Seconds left before the shown song counts as used.
    int UsedCountdown = 0;
    // How the view was left: 0 closed, else UsedCountdown + 1 at that moment (1 = used).
    int ViewResult = 0;
    // 1-based set-list row chosen in the jump dialog; -1 when no jump is pending.
    int JumpTarget = -1;
    // 1-based set-list row of the song being shown.
    int CurrentSongIndex = 0;
    // The set list the jump dialog offers.
    QPointer<const SongListView> SongList;
};
PerformanceValues &performanceValues();

// How a performance runs, as the main window's controls say.
struct PerformanceOptions
{
    // 1-based set-list row to begin with.
    int startRow = 1;
    // Marks every song shown ten seconds or longer as used.
    bool autoUsed = false;
    // Points added to every character.
    int fontZoom = 0;
};

// The FontZoom of a "+ N pt" entry; 0 when the text holds no digit there.
int fontZoomFromText(const QString &text);

// The performance loop run by the main window's Perform button: shows every song of the set list
// from the start row, follows jumps and marks songs shown long enough as used when automatic
// marking is on. Returns true when the run reached the end of the list; the caller then clears it.
bool PerformSetList(SongListView *setList, const PerformanceOptions &options,
                    QWidget *parent = nullptr);
