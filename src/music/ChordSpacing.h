// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongChords.h"

#include <QString>

#include <vector>

class QTextDocument;

// New text for a chord or part of one (a root, a bass): position and length in the document.
struct ChordText
{
    int position = 0;
    int length = 0;
    QString text;
};

// Puts each text of texts (in document order, none overlapping) in place of what it replaces,
// in the format of the first character replaced, in one undo step. A chord line (marked as
// marking says) whose chords changed width is then spaced anew by measure: every token after one
// that moved starts again over the point of the words it stood over (the left edge of its
// syllable; where no words lie under it, its own place), as near as blanks put it (blanksOver),
// at least one blank after the token before it. Tokens keep their place in every other line.
void replaceChordTexts(QTextDocument *doc, const std::vector<ChordText> &texts,
                       ChordMarking marking = {});
