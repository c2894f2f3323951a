// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// A top-level window that lists the song library: the main window or the library window. The
// song editor refreshes whichever of them is open after a save or a change of the styles.
class LibraryWindow
{
public:
    virtual ~LibraryWindow() = default;

    // Refills the song list with every song, whatever the filters show.
    virtual void showAllSongs() = 0;
    // Rebuilds the style filter with "< ALL >" first, selecting as FillStyleCombo does (-1 by
    // text, 0 the first entry, else by id); the selection refills the list as a user's choice.
    virtual void rebuildStyleFilter(int selectId, const QString &selectText) = 0;

    // The library windows on screen now.
    static QList<LibraryWindow *> openWindows();
};
