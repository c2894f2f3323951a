// SPDX-License-Identifier: GPL-3.0-or-later
#include "UsageHistory.h"

#include "Prompter.h"
#include "SongDatabase.h"

namespace {

// The history install() set, not owned; while it is null, current() gives the one on the system
// clock.
UsageHistory *installed = nullptr;

} // namespace

UsageHistory::UsageHistory(Clock clock) : m_clock(std::move(clock)) {}

UsageHistory &UsageHistory::current()
{
    // Built on the first call and kept until the program ends, even while another is installed, so
    // its told-once flag lasts.
    static UsageHistory systemClock;
    return installed ? *installed : systemClock;
}

void UsageHistory::install(UsageHistory *history)
{
    installed = history;
}

bool UsageHistory::canRecord()
{
    // With no database open, nothing is recorded and nothing is said.
    if (!isDatabaseOpen())
        return false;
    if (!isUsageReadOnly())
        return true;
    // The read-only notice is shown once per object; every later call returns false silently.
    if (!m_toldReadOnly) {
        m_toldReadOnly = true;
        Prompter::tell(QStringLiteral("The song database is read-only here, so the songs marked "
                                      "as used are not recorded in the usage history."),
                       Prompter::Icon::Information, QStringLiteral("Usage History"));
    }
    return false;
}

void UsageHistory::songUsed(int songId, UsageMarking how, const QString &sungKey)
{
    // The record is written only when canRecord() allows it, and a failed write is told only for a
    // mark made by hand; marks of any other kind fail silently.
    if (canRecord() && !addSongUsage(songId, m_clock(), how, sungKey) &&
        how == UsageMarking::ByHand)
        Prompter::tell(QStringLiteral("The song could not be recorded in the usage history! "
                                      "Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Usage Error"));
}

void UsageHistory::songUnused(int songId)
{
    if (!canRecord())
        return;
    // The user's day, not UTC's: a song sung on Sunday evening stays on Sunday.
    const QDate today = m_clock().toLocalTime().date();
    // The window runs from the local midnight that starts today to the one that starts tomorrow.
    if (!removeLatestSongUsage(songId, today.startOfDay(), today.addDays(1).startOfDay()))
        Prompter::tell(QStringLiteral("The song could not be removed from the usage history! "
                                      "Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Usage Error"));
}
