// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The picture of a toolbar button by its key: the desktop theme's icon when the theme has one,
// else a drawn one.
QIcon toolbarIcon(const QString &key);

// The drawn picture alone; null for an unknown key.
QIcon drawnToolbarIcon(const QString &key);
