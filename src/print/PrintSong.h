#pragma once

#include <QString>
#include <QStringList>

class Printer;

// Prints one song as one document of PrintCopies copies, in plain text: a heading (the title,
// with " (in KEY - STYLE style)" when PrintNotes), the lines of the left pane and then of the
// right pane of SongWords (stored words: one or two RTF documents joined by the pane separator),
// and "Notes: " + SongNotes when PrintNotes. Chord lines (isChordLine) are printed bold and in the
// chord colour; without PrintChords they are left out, and so are lines of only blanks.
void PrintSong(Printer &printer, const QString &SongTitle, const QString &SongKey,
               const QString &SongStyle, const QString &SongWords, const QString &SongNotes,
               bool PrintNotes, bool PrintChords, int PrintCopies);

// Prints the contents page of a song list as one document of copies copies: listName +
// " Song List", then the titles numbered from 1 ("1. TITLE").
void PrintContentsPage(Printer &printer, const QStringList &titles, const QString &listName,
                       int copies);
