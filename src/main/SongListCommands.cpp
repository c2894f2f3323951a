#include "SongListCommands.h"

#include "ComboBox.h"
#include "ListFills.h"
#include "ListNames.h"
#include "Prompter.h"
#include "SongDatabase.h"
#include "SongListView.h"

namespace {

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
    const int entry = m_lists->currentIndex();
    if (entry >= 1 && !FillSongListItems(m_setList, m_lists->entryData(entry)))
        Prompter::tell(QStringLiteral("The songs of the Song List could not be read! Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Database Error"));
}

void SongListCommands::save()
{
    const int entry = m_lists->currentIndex();
    if (entry >= 1) {
        const QString name = m_lists->itemText(entry);
        const int songListId = m_lists->entryData(entry);
        const QString question =
            m_setList->rowCount() == 0 && CountSongListItems(songListId) != 0
                ? QStringLiteral("The set list is empty. Saving it removes every song from the "
                                 "Song List: ") +
                      name + QStringLiteral(" - Are you sure?")
                : QStringLiteral("Save songs to Song List: ") + name +
                      QStringLiteral(" - Are you sure?");
        if (Prompter::ask(question, QStringLiteral("Save Song List"), QMessageBox::No))
            reportSave(SaveSongListItems(m_setList, songListId));
        return;
    }
    // Nothing stored is at risk here: Yes stays the default.
    if (Prompter::current().message(
            QStringLiteral("There is no song list selected! Do you wish to create a new song "
                           "list name to save the songs to?"),
            QMessageBox::Yes | QMessageBox::No, Prompter::Icon::Question,
            QStringLiteral("Save Song List")) != QMessageBox::Yes)
        return;
    const QString name = normaliseSongListName(Prompter::current().input(
        QStringLiteral("Song List Description"), QStringLiteral("Add Song List")));
    if (name.isEmpty())
        return;
    if (const int songListId = addAndChoose(name))
        reportSave(SaveSongListItems(m_setList, songListId));
}

void SongListCommands::choose(int songListId)
{
    const QSignalBlocker blocker(m_lists);
    FillSongListCombo(m_lists, songListId, {});
}

int SongListCommands::addAndChoose(const QString &name)
{
    const int songListId = AddSongList(name);
    if (songListId == 0) {
        Prompter::tell(QStringLiteral("Could not add Song List! Error: ") + LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Error Adding Song List"));
        return 0;
    }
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
    if (m_lists->count() == 0 || entry < 1)
        return;
    const QString name = normaliseSongListName(
        Prompter::current().input(QStringLiteral("Song List Description"),
                                  QStringLiteral("Edit Song List"), m_lists->itemText(entry)));
    if (name.isEmpty())
        return;
    const int songListId = m_lists->entryData(entry);
    if (!UpdateSongList(songListId, name)) {
        Prompter::tell(QStringLiteral("Could not edit Song List! Error: ") + LastErrorText(),
                       Prompter::Icon::None, QStringLiteral("Melvane"));
        return;
    }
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
    if (!DeleteSongList(m_lists->entryData(entry))) {
        Prompter::tell(QStringLiteral("Could not delete Song List! Error: ") + LastErrorText(),
                       Prompter::Icon::None, QStringLiteral("Melvane"));
        return;
    }
    FillSongListCombo(m_lists, 0, {});
}
