#pragma once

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

private:
    void append(int libraryRow);
    // Moves a song to the neighbouring row; its selection moves with it.
    void exchangeRows(int from, int to);

    SongListView *m_library;
    SongListView *m_setList;
};
