// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"

#include <QStringList>

// What rows hold, in their order, for comparing in one line.

inline QStringList titlesOf(const QList<SongRow> &rows)
{
    QStringList titles;
    for (const SongRow &row : rows)
        titles.append(row.text);
    return titles;
}

inline QList<int> tagsOf(const QList<SongRow> &rows)
{
    QList<int> tags;
    for (const SongRow &row : rows)
        tags.append(row.tag);
    return tags;
}

inline QStringList textsOf(const QList<Entry> &entries)
{
    QStringList texts;
    for (const Entry &entry : entries)
        texts.append(entry.text);
    return texts;
}
