#pragma once

class ComboBox;
class QCheckBox;
class QWidget;
class SongListView;

// The values a performance shares between the loop, the song view and the jump dialog.
struct PerformanceValues
{
    int UsedCountdown = 0;
    int ViewResult = 0;
    int JumpTarget = -1;
    int CurrentSongIndex = 0;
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

// The performance loop run by the main window's Perform button.
void PerformSetList(const PerformanceControls &controls);
