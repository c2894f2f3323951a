// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownSong.h"

ShownSong shownSong(const Song &song, const QString &style)
{
    ShownSong shown;
    shown.SongTitle = song.SongTitle;
    shown.SongKey = song.SongKey;
    shown.SongStyle = style;
    shown.SongWords = song.Words;
    shown.SongNotes = song.Notes;
    // Details that cannot be read leave the line out; the song still shows.
    shown.Details = songDetails(song.SongID).value_or(SongDetailValues());
    const SongStageValues stage = songStage(song.SongID);
    shown.Capo = stage.Capo;
    shown.SongID = song.SongID;
    shown.DurationSeconds = stage.DurationSeconds;
    return shown;
}
