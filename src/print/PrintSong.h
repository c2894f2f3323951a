// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDetails.h"

#include <QList>
#include <QString>
#include <QStringList>

class Printer;

// Prints one song as one document of PrintCopies copies, in plain text. Every page is headed by
// "page N of M" at its top right and the heading (the title, with " (in KEY - STYLE style)" when
// PrintNotes); then come the lines of the left pane, a blank line and the lines of the right pane
// of SongWords (stored words: one or two RTF documents joined by the pane separator), and
// "Notes: " + SongNotes when PrintNotes. Chord lines (isChordLine) are printed bold and in the
// chord colour; without PrintChords they are left out, and so are lines of only blanks. A line
// wider than the page wraps at a space; a chord line wraps with the words line under it, at the
// same place, and the two stay on one page. A section label is not left at the foot of a page.
// With StoredKey the words are stored in that key and print in SongKey, their chords as the
// editor's transposition would store them. With PrintNotes the heading carries the tempo and time
// of details too; the copyright line (copyrightLine) follows the song in small print, whole on
// the page where the song ends.
void PrintSong(Printer &printer, const QString &SongTitle, const QString &SongKey,
               const QString &SongStyle, const QString &SongWords, const QString &SongNotes,
               bool PrintNotes, bool PrintChords, int PrintCopies, const QString &StoredKey = {},
               const SongDetailValues &details = {});

// One song of a set list as the band's sheet shows it.
struct SetListSheetEntry
{
    QString title;
    QString key;
    int capo = 0;
    QString notes;
};

// Prints the contents page of a song list as one document of copies copies, on one page:
// listName + " Song List", then the songs numbered from 1 ("1. TITLE"), each followed by its key
// and capo ("Key G  Capo 2"; no capo when 0) and its notes on the lines below. The lines are made
// smaller, down to a floor, until they fit the page.
void PrintContentsPage(Printer &printer, const QList<SetListSheetEntry> &songs,
                       const QString &listName, int copies);
