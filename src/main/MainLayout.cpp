// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainLayout.h"

#include "Twips.h"

#include <algorithm>

// Design positions and sizes in twips, the unit the Twips helpers convert to pixels. The five
// buttons of each column start at 1560 and step down 840 while each is 855 high, so the third
// begins at 1560 + 1680 = 3240.
MainLayout designLayout()
{
    MainLayout l;
    l.tbButtons = QRect(0, 0, 13485, 810);
    l.frmBorder = QRect(0, 360, 13455, 270);
    l.Label1 = QRect(480, 960, 1095, 255);
    l.cboSongStyles = QRect(1560, 960, 3975, 315);
    l.lblSongList = QRect(6480, 960, 975, 255);
    l.cboSongList = QRect(7440, 960, 4455, 315);
    l.tabAlpha = QRect(120, 1320, 5415, 7695);
    l.lvwSongs = QRect(480, 1320, 5055, 8175);
    l.lvwSongList = QRect(6480, 1320, 5415, 8175);
    for (int i = 0; i < 5; ++i) {
        l.leftButtons[i] = QRect(5640, 1560 + 840 * i, 735, 855);
        l.rightButtons[i] = QRect(12000, 1560 + 840 * i, 735, 855);
    }
    l.chkAutoUsed = QRect(12000, 5880, 1335, 735);
    l.chkStartFrom = QRect(12000, 6720, 1215, 735);
    l.lblZoom = QRect(12000, 7560, 1455, 255);
    l.cboFontZoom = QRect(12000, 7800, 1215, 315);
    return l;
}

namespace {

// A size that cannot be set aborts the arrangement, as the window's controls refuse it.
struct InvalidSize
{};

int checked(int size)
{
    // Zero passes; only a negative size aborts.
    if (size < 0)
        throw InvalidSize{};
    return size;
}

// The steps run in this order because each later position is read from rectangles set before it.
// Worked for 12000 by 9000: the lists are 6800 high, the song list 4500 wide from 480, the left
// buttons at 5080, the set list at 5080 + 735 + 100 = 5915 and 4500 wide, the right column at
// 10515 and the style box 3400 wide. A width under 5200 makes the style box negative, and a height
// under 2200 makes the lists negative.
void arrange(MainLayout &l, int width, int height)
{
    l.frmBorder.setWidth(checked(width));
    l.lvwSongs.setHeight(checked(height - 2200));
    l.lvwSongList.setHeight(checked(height - 2200));
    l.lvwSongs.setWidth(checked(width / 2 - 1500));
    for (QRect &r : l.leftButtons)
        r.moveLeft(l.lvwSongs.left() + l.lvwSongs.width() + 100);
    const QRect &cmdAdd = l.leftButtons[0];
    l.lvwSongList.moveLeft(cmdAdd.left() + cmdAdd.width() + 100);
    l.lvwSongList.setWidth(l.lvwSongs.width());
    const int rightColumn = l.lvwSongList.left() + l.lvwSongList.width() + 100;
    for (QRect &r : l.rightButtons)
        r.moveLeft(rightColumn);
    l.chkAutoUsed.moveLeft(rightColumn);
    l.chkStartFrom.moveLeft(rightColumn);
    l.cboFontZoom.moveLeft(rightColumn);
    l.lblZoom.moveLeft(l.cboFontZoom.left());
    l.cboSongStyles.setWidth(checked(l.lvwSongs.width() - 1100));
    l.lblSongList.moveLeft(l.lvwSongList.left());
    l.cboSongList.moveLeft(l.lvwSongList.left() + 1090);
    l.cboSongList.setWidth(checked(l.lvwSongList.width() - 1100));
    l.tabAlpha.setWidth(l.lvwSongs.width());
}

} // namespace

MainLayout arrangeMainWindow(MainLayout current, int width, int height)
{
    try {
        arrange(current, width, height);
    } catch (const InvalidSize &) {
        // In a minimised window even this fails; the lists then keep their heights until
        // the next size change.
        if (height - 10 >= 0) {
            // Both lists get the same height, 10 twips short of the inner height.
            current.lvwSongs.setHeight(height - 10);
            current.lvwSongList.setHeight(height - 10);
        }
    }
    return current;
}

// The smallest inner area, in pixels, that keeps the design's lower controls and the tabs visible.
// With the design's rectangles, the zoom box ends at 8114 (8354 with its margin) and the tabs end
// at 9014 (9894 with the list margin), so the height is 9894 twips unless the tab bar is taller
// than designed.
QSize minimumInnerSize(const MainLayout &design, int tabsHeightPixels)
{
    const int listsBottomMargin = 880; // the lists end this far above the inner area's bottom
    // QRect::bottom is top + height - 1. The tab bar's real pixel height, converted to twips, can
    // only raise it.
    const int tabsBottom = std::max(design.tabAlpha.bottom(),
                                    design.tabAlpha.top() + pixelsToTwipsY(tabsHeightPixels));
    const int height = std::max(design.cboFontZoom.bottom() + 240, tabsBottom + listsBottomMargin);
    // Each list keeps room for its drop-down and a readable title column.
    const int width = 2 * (1500 + 3000);
    return {twipsToPixelsX(width), twipsToPixelsY(height)};
}
