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

// The lists for a control of width x height twips: all as wide as the control less 220, the
// folder list half of what the drive list leaves, the file list below it as high but ending
// inside the control. A size too small for them gives the fallback of 100-twip lists.
TARNWICK_EXPORT FolvixLayout folvixLayout(int width, int height,
                                          int driveHeight = DesignDriveHeight);

} // namespace Tarnwick
