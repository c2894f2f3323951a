#pragma once

#include <QString>

class ComboBox;
class QTabBar;
class SearchField;
class SongListView;

// The song library browser: the library list filled by the chosen style, first letter and the
// words in the search field, coloured by the used and selected marks, and the commands that act on
// its rows. A read or write that fails is reported with the engine's reason.
class LibraryBrowser
{
public:
    LibraryBrowser(SongListView *library, ComboBox *styles, QTabBar *tabs, SearchField *search,
                   SongListView *setList);

    // The songs of the chosen style and tab that hold the searched words.
    void refill();
    // A search looks in the whole library: one begun in an empty field sets the style filter
    // back to "< ALL >" and the tabs to "-" first; a style or tab chosen while searching narrows
    // it.
    void searchEdited();
    // The style filter with "< ALL >" chosen, then the list by the chosen tab; a read that
    // fails is told.
    void fillAtStart();
    // Every song, with the style filter on "< ALL >", the tabs on "-" and the search field empty,
    // so that no filter is left over that the list does not follow.
    void showAll();
    // The style filter anew: selectId 0 "< ALL >", -1 the style named selectText; choosing one
    // refills the list.
    void refillStyles(int selectId = 0, const QString &selectText = {});
    // Asks first (Enter keeps the song); the song leaves the library, the set list and the marks.
    void deleteCurrent();
    // Marks the selected songs used, or takes their marks off.
    void markSelected(bool used);
    void resetMarks();
    // The current row's song; 0 when there is none.
    int currentSongId() const;

private:
    static void tellLibraryNotRead();
    // "< ALL >" and "-", without refilling.
    void clearFilters();

    SongListView *m_library;
    ComboBox *m_styles;
    QTabBar *m_tabs;
    SearchField *m_search;
    SongListView *m_setList;
    bool m_searching = false;
};
