// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Colour values are stored as 0x00BBGGRR in a 32-bit integer.
inline QColor fromWinColour(int c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline int toWinColour(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
