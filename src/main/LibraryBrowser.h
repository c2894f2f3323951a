// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTimer>

class ComboBox;
class QLabel;
class QTabBar;
class SearchField;
class SongListView;

// The song library browser: the library list filled by the chosen style, first letter and the
// words in the search field, coloured by the used and selected marks, and the commands that act on
// its rows. A read or write that fails is reported with the engine's reason. While words are
// searched, count says how many songs match and by which filters beyond the words; the songs are
// counted once the list's first rows are shown.
class LibraryBrowser
{
public:
    LibraryBrowser(SongListView *library, ComboBox *styles, QTabBar *tabs, SearchField *search,
                   QLabel *count, SongListView *setList);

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
    // The songs matching the search, counted.
    void showCount();
    // "< ALL >" and "-", without refilling.
    void clearFilters();

    SongListView *m_library;
    ComboBox *m_styles;
    QTabBar *m_tabs;
    SearchField *m_search;
    QLabel *m_count;
    SongListView *m_setList;
    QTimer m_countLater;
    bool m_searching = false;
};

// What the count beside the search field says: "1 song matches", "12 songs match", then the
// filters that narrow the search, "(style HYMN, titles from B)"; style "" and letter "" for none.
// A count of -1 (not read) says so.
QString searchCountCaption(int count, const QString &style, const QString &letter);
