// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

// The program's per-user settings store, all of it, for tests to look into or empty; the one
// place the tests name it.
//
//     SettingsStore().clear();
class SettingsStore : public QSettings
{
public:
    SettingsStore()
        : QSettings(QSettings::UserScope, QStringLiteral("Melvane"), QStringLiteral("Quavrel"))
    {}
};
