// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class ComboBox;
class QString;
class SongListView;

// The song list commands: the stored lists behind the song-list drop-down, and the set list
// loaded from or saved into one of them. Every question and failure goes through the prompter.
class SongListCommands
{
public:
    SongListCommands(ComboBox *cboSongList, SongListView *setList);

    // Loads the chosen stored list's songs into the set list ("< None >" loads nothing); unsaved
    // rows are replaced only after a question, and on No the list chosen before stays chosen.
    void loadChosen();
    void add();
    // Renames the chosen list; the set list keeps its rows, saved or not.
    void rename();
    void remove();
    // Stores the set list into the chosen list, or into a new one after asking for a name.
    void save();
    // Chooses a stored list (0: "< None >", also for a list that is gone) without loading its
    // songs.
    void choose(int songListId);
    // The stored list the set list's rows stand for: the one loaded, saved into or chosen last.
    int chosenListId() const { return m_chosenId; }
    // The set list holds work that no stored list keeps (see isUnsavedSetList).
    bool hasUnsavedRows() const;
    // True when the rows may go: they hold no unsaved work, or the user answered Yes to the
    // question that says so and ends with what (Enter answers No).
    bool mayDiscardRows(const QString &what) const;

private:
    // Refills the drop-down choosing songListId, without loading; a failure is told.
    void fillLists(int selectId);
    // Adds a stored list and chooses it; its id, or 0 after telling the user adding failed.
    int addAndChoose(const QString &name);

    ComboBox *m_lists;
    SongListView *m_setList;
    // The stored list whose songs could not be loaded into the set list (0: none): saving into it
    // is refused until a load succeeds.
    int m_notLoadedId = 0;
    int m_chosenId = 0;
};
