#pragma once

#include <QString>

// The keys of the settings store and the values the main window reads at every start-up and
// writes at shutdown.
namespace SettingKey {
inline const QString Database = QStringLiteral("Database");
inline const QString ChordCol = QStringLiteral("ChordCol");
inline const QString BackCol = QStringLiteral("BackCol");
inline const QString TextCol = QStringLiteral("TextCol");
inline const QString Zoom = QStringLiteral("Zoom");
inline const QString Used = QStringLiteral("Used");
inline const QString Selected = QStringLiteral("Selected");
inline const QString AutoUsed = QStringLiteral("AutoUsed");
// The printer chosen in printer setup, and the name of its paper size.
inline const QString Printer = QStringLiteral("Printer");
inline const QString PrinterPaper = QStringLiteral("PrinterPaper");
// "1" (default) or "0": a pedal press at the bottom of a song moves on to the next song.
inline const QString PedalToNext = QStringLiteral("PedalToNext");
// "1" or "0" (default): with a capo the song view shows each chord as played and as it sounds.
inline const QString CapoShowsSounding = QStringLiteral("CapoShowsSounding");
// The name of the screen the song view opens on, full screen; empty (default): the main window's.
inline const QString SongViewScreen = QStringLiteral("SongViewScreen");
} // namespace SettingKey

struct ProgramSettings
{
    QString Database;
    int ChordCol = 0x0000FF; // red
    int BackCol = 0xFFFFFF;  // white
    int TextCol = 0x000000;  // black
    int Zoom = 0;            // position in the zoom drop-down; -1 none
    QString Used;
    QString Selected;
    bool AutoUsed = true;
};

struct ProgramSettingsRead
{
    ProgramSettings values;
    // The first key whose stored text is not a number, or not one in range; empty when all read.
    QString failedKey;
};

// Reads every key; defaultDatabase is the library used when none is stored. Zoom must lie in
// -1 .. zoomEntries - 1 and AutoUsed be 0 or 1.
ProgramSettingsRead readProgramSettings(const QString &defaultDatabase, int zoomEntries);

// Writes what shutdown stores: zoom, marks and the automatic-marking switch. False when the store
// could not be written.
bool writeShutdownSettings(const ProgramSettings &values);
