// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ComboBox.h"
#include "SongListView.h"

#include <QStringList>

// What a list shows, in its order, for comparing in one line.

inline QStringList entriesOf(const ComboBox &combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.append(combo.itemText(i));
    return entries;
}

inline QList<int> tagsOf(const SongListView &view)
{
    QList<int> tags;
    for (int row = 1; row <= view.rowCount(); ++row)
        tags.append(view.tag(row));
    return tags;
}
