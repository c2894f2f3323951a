#include "Performance.h"

#include "ComboBox.h"
#include "Marks.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmShowSong.h"

#include <QCheckBox>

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

void PerformSetList(const PerformanceControls &controls)
{
    PerformanceValues &values = performanceValues();
    SongListView *list = controls.lvwSongList;
    values.JumpTarget = -1;
    values.SongList = list;
    if (list->rowCount() == 0)
        return;

    int i = 1;
    if (controls.chkStartFrom->isChecked() && list->currentRow() >= 1)
        i = list->currentRow();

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
            ViewSong(song.SongTitle, song.SongKey, list->subItem(i, 2), song.Words, song.Notes,
                     nextTitle, nextId, fontZoomFromText(controls.cboFontZoom->currentText()), true,
                     controls.parent);
            if (values.ViewResult == 0)
                break;
            if (controls.chkAutoUsed->isChecked() && values.ViewResult == 1)
                MarkUsed(id);
        }
        // The end counts as reached only when the last song was left without a jump back.
        if (i == list->rowCount() && values.JumpTarget == -1)
            reachedEnd = true;
        ++i;
    }

    if (controls.chkAutoUsed->isChecked() && reachedEnd)
        list->clearRows();
    if (controls.chkAutoUsed->isChecked())
        ShowMarks(controls.lvwSongs);
}
