// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongUsage.h"

#include <QDateTime>
#include <functional>

// Keeps the usage history as songs are marked: a row each time a song is marked used, and
// "Unused" takes back the song's latest row of the user's local day (a mark made by mistake).
// Nothing is recorded while no database is open. A read-only database records nothing, and the
// user is told so once in the life of this object. A write that fails is reported when the user
// marked by hand and passed over during a performance, which must not stop for it.
class UsageHistory
{
public:
    // Now, in UTC.
    using Clock = std::function<QDateTime()>;

    explicit UsageHistory(Clock clock = &QDateTime::currentDateTimeUtc);

    // sungKey: the key the song was sung in ("": its own).
    void songUsed(int songId, UsageMarking how, const QString &sungKey = {});
    void songUnused(int songId);

    // The history in use; one on the system clock unless one was installed.
    static UsageHistory &current();
    // Installs history (not owned); nullptr goes back to the system clock's.
    static void install(UsageHistory *history);

private:
    // False when nothing can be recorded; says why once when the database is read-only.
    bool canRecord();

    Clock m_clock;
    bool m_toldReadOnly = false;
};
