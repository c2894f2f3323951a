#include "Performance.h"

#include "Marks.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmShowSong.h"

#include <algorithm>

PerformanceValues &performanceValues()
{
    static PerformanceValues values;
    return values;
}

int fontZoomFromText(const QString &text)
{
    bool ok = false;
    const int zoom = text.mid(2, 1).toInt(&ok);
    return ok ? zoom : 0;
}

bool PerformSetList(SongListView *list, const PerformanceOptions &options, QWidget *parent)
{
    PerformanceValues &values = performanceValues();
    values.JumpTarget = -1;
    values.SongList = list;
    if (list->rowCount() == 0)
        return false;

    int i = std::max(options.startRow, 1);

    const int n = list->rowCount();
    bool reachedEnd = false;
    // A jump takes effect at the start of the next pass, also one chosen on the last song.
    while (i <= n || values.JumpTarget > -1) {
        if (values.JumpTarget > -1) {
            i = values.JumpTarget;
            values.JumpTarget = -1;
        }
        if (i < 1 || i > list->rowCount())
            break;
        values.CurrentSongIndex = i;
        const int rows = list->rowCount();
        QString nextTitle;
        int nextId = 0;
        if (i < rows) {
            nextTitle = list->text(i + 1);
            nextId = list->tag(i + 1);
        }

        const int id = list->tag(i);
        Song song;
        if (FindSong(id, song) > 0) {
            ViewSong(song.SongTitle, song.SongKey, list->subItem(i, SongListView::StyleSubItem),
                     song.Words, song.Notes, nextTitle, nextId, options.fontZoom, true, parent);
            if (values.ViewResult == 0)
                break;
            if (options.autoUsed && values.ViewResult == 1)
                MarkUsed(id);
        }
        // The end counts as reached only when the last song was left without a jump back.
        if (i == list->rowCount() && values.JumpTarget == -1)
            reachedEnd = true;
        ++i;
    }
    return reachedEnd;
}
