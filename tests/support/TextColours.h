// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colours.h"

#include <QTextCursor>
#include <QTextDocument>

// The colour of the character at position, 0x00BBGGRR; text without a colour of its own is black.
inline int colourAt(QTextDocument *doc, int position)
{
    QTextCursor c(doc);
    c.setPosition(position + 1);
    const QTextCharFormat format = c.charFormat();
    return format.hasProperty(QTextFormat::ForegroundBrush)
               ? toWinColour(format.foreground().color())
               : 0x000000;
}
