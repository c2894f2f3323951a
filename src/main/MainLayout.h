// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <array>

// Where the main window's controls stand, in twips of the window's inner area.
struct MainLayout
{
    QRect tbButtons;
    QRect frmBorder;
    QRect Label1;
    QRect cboSongStyles;
    QRect lblSongList;
    QRect cboSongList;
    QRect tabAlpha;
    QRect lvwSongs;
    QRect lvwSongList;
    // cmdAdd, cmdAddAll, cmdMarkUsed, cmdClearUsed, cmdUsedReset
    std::array<QRect, 5> leftButtons;
    // cmdMoveUp, cmdMoveDown, cmdRemove, cmdRemoveAll, cmdPerform
    std::array<QRect, 5> rightButtons;
    QRect chkAutoUsed;
    QRect chkStartFrom;
    QRect lblZoom;
    QRect cboFontZoom;

    bool operator==(const MainLayout &) const = default;
};

// The positions the window is designed with.
MainLayout designLayout();

// Rearranges current for an inner area of width by height twips. A step that would give a
// negative size ends the arrangement; both lists then take the height minus 10 instead.
MainLayout arrangeMainWindow(MainLayout current, int width, int height);

// The least inner area, in pixels, at which every control of the design shows whole: the
// right-hand column down to the zoom box, and every alphabet tab (tabsHeightPixels in all) above
// the lists' lower edge.
QSize minimumInnerSize(const MainLayout &design, int tabsHeightPixels);
