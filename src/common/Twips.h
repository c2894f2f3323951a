#pragma once

#include <QRect>

// Twips (1/1440 inch) to pixels by the screen's logical DPI; every layout in twips goes through
// here.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
QRect twipsToPixels(const QRect &twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);
