// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourSettings.h"

#include "ProgramSettings.h"
#include "Settings.h"

bool writeColourSettings(int chordCol, int backCol, int textCol)
{
    bool written = writeSetting(SettingKey::ChordCol, QString::number(chordCol));
    written &= writeSetting(SettingKey::BackCol, QString::number(backCol));
    written &= writeSetting(SettingKey::TextCol, QString::number(textCol));
    // The chord colour also goes to rememberChordColour after the three keys, and the bitwise and
    // makes its failure turn the result false too.
    written &= rememberChordColour(chordCol);
    return written;
}
