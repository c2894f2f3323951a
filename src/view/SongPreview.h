#pragma once

class QWidget;
class SongListView;

// Shows the current song of a library list in the song view as a preview: no jump button, no
// next song, no zoom, and no mark changes. A song missing from the database is reported.
// Does nothing when the list has no current row.
void PreviewSong(const SongListView *library, QWidget *parent = nullptr);
