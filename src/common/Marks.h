// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongUsage.h"

#include <QList>
#include <QString>

// Used and selected marks: song ids in decimal joined by ",", in marking order. Removal at either
// end leaves the separator behind; those empty entries are part of the stored format.

// Pure text rules.
bool marksContain(const QString &marks, int songId);
QString addMark(const QString &marks, int songId);
QString removeMark(const QString &marks, int songId);

// Row colours (0x00BBGGRR).
constexpr int NoMarkColour = 0x000000;   // black
constexpr int SelectedColour = 0xFF0000; // blue
constexpr int UsedColour = 0x0000FF;     // red

// The operations on the program's marks; each stores what it changed at once. Marking used adds a
// row to the usage history every time; MarkUnused (a mark taken back) removes the song's latest
// row of the day too, while UnmarkSong (a song deleted) and ClearMarks leave the history alone.
// sungKey: the key the song was sung in ("": its own).
void MarkUsed(int songId, UsageMarking how, const QString &sungKey = {});
void MarkSelected(int songId);
void UnmarkSong(int songId);
void MarkUnused(int songId);
void ClearMarks();
// The row colour of each song: used wins over selected.
QList<int> markColours(const QList<int> &songIds);
