#include "SongPreview.h"

#include "PerformanceValues.h"
#include "Prompter.h"
#include "ShownSong.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmShowSong.h"

void PreviewSong(const SongListView *library, QList<SongRow> setList, int backColour,
                 QWidget *parent)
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
    PerformanceValues values;
    values.SongList = std::move(setList);
    ShownSong shown;
    shown.SongTitle = song.SongTitle;
    shown.SongKey = song.SongKey;
    shown.SongStyle = library->subItem(row, SongListView::StyleSubItem);
    shown.SongWords = song.Words;
    shown.SongNotes = song.Notes;
    ViewSong(shown, backColour, values, parent);
}
