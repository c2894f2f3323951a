// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongViewing.h"

#include "PerformanceValues.h"
#include "ProgramSettings.h"
#include "ProgramValues.h"
#include "Settings.h"
#include "ShownSong.h"
#include "frmShowSong.h"

void viewSongAlone(const QString &title, const QString &key, const QString &style,
                   const QString &words, const QString &notes, const SongDetailValues &details,
                   QWidget *parent)
{
    ShownSong shown;
    shown.SongTitle = title;
    shown.SongKey = key;
    shown.SongStyle = style;
    shown.SongWords = words;
    shown.SongNotes = notes;
    shown.Details = details;
    shown.EnableJump = true;
    // A song shown alone has no set list to jump into, and no run to keep values for.
    PerformanceValues values;
    ViewSong(shown, songViewLook(), values, parent);
}

SongViewLook songViewLook()
{
    const ProgramValues &colours = programValues();
    return {colours.ChordCol, colours.TextCol, colours.BackCol,
            readSetting(SettingKey::SongViewScreen),
            readSetting(SettingKey::CapoShowsSounding) == u"1"};
}
