// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "tarnwick_export.h"

#include <QRect>

namespace Tarnwick {

// Where the control's three lists go, in twips.
struct FolvixLayout
{
    QRect drive;
    QRect folder;
    QRect file;
};

inline constexpr int DesignDriveHeight = 315;

// Twips and pixels at dpi dots an inch (1440 twips), rounded down.
TARNWICK_EXPORT int twipsToPixels(int twips, int dpi);
TARNWICK_EXPORT int pixelsToTwips(int pixels, int dpi);

// The lists for a control of width x height twips: all as wide as the control less 220, the
// folder list half of what the drive list leaves, the file list below it as high. A size too
// small for them gives the fallback of 100-twip lists.
// Two figures differ from the design's on purpose: the folder list starts 45 twips below the
// drive list (480 at the design's drive height of 315, but lower below a taller drive list, so
// the two never overlap), and the file list ends 120 twips above the control's bottom when the
// design's height would take it further (at 6015 x 6225 the design puts it at 3485 with a
// height of 2955, past the bottom at 6225, where its last rows could not be seen).
TARNWICK_EXPORT FolvixLayout folvixLayout(int width, int height,
                                          int driveHeight = DesignDriveHeight);

} // namespace Tarnwick
