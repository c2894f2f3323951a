// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongPreview.h"

#include "PerformanceValues.h"
#include "Prompter.h"
#include "ShownSong.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmShowSong.h"

std::optional<Song> findSongToShow(int songId)
{
    Song song;
    // FindSong returns 0 for a song that is not there, below 0 for a read that failed, and above 0
    // when it has found the song.
    const int found = FindSong(songId, song);
    if (found == 0)
        Prompter::tell(QStringLiteral("Could not find selected song!"), Prompter::Icon::Exclamation,
                       QStringLiteral("Song Not Found"));
    // A read that failed (the file locked elsewhere, the server gone) is no missing song.
    if (found < 0)
        Prompter::tell(QStringLiteral("Could not read the selected song! Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Song Not Read"));
    // Both failures have been reported by this point, so the caller only checks for a value.
    if (found < 1)
        return std::nullopt;
    return song;
}

void PreviewSong(const SongListView *library, QList<SongRow> setList, const SongViewLook &look,
                 QWidget *parent)
{
    const int row = library->currentRow();
    // currentRow is 1-based, so a row below 1 means that nothing is selected.
    if (library->rowCount() == 0 || row < 1)
        return;
    const std::optional<Song> song = findSongToShow(library->tag(row));
    if (!song)
        return;
    // The values are fresh for each preview, and what the view leaves in ViewResult and JumpTarget
    // is not read afterwards.
    PerformanceValues values;
    values.SongList = std::move(setList);
    // The style shown is the text of the list's style column for that row.
    ViewSong(shownSong(*song, library->subItem(row, SongListView::StyleSubItem)), look, values,
             parent);
}
