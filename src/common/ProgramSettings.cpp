// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramSettings.h"

#include "ChordColour.h"
#include "Settings.h"

#include <limits>

namespace {

// Reads a number that must lie in min .. max; anything else leaves value at its default and is
// listed in read.
void readNumber(ProgramSettingsRead &read, const QString &key, int &value, int min, int max)
{
    // The default is the value's current text. A missing key therefore reads as the default,
    // passes the check, and is not listed in resets.
    const QString stored = readSetting(key, QString::number(value));
    bool ok = false;
    // The text is trimmed first, so " 12 " reads as 12.
    const int number = stored.trimmed().toInt(&ok);
    // Text that is not a number, or a number outside min .. max, keeps the default. The key, the
    // stored text and that default are then appended to resets.
    if (ok && number >= min && number <= max)
        value = number;
    else
        read.resets.append({key, stored, QString::number(value)});
}

} // namespace

ProgramSettingsRead readProgramSettings(const QString &defaultDatabase, int zoomEntries)
{
    ProgramSettingsRead read;
    ProgramSettings &v = read.values;
    // The library path is taken as stored, with no check.
    v.Database = readSetting(SettingKey::Database, defaultDatabase);
    constexpr int IntMin = std::numeric_limits<int>::min();
    constexpr int IntMax = std::numeric_limits<int>::max();
    // Colours accept any int, so only text that is not a number resets them.
    readNumber(read, SettingKey::ChordCol, v.ChordCol, IntMin, IntMax);
    readNumber(read, SettingKey::BackCol, v.BackCol, IntMin, IntMax);
    readNumber(read, SettingKey::TextCol, v.TextCol, IntMin, IntMax);
    // A new installation shows songs at Fit to Screen, the last entry, readable from a distance.
    v.Zoom = zoomEntries - 1;
    // The default is set before reading, so zoomEntries 8 gives a default of 7 and an accepted
    // range of -1 .. 7.
    readNumber(read, SettingKey::Zoom, v.Zoom, -1, zoomEntries - 1);
    int autoUsed = 1;
    // The value is read through an int that starts at 1, so with no key stored, automatic marking
    // is on.
    readNumber(read, SettingKey::AutoUsed, autoUsed, 0, 1);
    v.AutoUsed = autoUsed == 1;
    // The marks texts are read raw; only their users parse the ids.
    v.Used = readSetting(SettingKey::Used);
    v.Selected = readSetting(SettingKey::Selected);
    return read;
}

bool rememberChordColour(int chordCol)
{
    QList<int> colours;
    const QStringList stored =
        readSetting(SettingKey::FormerChordColours).split(u',', Qt::SkipEmptyParts);
    for (const QString &colour : stored) {
        bool ok = false;
        const int value = colour.trimmed().toInt(&ok);
        if (ok)
            colours.append(value);
    }
    bool written = true;
    // Black is the stored words' colour: it never marks chords.
    if (chordCol != StoredWordsColour && !isChordColour(chordCol) && !colours.contains(chordCol)) {
        colours.append(chordCol);
        QStringList texts;
        for (int colour : colours)
            texts.append(QString::number(colour));
        written = writeSetting(SettingKey::FormerChordColours, texts.join(u','));
    }
    // Runs whether or not anything was written, so the chord rule receives the readable stored
    // colours plus any new one.
    setFormerChordColours(colours);
    return written;
}

bool writeShutdownSettings(const ProgramSettings &values)
{
    // Every key is tried, so one that fails does not keep the others from being stored.
    bool written = storeSetting(SettingKey::Zoom, QString::number(values.Zoom));
    written &= storeMarks(SettingKey::Used, values.Used);
    written &= storeMarks(SettingKey::Selected, values.Selected);
    written &= storeSetting(SettingKey::AutoUsed,
                            values.AutoUsed ? QStringLiteral("1") : QStringLiteral("0"));
    return written;
}

bool storeMarks(const QString &key, const QString &marks)
{
    // Skipping counts as success, so callers see no failure. Any non-empty text is always passed
    // to storeSetting.
    if (marks.isEmpty() && isUnreadableSetting(key))
        return true;
    return storeSetting(key, marks);
}

ServerAddress readServerSettings()
{
    ServerAddress address;
    address.host = readSetting(SettingKey::ServerHost, QStringLiteral("localhost"));
    bool ok = false;
    // The port has no default text: a missing, non-numeric or out-of-range value such as "70000"
    // leaves address.port as ServerAddress starts it.
    const int port = readSetting(SettingKey::ServerPort).trimmed().toInt(&ok);
    if (ok && port > 0 && port <= 65535)
        address.port = port;
    address.database = readSetting(SettingKey::ServerDatabase);
    address.user = readSetting(SettingKey::ServerUser);
    return address;
}

bool storeServerSettings(const ServerAddress &address)
{
    bool written = storeSetting(SettingKey::ServerHost, address.host);
    // The port is written as a decimal number, even when it was never read from the store.
    written &= storeSetting(SettingKey::ServerPort, QString::number(address.port));
    written &= storeSetting(SettingKey::ServerDatabase, address.database);
    written &= storeSetting(SettingKey::ServerUser, address.user);
    return written;
}
