// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

// Twips (1/1440 inch) to pixels by the screen's logical DPI; every layout in twips goes through
// here.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
QRect twipsToPixels(const QRect &twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);

// The size a maximised window takes when restored: inside the screen's free area, with room for
// the window manager's frame.
QSize restoredWindowSize(const QSize &available);
