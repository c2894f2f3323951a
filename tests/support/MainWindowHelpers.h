// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListContents.h"
#include "SettingsStore.h"

#include <QAction>
#include <QTest>

// Small helpers shared by the tests of the windows.

// Every key of the settings store, as the program keeps it.
inline QStringList storedKeys()
{
    return SettingsStore().allKeys();
}

// Triggers a menu entry or toolbar button by name; it must be enabled.
#define TRIGGER(window, name)                                                                      \
    do {                                                                                           \
        QAction *action_ = (window)->findChild<QAction *>(QStringLiteral(name));                   \
        QVERIFY2(action_, name);                                                                   \
        QVERIFY2(action_->isEnabled(), name);                                                      \
        action_->trigger();                                                                        \
    } while (false)
