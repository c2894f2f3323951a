// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChordGrammar.h"

#include <QList>
#include <QString>

#include <optional>

class QTextBlock;
class QTextDocument;

// The one rule for what is a chord in a song's words, for every reader of them: a chord is a
// token of a line (a run of characters without spaces, all in the chord colour or all not) that
// is in the chord colour and has a chord's shape (isChord). Text in the chord colour that is no
// chord ("Bridge", "Chorus") stays as it is written.

// The colour that marks chords in a document: the stored chord colours (isChordColour), or in a
// document shown in the colour settings (the editor's), the one colour chords are shown in.
struct ChordMarking
{
    std::optional<int> shownChordColour;
    bool marksChord(int colour) const;
};

// The tokens of block, in order; a token ends at a space and where the chord colour begins or ends.
QList<LineToken> lineTokens(const QTextBlock &block, ChordMarking marking = {});

// Whether block is a chord line (the rule of ChordGrammar.h).
bool isChordLine(const QTextBlock &block, ChordMarking marking = {});

// The text of doc for a fixed-pitch font, lines ended by CR LF: each chord line over words
// re-spaced so that every chord stands at the column of the character under it (measured in
// the song's own fonts), at least one blank between chords.
QString fixedPitchText(const QTextDocument *doc);
