// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class ComboBox;

// The 31 key names a song's key takes; the first stands for a key not given.
const QStringList &KeyNames();

struct NoteRow
{
    QString Note;
    int Semitone; // counted upward from A, 0 to 11
};

// The 17 note names. Equal semitones stand sharp first, flat second: transposition searches
// forwards for sharp names and backwards for flat ones.
extern const std::array<NoteRow, 17> NoteTable;

// The editor's font sizes in points.
const QStringList &FontSizes();

// The note name that presets transposition for a key name: its first two characters, trimmed.
// The result need not be a note name ("Unknown Key" gives "Un").
QString NoteOfKey(const QString &keyName);

// The note the editor's transposition lists stand on for a key: its own note where NoteTable
// names it, else the note of the same pitch there ("Cb Major": "B"); "" for a key that names no
// note ("Unknown Key").
QString transpositionNote(const QString &keyName);

// The key a number of semitones (up, or down when negative) from keyName, major staying major and
// minor minor, spelt as the key is commonly written (Bb and F# major, C# and G# minor); "" for a
// key that names no note ("Unknown Key").
QString keyStepped(const QString &keyName, int semitones);

// Each fill removes all entries first. Selections are made through ComboBox::selectEntry, so the
// drop-down's click handler runs as for a user's choice.
void FillKeyCombo(ComboBox *combo);  // selects "Unknown Key"
void FillNoteCombo(ComboBox *combo); // selects "C"
// Every font family of the system; selects the one named exactly fontName, else the first.
void FillFontCombo(ComboBox *combo, const QString &fontName);
void FillSizeCombo(ComboBox *combo); // selects nothing
