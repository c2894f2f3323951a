// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongListCommands.h"

#include "ComboBox.h"
#include "ListFills.h"
#include "ListNames.h"
#include "Prompter.h"
#include "SetListDraft.h"
#include "SongDatabase.h"
#include "SongListView.h"

#include <algorithm>

namespace {

// Save outcomes are reported in one place; a failure carries LastErrorText so the database's
// reason is shown.
void reportSave(bool saved)
{
    if (saved)
        Prompter::tell(QStringLiteral("Song List saved successfully!"), Prompter::Icon::Information,
                       QStringLiteral("Song List Saved"));
    else
        Prompter::tell(QStringLiteral("Could not save the songs to the Song List! Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Save Error"));
}

} // namespace

SongListCommands::SongListCommands(ComboBox *cboSongList, SongListView *setList)
    : m_lists(cboSongList), m_setList(setList)
{}

void SongListCommands::loadChosen()
{
    // Entry 0 is "< None >" and -1 means no entry. Both clear the chosen id and leave the set
    // list's rows as they are.
    const int entry = m_lists->currentIndex();
    if (entry < 1) {
        m_chosenId = 0;
        return;
    }
    const int songListId = m_lists->entryData(entry);
    // Rows that are the list's own songs lose nothing to it.
    if (isUnsavedSetList(setListItems(m_setList->rows()), songListId) &&
        !mayDiscardRows(QStringLiteral("Load the Song List ") + m_lists->itemText(entry) +
                        QStringLiteral(" in its place?"))) {
        // The blocker keeps the drop-down from emitting signals while the earlier choice is put
        // back.
        const QSignalBlocker blocker(m_lists);
        // A negative result from findEntryData, as for a list that is no longer shown or for id 0,
        // falls back to entry 0, "< None >".
        m_lists->setCurrentIndex(std::max(m_lists->findEntryData(m_chosenId), 0));
        return;
    }
    // The list counts as chosen before its songs are read, so a failed load still leaves it
    // chosen, and m_notLoadedId then keeps save from overwriting it.
    m_chosenId = songListId;
    if (FillSongListItems(m_setList, songListId)) {
        m_notLoadedId = 0;
        return;
    }
    // The mark holds until a later load of any list succeeds or choose picks another list. Until
    // then save refuses this one.
    m_notLoadedId = songListId;
    TellFillFailed(QStringLiteral("The songs of the Song List ") + m_lists->itemText(entry) +
                       QStringLiteral(" could not be read, so the set list is empty. Save List "
                                      "will not store into this list until it has been loaded."),
                   QStringLiteral("Song List Not Loaded"));
}

void SongListCommands::fillLists(int selectId)
{
    // The drop-down's signals are blocked while it is emptied and refilled, so the changing
    // current entry emits nothing.
    const QSignalBlocker blocker(m_lists);
    if (!FillSongListCombo(m_lists, selectId, {}))
        TellFillFailed(QStringLiteral("The stored song lists could not be read, so the Song List "
                                      "drop-down offers none of them."),
                       QStringLiteral("Song Lists Not Read"));
}

void SongListCommands::save()
{
    const int entry = m_lists->currentIndex();
    // Only an entry of 1 or more is a stored list. "< None >" or no entry takes the new-list path
    // below.
    if (entry >= 1) {
        const QString name = m_lists->itemText(entry);
        const int songListId = m_lists->entryData(entry);
        // The set list does not hold the stored songs: saving would replace them unseen.
        if (songListId == m_notLoadedId) {
            Prompter::tell(QStringLiteral("The Song List ") + name +
                               QStringLiteral(" was not saved: its songs could not be loaded, so "
                                              "saving now would replace them with the set list. "
                                              "Choose the list again to load it, or choose "
                                              "\"< None >\" and Save List to store the set list "
                                              "under a new name."),
                           Prompter::Icon::Exclamation, QStringLiteral("Song List Not Saved"));
            return;
        }
        // Example: an empty set list saved into a list holding 4 songs gets the stronger question
        // about removing every song. Saving it into a list that holds none gets the plain
        // question.
        const QString question =
            m_setList->rowCount() == 0 && CountSongListItems(songListId) != 0
                ? QStringLiteral("The set list is empty. Saving it removes every song from the "
                                 "Song List: ") +
                      name + QStringLiteral(" - Are you sure?")
                : QStringLiteral("Save songs to Song List: ") + name +
                      QStringLiteral(" - Are you sure?");
        // No is the default answer, so pressing Enter never overwrites a stored list.
        if (Prompter::ask(question, QStringLiteral("Save Song List"), QMessageBox::No))
            reportSave(SaveSongListItems(m_setList, songListId));
        return;
    }
    // Nothing stored is at risk here: Yes stays the default.
    if (!Prompter::ask(QStringLiteral("There is no song list selected! Do you wish to create a new "
                                      "song list name to save the songs to?"),
                       QStringLiteral("Save Song List")))
        return;
    // The name is normalised before use; an empty result stops here and nothing is added.
    const QString name = normaliseSongListName(Prompter::current().input(
        QStringLiteral("Song List Description"), QStringLiteral("Add Song List")));
    if (name.isEmpty())
        return;
    // addAndChoose gives 0 after it has already told the user of the failure, so nothing is saved
    // then. On success the new list is chosen before the rows are stored into it.
    if (const int songListId = addAndChoose(name))
        reportSave(SaveSongListItems(m_setList, songListId));
}

