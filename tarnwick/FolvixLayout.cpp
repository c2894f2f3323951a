// SPDX-License-Identifier: LGPL-3.0-or-later
#include "FolvixLayout.h"

#include <algorithm>

namespace Tarnwick {

namespace {
constexpr int Left = 120;
constexpr int DriveTop = 120;
constexpr int FolderGap = 45;
constexpr int FileGap = 50;
constexpr int BottomMargin = 120;
constexpr int Fallback = 100;
} // namespace

int twipsToPixels(int twips, int dpi)
{
    return twips * dpi / 1440;
}

int pixelsToTwips(int pixels, int dpi)
{
    return pixels * 1440 / dpi;
}

FolvixLayout folvixLayout(int width, int height, int driveHeight)
{
    // Below a drive list of its design height the folder list starts at 480.
    const int folderTop = DriveTop + driveHeight + FolderGap;
    const int listWidth = width - 220;
    const int folderHeight = (height - driveHeight) / 2;
    if (listWidth < 0 || folderHeight < 0) {
        return {QRect(Left, DriveTop, Fallback, driveHeight),
                QRect(Left, folderTop, Fallback, Fallback),
                QRect(Left, folderTop + Fallback + FileGap, Fallback, Fallback)};
    }
    // The file list is as high as the folder list, but never reaches past the control's bottom.
    const int fileTop = folderTop + folderHeight + FileGap;
    const int fileHeight = std::clamp(height - BottomMargin - fileTop, 0, folderHeight);
    return {QRect(Left, DriveTop, listWidth, driveHeight),
            QRect(Left, folderTop, listWidth, folderHeight),
            QRect(Left, fileTop, listWidth, fileHeight)};
}

} // namespace Tarnwick
