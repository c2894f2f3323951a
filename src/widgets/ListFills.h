// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ComboBox;
class QListWidget;
class SongListView;

// The lists and drop-downs filled from the song database. A fill that fails (error record set)
// leaves the list empty and returns false. Texts longer than ListTextLimit show cut, with the
// whole text as the tooltip. Drop-downs get their placeholder first (item data 0),
// then select: selectId -1 the first entry whose text is selectText, 0 the placeholder, otherwise
// the first entry with that item data; a selection raises the drop-down's click, no match
// selects nothing.

// The library: styleId 0 is every style; prefix "-" is every title.
bool FillSongView(SongListView *view, int styleId, const QString &prefix);
// The library's songs that hold every word of text (see searchSongRows), best match first, in
// pages: the list's first screen at once, the next pages as the list is scrolled to its end; the
// "Found" column shows where the words are, and is hidden when text is empty (the fill is then
// FillSongView).
bool FillSongSearch(SongListView *view, int styleId, const QString &prefix, const QString &text);
// The row (from 1) holding the song, or 0; with presenceOnly, 1 when it is there at all.
int FindSongRow(const SongListView *view, int songId, bool presenceOnly);
// Selects by text when it is not empty, else by item data (-1: nothing).
void SelectComboEntry(ComboBox *combo, const QString &text, int itemData);

// Styles: "< ALL >" or "< NONE >" first. A list box entry carries the style id under
// Qt::UserRole.
bool FillStyleCombo(ComboBox *combo, int selectId, const QString &selectText, bool showAll);
bool FillStyleList(QListWidget *list);

// Song lists: "< None >" first. Saving replaces the stored items by the view's songs in one
// transaction; on failure the stored list stays as it was.
bool FillSongListCombo(ComboBox *combo, int selectId, const QString &selectText);
bool SaveSongListItems(const SongListView *view, int songListId);
bool FillSongListItems(SongListView *view, int songListId);

// Colours every row by the program's used and selected marks.
void ShowMarks(SongListView *view);

// Tells the user that a fill failed: text says what could not be read and what the list shows
// instead; the engine's reason from the error record follows it. An empty list must never pass
// for an empty library or song list.
void TellFillFailed(const QString &text, const QString &title);
// The same for a style filter (main window and library window).
void TellStylesNotRead();
