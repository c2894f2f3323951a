// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"

#include <QString>

// How the song view looks on this machine, as the windows read it from the settings: the display
// colours (0x00BBGGRR) the words are shown in against the background, the screen chosen for the
// view ("" for the main window's), and, with a capo, each chord followed by the sounding chord,
// "G (A)".
struct SongViewLook
{
    int ChordCol = 0x0000FF; // red
    int TextCol = 0x000000;  // black
    int BackCol = 0xFFFFFF;  // white
    QString Screen;
    bool ShowSoundingChords = false;
};

// One song as the song view shows it.
struct ShownSong
{
    QString SongTitle;
    // The key the song is shown in, as lists show it, e.g. "G Major".
    QString SongKey;
    // The key the words are stored in, when they are shown in another (SongKey): the chords then
    // show as the editor's transposition would store them. "" shows the words as stored.
    QString StoredKey;
    QString SongStyle;
    // The stored words: one or two RTF documents joined by the pane separator.
    QString SongWords;
    QString SongNotes;
    // Tempo, time and copyright show small on the title line, where set.
    SongDetailValues Details;
    // Title of the next song of the list; shown only when NextSongID is not 0.
    QString NextSong;
    // 0: no next song; above 0 the used countdown shows on the Next button.
    int NextSongID = 0;
    // Points added to every character of the words; below 0 counts as 0.
    int FontZoom = 0;
    // The largest zoom at which the whole song shows without scrolling, in place of FontZoom.
    bool FitToScreen = false;
    // Whether the jump button shows; the jump key works either way.
    bool EnableJump = false;
    // Whether a pedal press at the bottom of the words moves on to the next song.
    bool PedalToNext = true;
    // Frets the capo sits on, 0 to 11: the chords show as played; the title line names it.
    int Capo = 0;
    // The song whose autoscroll duration "+" and "-" change; 0 changes it for this view only.
    int SongID = 0;
    // Autoscroll takes this long from the top of the words to the bottom.
    int DurationSeconds = DefaultSongDuration;
};

// A stored song as the song view shows it, with its details and its stage values (capo, autoscroll
// duration); style is its style's name as the lists show it. The performance and the preview
// build on it with what is theirs (a set-list row's key and capo, the next song, the zoom).
ShownSong shownSong(const Song &song, const QString &style);
