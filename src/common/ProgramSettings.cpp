#include "ProgramSettings.h"

#include "Settings.h"

namespace {

bool readNumber(const QString &key, int defaultValue, int &value)
{
    bool ok = false;
    value = readSetting(key, QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok;
}

} // namespace

ProgramSettingsRead readProgramSettings(const QString &defaultDatabase, int zoomEntries)
{
    ProgramSettingsRead read;
    ProgramSettings &v = read.values;
    v.Database = readSetting(SettingKey::Database, defaultDatabase);
    int autoUsed = 1;
    const ProgramSettings defaults;
    if (!readNumber(SettingKey::ChordCol, defaults.ChordCol, v.ChordCol))
        read.failedKey = SettingKey::ChordCol;
    else if (!readNumber(SettingKey::BackCol, defaults.BackCol, v.BackCol))
        read.failedKey = SettingKey::BackCol;
    else if (!readNumber(SettingKey::TextCol, defaults.TextCol, v.TextCol))
        read.failedKey = SettingKey::TextCol;
    else if (!readNumber(SettingKey::Zoom, 0, v.Zoom) || v.Zoom < -1 || v.Zoom >= zoomEntries)
        read.failedKey = SettingKey::Zoom;
    else if (!readNumber(SettingKey::AutoUsed, 1, autoUsed) || (autoUsed != 0 && autoUsed != 1))
        read.failedKey = SettingKey::AutoUsed;
    v.AutoUsed = autoUsed == 1;
    v.Used = readSetting(SettingKey::Used);
    v.Selected = readSetting(SettingKey::Selected);
    return read;
}

bool writeShutdownSettings(const ProgramSettings &values)
{
    // Every key is tried, so one that fails does not keep the others from being stored.
    bool written = writeSetting(SettingKey::Zoom, QString::number(values.Zoom));
    written &= writeSetting(SettingKey::Used, values.Used);
    written &= writeSetting(SettingKey::Selected, values.Selected);
    written &= writeSetting(SettingKey::AutoUsed,
                            values.AutoUsed ? QStringLiteral("1") : QStringLiteral("0"));
    return written;
}
