// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A pane in the stored form. body holds the paragraphs, each ended by \par; colour indexes:
// \cf1 black, \cf2 red (255), \cf3 blue (0xFF0000).
inline QString paneRtf(const QString &body)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;"
                          "\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\f0\\fs20 ") +
           body + QStringLiteral("}");
}
