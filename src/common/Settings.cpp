// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "Prompter.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

// A store that cannot be written is said once, not at every mark.
bool failureReported = false;

// The store, opened on its one section.
class SettingsSection : public QSettings
{
public:
    // Each function below builds one of these for its single call, so no store is kept between
    // calls, and every key lives under the "Settings" group.
    SettingsSection()
        : QSettings(QSettings::UserScope, QStringLiteral("Melvane"), QStringLiteral("Quavrel"))
    {
        beginGroup(QStringLiteral("Settings"));
    }
};

} // namespace

QString readSetting(const QString &key, const QString &defaultValue)
{
    const QVariant value = SettingsSection().value(key, defaultValue);
    // A value written by hand with unquoted commas, such as a,b,c, is read by the store as a list
    // of texts; joining with commas gives back "a,b,c".
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool writeSetting(const QString &key, const QString &value)
{
    SettingsSection store;
    store.setValue(key, value);
    // The write is flushed before the status is read, so a file or folder that refuses it shows
    // here.
    store.sync();
    return store.status() == QSettings::NoError;
}

bool storeSetting(const QString &key, const QString &value)
{
    if (writeSetting(key, value)) {
        // A success clears the flag, so the next failure is reported again.
        failureReported = false;
        return true;
    }
    // Only the first failure after a success shows the message; the later ones only return false.
    if (!failureReported) {
        failureReported = true;
        Prompter::tell(QStringLiteral("The settings could not be stored: the used and selected "
                                      "marks, the library in use, the zoom and the automatic "
                                      "marking will be as they were at the next start.\n\n"
                                      "Settings file: ") +
                           settingsFileName(),
                       Prompter::Icon::Exclamation, QStringLiteral("Settings Error"));
    }
    return false;
}

bool isUnreadableSetting(const QString &key)
{
    const QVariant value = SettingsSection().value(key);
    switch (value.typeId()) {
    // No value could be read: the key is unreadable if it is present, and merely absent otherwise.
    case QMetaType::UnknownType:
        return hasSetting(key);
    case QMetaType::QString:
    // These types can be read as text (a list is joined by readSetting); every other type is
    // unreadable.
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
        return false;
    default:
        return true;
    }
}

bool hasSetting(const QString &key)
{
    return SettingsSection().contains(key);
}

bool removeSetting(const QString &key)
{
    SettingsSection store;
    store.remove(key);
    store.sync();
    return store.status() == QSettings::NoError;
}

QString settingsFileName()
{
    return SettingsSection().fileName();
}
