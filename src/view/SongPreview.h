#pragma once

class QWidget;
class SongListView;

// Shows the current song of a library list in the song view as a preview: no jump button, no
// next song, no zoom, and no mark changes. A song missing from the database is reported.
// Does nothing when the list has no current row. The jump dialog, opened with "L", offers setList.
void PreviewSong(const SongListView *library, const SongListView *setList,
                 QWidget *parent = nullptr);
