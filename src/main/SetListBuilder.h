// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetListDraft.h"

#include <QList>
#include <functional>

class SongListView;

// The set-list builder: puts library songs into the set list (each song once, marked as
// selected) and reorders or removes set-list rows, and sets the key and capo each row is sung in
// (the stored song stays as it is). Rows are numbered from 1. A song added one by one is offered
// the key it was last sung in, where that differs from its own.
class SetListBuilder
{
public:
    SetListBuilder(SongListView *library, SongListView *setList);

    // Every selected library song not yet in the set list; the rows turn blue.
    void addSelected();
    // Every library song not yet in the set list, also those of a search not yet shown.
    void addAll();
    // The library's current song, when it is also selected; a used (red) row stays red.
    void addCurrent();
    void removeSelected();
    void moveUp();
    void moveDown();
    // Library rows dropped on the set list: Add's rule, the songs standing before row before
    // (one past the last row: at the end) in the library's order.
    void insertFromLibrary(const QList<int> &libraryRows, int before);
    // Set-list rows dropped within it: they stand together before row before, in their order,
    // and stay selected.
    void moveRowsTo(const QList<int> &rows, int before);
    // The set list becomes these rows, their songs as the library now shows them; songs no longer
    // there are left out. A read that fails is told and leaves the rows as they were.
    bool showSongs(const QList<SetListItem> &items);
    // Every row takes its song's current title and style (and key and notes, where it shows
    // them); rows of songs no longer in the library stay as they are.
    void refreshFromLibrary();
    QList<int> songIds() const;
    QList<int> selectedRows() const;

    // The row is sung in key, a key name; the song's own key makes it its own again. A song
    // without a key of its own ("Unknown Key") has nothing to move from and stays as it is.
    void setKey(int row, const QString &key);
    // The row is sung with the capo on that fret; -1: the song's own capo.
    void setCapo(int row, int capo);
    // Every selected row a number of semitones up (or down); the offer is then done with.
    void stepSelectedKeys(int semitones);
    // Every selected row that is offered a key takes it.
    void takeOfferedKeys();
    // Every selected row is sung in its song's own key with its own capo.
    void resetSelectedKeys();

private:
    // offerKey: offer the key the song was last sung in.
    void append(int libraryRow, bool offerKey = true);
    void changeRow(int row, const std::function<void(SongRow &)> &change);
    // Moves a song to the neighbouring row; its selection moves with it.
    void exchangeRows(int from, int to);

    SongListView *m_library;
    SongListView *m_setList;
};
