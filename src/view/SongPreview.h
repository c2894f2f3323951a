// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShownSong.h"
#include "SongListModel.h"

#include <QList>
#include <optional>

class QWidget;
class SongListView;

// The stored song to show, or no value: a song missing from the database is reported ("Could
// not find selected song!"), and so is a read that failed, with its cause.
std::optional<Song> findSongToShow(int songId);

// Shows the current song of a library list in the song view as a preview: no jump button, no
// next song, no zoom, and no mark changes. A song missing from the database is reported.
// Does nothing when the list has no current row. The jump dialog, opened with "L", offers setList;
// a jump chosen there ends the preview and goes no further. It looks as look says, as a
// performance does.
void PreviewSong(const SongListView *library, QList<SongRow> setList, const SongViewLook &look,
                 QWidget *parent = nullptr);
