// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The per-user settings store: application "Quavrel", section "Settings".

// The folder of the last export, where the export's folder picker opens.
inline const QString ExportFolderSetting = QStringLiteral("ExportFolder");

// A value written by hand with commas and without quotes is read as the text it was written as.
QString readSetting(const QString &key, const QString &defaultValue = {});
// False when the store could not be written (its file or folder refused the change).
bool writeSetting(const QString &key, const QString &value);
// writeSetting, for the values the user does not store on purpose (the marks, the library in use,
// the zoom): a store that cannot be written is reported once, until a write succeeds again.
bool storeSetting(const QString &key, const QString &value);
bool hasSetting(const QString &key);
// Takes the key out of the store; false when the store could not be written.
bool removeSetting(const QString &key);
// True when the key holds a value that cannot be read as text (the store's notation for another
// kind of value, written by hand); readSetting then gives "".
bool isUnreadableSetting(const QString &key);
// The file that holds the store, for messages.
QString settingsFileName();
