#pragma once

#include <QList>

class SongListView;

// The set-list builder: puts library songs into the set list (each song once, marked as
// selected) and reorders or removes set-list rows. Rows are numbered from 1.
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
    // The set list becomes these songs, as the library now shows them; songs no longer there are
    // left out. A read that fails is told and leaves the rows as they were.
    bool showSongs(const QList<int> &songIds);
    // Every row takes its song's current title and style (and key and notes, where it shows
    // them); rows of songs no longer in the library stay as they are.
    void refreshFromLibrary();
    QList<int> songIds() const;

private:
    void append(int libraryRow);
    // Moves a song to the neighbouring row; its selection moves with it.
    void exchangeRows(int from, int to);

    SongListView *m_library;
    SongListView *m_setList;
};
