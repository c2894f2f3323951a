// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"
#include "SongDatabase.h"

class QTextCursor;

// Between the neutral song and the library's song record.

// The key name (one of the 31) a written key stands for: "G", "Gmaj", "G major", "Em", "E-",
// "E minor", "F♯m"...; "" when it names none of them.
QString keyName(QStringView written);
// The short way a key name is written in files: "G", "Em"; "" for "Unknown Key" and others.
QString writtenKey(const QString &keyName);

// The library song: the title trimmed and upper-cased as the editor stores it, the key name
// ("Unknown Key" when there is none, the written key then kept in the notes, and a problem
// added), the notes joined by "; ", and the words as one rich-text document in the stored
// colours: a section's label on a line of its own in bold, each chord line with its chords bold,
// each over the syllable at its column (placed by measure in the song font), above its words, a
// blank line between sections.
Song librarySong(const ExchangeSong &song, QStringList *problems);

// The stored song taken apart again, both panes in turn: a chord line (isChordLine) is over the
// line of words after it, each chord at the character under its left edge (measured), a chord
// inside a line of words is taken out at its column, a bold line without chords is a label,
// blank lines part the sections. The title and notes are taken as stored, the key as written in
// files.
ExchangeSong exchangeSong(const Song &song);

// Pasted song text: each line inserted at cursor as it stands (tabs expanded), any line not of
// chords in textCol and not bold; a chord line's chords in chordCol and bold, each placed by
// measure over the character at its column in the next line.
void insertSongText(QTextCursor &cursor, const QString &text, int chordCol, int textCol);
