// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class SongListView;

// The songbook number column of a library list: off unless the user switches it on from the
// list header's context menu ("Songbook Number"), which is remembered in the settings
// (ShowSongbookNumbers) for every library list. While shown, the numbers are read again each
// time the list is filled.
class SongbookColumn : public QObject
{
    Q_OBJECT
public:
    // Owned by view.
    explicit SongbookColumn(SongListView *view);

    bool isShown() const;
    // Shows or hides the column and remembers the choice.
    void setShown(bool shown);

private:
    void showColumn(bool shown);
    // Reads the numbers for the list when the column shows.
    void refresh();

    SongListView *m_view;
    QAction *m_mnSongbookColumn;
};