void SongListCommands::choose(int songListId)
{
    // A not-loaded mark survives only when the same list is chosen again. Example: with the mark
    // at 5, choose(5) keeps it and choose(0) clears it.
    if (songListId != m_notLoadedId)
        m_notLoadedId = 0;
    fillLists(songListId);
    // If the refill leaves no current entry, "< None >" is selected quietly.
    if (m_lists->currentIndex() < 0) {
        const QSignalBlocker blocker(m_lists);
        m_lists->setCurrentIndex(0);
    }
    // The chosen id follows what the drop-down shows rather than selectId, so a list that is gone
    // yields 0.
    m_chosenId = m_lists->currentIndex() > 0 ? m_lists->entryData(m_lists->currentIndex()) : 0;
}

bool SongListCommands::hasUnsavedRows() const
{
    // The rows are compared with m_chosenId, the list last loaded, saved into or chosen. While
    // loadChosen runs, this is still the earlier list, not the drop-down's new entry.
    return isUnsavedSetList(setListItems(m_setList->rows()), m_chosenId);
}

bool SongListCommands::mayDiscardRows(const QString &what) const
{
    if (!hasUnsavedRows())
        return true;
    // The question names the chosen list only while it is still shown above "< None >". Otherwise
    // the set list is called not saved at all.
    const int entry = m_chosenId != 0 ? m_lists->findEntryData(m_chosenId) : -1;
    const QString state =
        entry > 0 ? QStringLiteral("The set list has changes not saved to the Song List ") +
                        m_lists->itemText(entry) + QStringLiteral(". ")
                  : QStringLiteral("The set list is not saved as a song list. ");
    return Prompter::ask(state + what, QStringLiteral("Set List Not Saved"), QMessageBox::No);
}

int SongListCommands::addAndChoose(const QString &name)
{
    // An id of 0 from AddSongList is read as failure.
    const int songListId = AddSongList(name);
    if (songListId == 0) {
        Prompter::tell(QStringLiteral("Could not add Song List! Error: ") + LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Error Adding Song List"));
        return 0;
    }
    // choose refills the drop-down, so the new name appears there and becomes the current entry.
    choose(songListId);
    return songListId;
}

void SongListCommands::add()
{
    const QString name = normaliseSongListName(Prompter::current().input(
        QStringLiteral("Song List Name"), QStringLiteral("Create Song List")));
    if (!name.isEmpty())
        addAndChoose(name);
}

void SongListCommands::rename()
{
    const int entry = m_lists->currentIndex();
    // With no entries, or with "< None >" current, there is nothing to rename.
    if (m_lists->count() == 0 || entry < 1)
        return;
    const int songListId = m_lists->entryData(entry);
    // The drop-down may show the name cut: accepting the default must keep all of it.
    const QString name = normaliseSongListName(Prompter::current().input(
        QStringLiteral("Song List Description"), QStringLiteral("Edit Song List"),
        songListDescription(songListId).value_or(m_lists->itemText(entry))));
    if (name.isEmpty())
        return;
    // On failure the drop-down is left unchanged, with the old name still shown.
    if (!UpdateSongList(songListId, name)) {
        Prompter::tell(QStringLiteral("Could not edit Song List! Error: ") + LastErrorText(),
                       Prompter::Icon::None, QStringLiteral("Melvane"));
        return;
    }
    // Refilling through choose shows the new name with the same id still chosen. The set list's
    // rows are not touched.
    choose(songListId);
}

void SongListCommands::remove()
{
    const int entry = m_lists->currentIndex();
    if (m_lists->count() == 0 || entry < 1)
        return;
    if (!Prompter::ask(QStringLiteral("Delete Song List: ") + m_lists->itemText(entry) +
                           QStringLiteral(" - Are you sure?"),
                       QStringLiteral("Delete Song List"), QMessageBox::No))
        return;
    // The list is deleted by the id behind the entry. On failure the drop-down and the chosen list
    // stay as they were.
    if (!DeleteSongList(m_lists->entryData(entry))) {
        Prompter::tell(QStringLiteral("Could not delete Song List! Error: ") + LastErrorText(),
                       Prompter::Icon::None, QStringLiteral("Melvane"));
        return;
    }
    // choose(0) selects "< None >" and clears any not-loaded mark. The rows stay, now weighed
    // against no stored list.
    choose(0);
}
