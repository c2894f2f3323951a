// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDetails.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The usage history: one row of SongUsage each time a song is marked used, kept when the marks
// are reset and when the song leaves the library. Times are UTC, stored as
// "yyyy-MM-dd HH:mm:ss" so that text order is time order.

// How a song came to be marked used.
enum class UsageMarking
{
    ByHand,     // the "Used" command
    Performance // shown ten seconds or longer in a performance
};

// One song of a usage report: the title it had when last sung in the range.
struct UsageCount
{
    int songId = 0;
    QString title;
    int timesSung = 0;
    QDateTime lastSung; // UTC
    // The key of that last time ("" when not recorded).
    QString lastKey = {};
    // The song's details as they are now; none for a song no longer in the library.
    SongDetailValues details = {};
};

// The main database was opened read-only: the history cannot be written.
bool isUsageReadOnly();

// Adds a row for the song with the title it has now ("" when it is not in the library) and the key
// it was sung in ("": the song's own key now). False with the error record set when it could not
// be written.
bool addSongUsage(int songId, const QDateTime &when, UsageMarking how, const QString &sungKey = {});
// The key the song was sung in the last time the history recorded one; "" when none was, also
// in a library whose history keeps no keys. No value on failure.
std::optional<QString> lastSungKey(int songId);
// Removes the song's latest row from from up to (not including) to; none there is a success.
bool removeLatestSongUsage(int songId, const QDateTime &from, const QDateTime &to);
// The songs sung from from up to (not including) to, one row each with its details, in no
// particular order. A database without the history table (opened read-only) has none. No value
// on failure.
std::optional<QList<UsageCount>> usageCounts(const QDateTime &from, const QDateTime &to);
