// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Program-wide values, read from the settings at every start-up of the main window.
struct ProgramValues
{
    QString DatabasePath;
    int ChordCol = 0x0000FF; // red
    int BackCol = 0xFFFFFF;  // white
    int TextCol = 0x000000;  // black
    QString UsedMarks;
    QString SelectedMarks;
};

ProgramValues &programValues();
