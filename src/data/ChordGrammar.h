// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Chords as leaders write them: a root A-G with "#", "b", "♯" or "♭"; a quality (m, mi, min, -,
// M, maj, ma, Δ, dim, °, ø, aug, +); extensions (digits, sus, sus2, sus4, add9, alterations such
// as b5 or #9, with or without parentheses); an optional "/bass". "/F#" alone is a bass note.
// Lower-case roots are words, as transposition takes them.
bool isChord(QStringView token);
// "|", "||", "|:", ":|", ":||", "||:", "x2" (any count) and "N.C.": they stand among chords.
bool isBarMark(QStringView token);

// One token of a line and the character column it starts at.
struct ChordAt
{
    int column = 0;
    QString chord;
    bool operator==(const ChordAt &) const = default;
};

// The tokens of a line with their columns; tabs are expanded first (expandTabs).
QList<ChordAt> lineTokens(QStringView line);
// A chord line: every token a chord or a bar mark, and at least one chord or "N.C.".
bool isChordLine(QStringView line);
// Tabs replaced by spaces up to the next multiple of 8 columns.
QString expandTabs(QStringView line);

// One token of a line of stored words: a run of characters without spaces, all in the chord
// colour (isChordColour) or all not. A chord is a chord-coloured token of a chord's shape.
struct LineToken
{
    int start = 0; // position in the line
    QString text;
    bool chordColoured = false;
    bool isChord() const;
};

// A chord line: at least one chord, every other token in the chord colour or a bar mark ("|",
// "x2", "N.C."). Printing without chords leaves out exactly these lines; the search reads past
// them.
bool isChordLine(const QList<LineToken> &tokens);
