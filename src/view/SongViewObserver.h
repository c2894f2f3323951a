// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;
struct PerformanceValues;
struct ShownSong;

// Follows the song view from outside the window (the band view on the network): each song as it
// is shown and the line the leader is at. At most one is installed, for the
// whole run; the song view calls it on its own thread and it must return at once.
class SongViewObserver
{
public:
    virtual ~SongViewObserver() = default;
    // values holds the set list and the row shown; its list is empty for a single song.
    virtual void songShown(const ShownSong &song, const PerformanceValues &values) = 0;
    // The block of the left pane's words at the top of the pane.
    virtual void lineShown(int block) = 0;
    // The song view's Band button: how the band joins, shown over view.
    virtual void showJoining(QWidget *view) = 0;
};

// nullptr when none is installed.
SongViewObserver *songViewObserver();
void setSongViewObserver(SongViewObserver *observer);
