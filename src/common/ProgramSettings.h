// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServerAddress.h"

#include <QList>
#include <QString>

// The keys of the settings store and the values the main window reads at every start-up and
// writes at shutdown.
namespace SettingKey {
inline const QString Database = QStringLiteral("Database");
inline const QString ChordCol = QStringLiteral("ChordCol");
inline const QString BackCol = QStringLiteral("BackCol");
inline const QString TextCol = QStringLiteral("TextCol");
// Every chord colour set before, comma-separated: songs written under them keep their chords.
inline const QString FormerChordColours = QStringLiteral("FormerChordColours");
inline const QString Zoom = QStringLiteral("Zoom");
inline const QString Used = QStringLiteral("Used");
inline const QString Selected = QStringLiteral("Selected");
inline const QString AutoUsed = QStringLiteral("AutoUsed");
// The printer chosen in printer setup, and the name of its paper size.
inline const QString Printer = QStringLiteral("Printer");
inline const QString PrinterPaper = QStringLiteral("PrinterPaper");
// The print window's choices at its last printout: the number of the option chosen, and "1" or
// "0" for each tick.
inline const QString PrintItems = QStringLiteral("PrintItems");
inline const QString PrintChords = QStringLiteral("PrintChords");
inline const QString PrintDetails = QStringLiteral("PrintDetails");
// "1" (default) or "0": a pedal press at the bottom of a song moves on to the next song.
inline const QString PedalToNext = QStringLiteral("PedalToNext");
// "1" or "0" (default): with a capo the song view shows each chord as played and as it sounds.
inline const QString CapoShowsSounding = QStringLiteral("CapoShowsSounding");
// The name of the screen the song view opens on, full screen; empty (default): the main window's.
inline const QString SongViewScreen = QStringLiteral("SongViewScreen");
// "1" or "0" (default): the library lists show each song's songbook number.
inline const QString ShowSongbookNumbers = QStringLiteral("ShowSongbookNumbers");
// The server library last chosen in its dialog, which opens with them.
inline const QString ServerHost = QStringLiteral("ServerHost");
inline const QString ServerPort = QStringLiteral("ServerPort");
inline const QString ServerDatabase = QStringLiteral("ServerDatabase");
inline const QString ServerUser = QStringLiteral("ServerUser");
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

// A stored value the program cannot use, and the default that takes its place.
struct SettingReset
{
    QString key;
    QString stored;
    QString defaultValue;
};

struct ProgramSettingsRead
{
    ProgramSettings values;
    // The keys whose stored text is not a number, or not one in range, in the order of the table
    // of keys; values holds their defaults.
    QList<SettingReset> resets;
};

// Reads every key; defaultDatabase is the library used when none is stored. Zoom must lie in
// -1 .. zoomEntries - 1 (none stored: the last entry, Fit to Screen) and AutoUsed be 0 or 1.
ProgramSettingsRead readProgramSettings(const QString &defaultDatabase, int zoomEntries);

// Adds chordCol to the chord colours set on this machine (FormerChordColours), which the chord
// rule then recognises in stored songs; false when the store could not be written (not told).
bool rememberChordColour(int chordCol);

// Writes what shutdown stores: zoom, marks and the automatic-marking switch. False when the store
// could not be written (reported as storeSetting does).
bool writeShutdownSettings(const ProgramSettings &values);
// Stores a marks text under its key (Used or Selected) as storeSetting does; an empty text is not
// written over a stored value that could not be read, so that marks the program could not
// understand stay in the store for the user to mend.
bool storeMarks(const QString &key, const QString &marks);

// "1" or "0" (default): the library lists show each song's songbook number.
inline const QString ShowSongbookNumbers = QStringLiteral("ShowSongbookNumbers");
// The server library last chosen in its dialog: host "localhost", the default port and no
// database or user when none is stored; a stored port out of range gives the default.
ServerAddress readServerSettings();
// Stores all four parts as storeSetting does; false when the store could not be written.
bool storeServerSettings(const ServerAddress &address);
