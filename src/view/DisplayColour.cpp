// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayColour.h"

#include "ChordColour.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the text is hard to read; 3:1 is the usual floor for large text.
constexpr double MinimumContrast = 3.0;

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(int colour)
{
    return 0.2126 * linear(colour & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
           0.0722 * linear((colour >> 16) & 0xFF);
}

} // namespace

double contrastRatio(int first, int second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int displayColour(int stored, int chordCol, int textCol, int backCol)
{
    if (isChordColour(stored))
        return chordCol;
    if (contrastRatio(stored, backCol) < MinimumContrast)
        return textCol;
    return stored;
}
