// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The control of that objectName (the design's name) under parent, or null.
template <typename T> T *child(const QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}
