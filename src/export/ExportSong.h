// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"

#include <QSet>
#include <QString>

class RichTextBox;

// Export kinds, as the export dialog's options are numbered.
enum class ExportKind
{
    RichText = 0,
    PlainText = 1,
    Database = 2,
    ChordPro = 3,
    OpenLyrics = 4,
    ChordText = 5
};
inline constexpr int ExportKindCount = 6;

// The file name a song title gives, unique among the names already given in the same export.
// "/", "\", control characters and the characters other file systems (a USB stick) cannot hold
// become "_", and so do leading dots, so a title never makes a hidden file or leads outside the
// export folder. The title is shortened so that the name, with " (n)" and the extension, fits in
// 255 bytes of UTF-8. When the name is in taken (which holds names case-folded, as FAT and other
// case-blind file systems compare them), " (2)", " (3)", ... is added; the name given is added to
// taken. taken may be null: no name is then taken.
QString exportFileName(const QString &title, const QString &extension, QSet<QString> *taken);

// Writes one song as folder + its file name (see exportFileName) with ".rtf" (kind 0) or ".txt"
// (kind 1), replacing a file of that name: four header lines (title, key, style, notes; each ended
// by CR LF) in black, then the words of both panes, left then right, a blank line between them.
// rtfWords is the scratch pane it works in. Returns false and fills the error record
// (LastErrorNumber/LastErrorDescription, with the system's error for a file that could not be
// written) when a step failed; the database kind does nothing and returns true.
// ChordPro (".cho"), OpenLyrics (".xml") and chords over words (".txt", writeChordText) write the
// song in that format with its details, as UTF-8: both panes, chord lines (text in the chord
// colour ChordCol) folded back into chords over their words.
// A set-list row goes out as it is sung: in sung's key (the header names it, the chords are moved
// as the editor's transposition would store them) and, in the exchange formats, with its capo.
bool ExportSong(int songId, ExportKind kind, const QString &folder, RichTextBox *rtfWords,
                QSet<QString> *takenNames = nullptr, const SungKey &sung = {});
