// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShownSong.h"

class QString;
class QWidget;
struct SongDetailValues;

// The song view's look as the settings hold it (colours, screen, capo display).
SongViewLook songViewLook();

// Shows one song alone in the song view, modally: no next song, no zoom, the jump button on.
// The song editor's preview and the library window's "view" both come through here.
void viewSongAlone(const QString &title, const QString &key, const QString &style,
                   const QString &words, const QString &notes, const SongDetailValues &details,
                   QWidget *parent);
