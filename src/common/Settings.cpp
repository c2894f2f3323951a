#include "Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The store, opened on its one section.
class SettingsSection : public QSettings
{
public:
    SettingsSection()
        : QSettings(QSettings::UserScope, QStringLiteral("Melvane"), QStringLiteral("Quavrel"))
    {
        beginGroup(QStringLiteral("Settings"));
    }
};

} // namespace

QString readSetting(const QString &key, const QString &defaultValue)
{
    return SettingsSection().value(key, defaultValue).toString();
}

bool writeSetting(const QString &key, const QString &value)
{
    SettingsSection store;
    store.setValue(key, value);
    store.sync();
    return store.status() == QSettings::NoError;
}

bool hasSetting(const QString &key)
{
    return SettingsSection().contains(key);
}

QString settingsFileName()
{
    return SettingsSection().fileName();
}
