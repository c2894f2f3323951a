// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongPanes.h"

SongPanes splitSongWords(const QString &words)
{
    const qsizetype first = words.indexOf(PaneSeparator);
    if (first < 0)
        return {words, {}};
    // Only text up to a second separator forms the right pane: for "a¬b¬c", first is 1 and second
    // is 3, so the result is "a" and "b".
    const qsizetype second = words.indexOf(PaneSeparator, first + 1);
    const qsizetype end = second < 0 ? words.size() : second;
    return {words.left(first), words.mid(first + 1, end - first - 1)};
}

QString joinSongWords(const QString &left, const QString &right)
{
    // An empty right pane adds no separator, so splitting the result gives back an empty right.
    return right.isEmpty() ? left : left + PaneSeparator + right;
}
