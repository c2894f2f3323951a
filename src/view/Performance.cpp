// SPDX-License-Identifier: GPL-3.0-or-later
#include "Performance.h"

#include "Marks.h"
#include "PerformanceValues.h"
#include "ShownSong.h"
#include "SongDatabase.h"
#include "frmShowSong.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QString FitToScreen = QStringLiteral("Fit to Screen");

} // namespace

QStringList displayZoomEntries()
{
    QStringList entries;
    // The order of this list is the entries' stored order, and fontZoomFromText reads the number
    // back out of each entry's text.
    for (const int points : {0, 1, 2, 3, 4, 5, 8, 12, 16, 24})
        entries.append(QStringLiteral("+ %1 pt").arg(points));
    entries.append(FitToScreen);
    return entries;
}

int fontZoomFromText(const QString &text)
{
    // Anchored at both ends, so "+ 12 pt" gives 12 while "Fit to Screen" or "+12pt" gives 0.
    static const QRegularExpression entry(QStringLiteral("^\\+ (\\d+) pt$"));
    const QRegularExpressionMatch match = entry.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool isFitToScreen(const QString &text)
{
    return text == FitToScreen;
}

bool shownSongAt(const QList<SongRow> &list, int row, const PerformanceOptions &options,
                 ShownSong &shown)
{
    const int n = int(list.size());
    if (row < 1 || row > n)
        return false;
    const SongRow &item = list.at(row - 1);
    Song song;
    // FindSong returning 0 (not found) and below 0 (read failed) both leave the row unshown.
    if (FindSong(item.tag, song) <= 0)
        return false;
    shown = shownSong(song, item.sub2);
    // Only a row before the last has a next song; an empty sung key shows the bare title,
    // otherwise "Title (in key)".
    if (row < n) {
        const SongRow &next = list.at(row);
        const QString nextKey = sungKeyName(next);
        shown.NextSong = nextKey.isEmpty()
                             ? next.text
                             : next.text + QStringLiteral(" (in ") + nextKey + QLatin1Char(')');
        shown.NextSongID = next.tag;
    }
    // In the row's key: the stored words stay as they are.
    if (!item.sung.key.isEmpty()) {
        shown.SongKey = item.sung.key;
        shown.StoredKey = song.SongKey;
    }
    // A capo below 0 in the row keeps the song's stored capo, while 0 sets the capo to none.
    if (item.sung.capo >= 0)
        shown.Capo = item.sung.capo;
    shown.FontZoom = options.fontZoom;
    shown.FitToScreen = options.fitToScreen;
    shown.PedalToNext = options.pedalToNext;
    shown.EnableJump = true;
    return true;
}

bool PerformSetList(QList<SongRow> setList, const PerformanceOptions &options, QWidget *parent)
{
    PerformanceValues values;
    values.SongList = std::move(setList);
    const QList<SongRow> &list = values.SongList;
    const int n = int(list.size());
    if (n == 0)
        return false;

    // A start row below 1 begins at the first row; one beyond the list shows nothing and returns
    // false.
    int i = std::max(options.startRow, 1);
    bool reachedEnd = false;
    // A jump takes effect at the start of the next pass, also one chosen on the last song.
    while (i <= n || values.JumpTarget > -1) {
        // The target is cleared on use, so each jump is followed once.
        if (values.JumpTarget > -1) {
            i = values.JumpTarget;
            values.JumpTarget = -1;
        }
        // A jump target outside the list ends the run.
        if (i < 1 || i > n)
            break;
        values.CurrentSongIndex = i;
        const SongRow &row = list.at(i - 1);
        ShownSong shown;
        // A row whose song cannot be read is skipped, and the loop moves on to the next row.
        if (shownSongAt(list, i, options, shown)) {
            ViewSong(shown, options.look, values, parent);
            // Closing the view ends the run at once, before the end check, so closing on the last
            // song returns false.
            if (values.ViewResult == 0)
                break;
            // ViewResult 1 means the used countdown had reached zero when the view was left.
            if (options.autoUsed && values.ViewResult == 1)
                MarkUsed(row.tag, UsageMarking::Performance, shown.SongKey);
        }
        // The end counts as reached only when the last song was left without a jump back.
        if (i == n && values.JumpTarget == -1)
            reachedEnd = true;
        // After a jump this increment is overwritten at the start of the next pass.
        ++i;
    }
    return reachedEnd;
}
