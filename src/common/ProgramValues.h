#pragma once

#include <QString>

// Program-wide values, read from the settings at every start-up of the main window.
struct ProgramValues
{
    QString DatabasePath;
    int ChordCol = 255;
    int BackCol = 16777215;
    int TextCol = 0;
    QString UsedMarks;
    QString SelectedMarks;
};

ProgramValues &programValues();
