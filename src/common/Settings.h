#pragma once

#include <QString>

// The per-user settings store: application "Quavrel", section "Settings".

// The folder of the last export, where the export's folder picker opens.
inline const QString ExportFolderSetting = QStringLiteral("ExportFolder");

QString readSetting(const QString &key, const QString &defaultValue = {});
// False when the store could not be written (its file or folder refused the change).
bool writeSetting(const QString &key, const QString &value);
bool hasSetting(const QString &key);
// The file that holds the store, for messages.
QString settingsFileName();
