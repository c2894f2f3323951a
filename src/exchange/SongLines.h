// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"

#include <QStringView>

// Line rules the text formats share.

// The label a line stands for: "[Verse 1]" (brackets holding no chord), or a bare section name
// such as "Chorus", "Verse 2" or "Bridge:". Empty when the line is no label.
QString sectionLabel(QStringView line);

// A line with chords in square brackets among its words ("[G]Amazing [D/F#]grace"): each chord
// goes to the column of the words it stands before. A chord that would run into the one before
// gets spaces in the words, so the two stay one space apart. Brackets that hold no chord, and an
// unclosed bracket, stay in the words and are named in problems (with lineNumber, counted from 1).
SongLine inlineChordLine(QStringView line, int lineNumber, QStringList *problems);

// The inverse: the chords put back into the words in brackets, the words padded with spaces up
// to a chord that lies past their end.
QString bracketedLine(const SongLine &line);

// The characters a section holds: its label, words and chords (what MaxSongCharacters bounds).
qsizetype sectionCharacters(const SongSection &section);

// Trailing blanks removed.
QString trimmedRight(QStringView text);
