#include "SongPreview.h"

#include "Performance.h"
#include "Prompter.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmShowSong.h"

void PreviewSong(const SongListView *library, const SongListView *setList, QWidget *parent)
{
    const int row = library->currentRow();
    if (library->rowCount() == 0 || row < 1)
        return;
    Song song;
    const int found = FindSong(library->tag(row), song);
    // A missing song is reported; a failed lookup is passed over silently.
    if (found == 0)
        Prompter::current().message(QStringLiteral("Could not find selected song!"),
                                    QMessageBox::Ok, Prompter::Icon::Exclamation,
                                    QStringLiteral("Song Not Found"));
    if (found < 1)
        return;
    PerformanceValues &values = performanceValues();
    values.SongList = setList;
    values.CurrentSongIndex = 0;
    ViewSong(song.SongTitle, song.SongKey, library->subItem(row, SongListView::StyleSubItem),
             song.Words, song.Notes, {}, 0, 0, false, parent);
}
