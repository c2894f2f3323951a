#pragma once

#include <QPointer>

class ComboBox;
class QCheckBox;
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
    QPointer<SongListView> SongList;
};
PerformanceValues &performanceValues();

// The main window's controls the performance reads and changes.
struct PerformanceControls
{
    SongListView *lvwSongList = nullptr;
    SongListView *lvwSongs = nullptr;
    QCheckBox *chkStartFrom = nullptr;
    QCheckBox *chkAutoUsed = nullptr;
    ComboBox *cboFontZoom = nullptr;
    QWidget *parent = nullptr;
};

// The FontZoom of a "+ N pt" entry; 0 when the text holds no digit there.
int fontZoomFromText(const QString &text);

// The performance loop run by the main window's Perform button: shows every song of the set list
// from the first (or the selected) row, follows jumps, marks songs shown long enough as used when
// automatic marking is on, and clears the set list after a run that reached its end.
void PerformSetList(const PerformanceControls &controls);
