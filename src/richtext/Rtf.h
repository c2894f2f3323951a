// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// The project's own Rich Text Format reader and writer.
//
// Each paragraph becomes one block; \line (and \row, \sect, \page) end a block just as \par does,
// so the document's plain text is its blocks joined by line breaks and nothing else: one line per
// block. Every character read carries its font (when the font table names it), point size, bold,
// italic and underline; its colour is set unless it is the automatic colour. Hidden text is not
// read.
//
// Each block carries its paragraph's alignment (left, centred, right, justified), left, right and
// first-line indents (leftMargin, rightMargin, textIndent), space before and after (topMargin,
// bottomMargin) and tab stops (left, right, centred, decimal). The file measures these in twips;
// the document in its own units, which a QTextEdit draws as pixels: one unit is a pixel at 96 per
// inch, TwipsPerUnit twips, as Qt's own HTML import takes "px". Values read are twips / 15, and the
// writer writes units × 15 rounded to whole twips, so a measure read from RTF is written back
// exactly. Measures are kept within ±MaxTwips (spacing and tab stops are not negative).
inline constexpr int TwipsPerUnit = 15;
inline constexpr int MaxTwips = 31680; // 22 inches, the most a word processor accepts

// Replaces doc's content by the document in rtf, with undo history cleared. Broken input gives
// the best text it can; returns false only when rtf holds no RTF at all (the text is then read as
// plain text: UTF-8, or else Windows-1252).
bool readRtf(const QByteArray &rtf, QTextDocument *doc);
// The same for RTF kept as text (the stored words): characters outside ASCII in it are taken as
// themselves, where the bytes above would be read in the document's code page. pointsAdded is
// added to every size read (the song view's zoom, without a second pass over the document); plain
// text is read as it is.
bool readRtf(const QString &rtf, QTextDocument *doc, int pointsAdded = 0);
// Writes doc as RTF in 7-bit ASCII: every other character is escaped. Characters without a font
// or size are written in the document's default font.
QByteArray writeRtf(const QTextDocument *doc);
