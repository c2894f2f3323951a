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
// added), the notes joined by "; ", and the words as one rich-text document: a section's label
// on a line of its own in bold, each chord line with its chords in chordCol and bold at their
// columns above its words in textCol, a blank line between sections. Colours are 0x00BBGGRR.
Song librarySong(const ExchangeSong &song, int chordCol, int textCol, QStringList *problems);

// The stored song taken apart again, both panes in turn: a line whose every token is in chordCol
// (or a bar mark) is a chord line over the line of words after it, chord-coloured text inside a
// line of words becomes chords at its columns, a bold line in another colour is a label, blank
// lines part the sections. The title and notes are taken as stored, the key as written in files.
ExchangeSong exchangeSong(const Song &song, int chordCol);

// Pasted song text: each line inserted at cursor as it stands (tabs expanded), a chord line with
// its chords in chordCol and bold, any other line in textCol and not bold.
void insertSongText(QTextCursor &cursor, const QString &text, int chordCol, int textCol);
