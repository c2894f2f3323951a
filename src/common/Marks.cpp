// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marks.h"

#include "ProgramSettings.h"
#include "ProgramValues.h"
#include "UsageHistory.h"

#include <QSet>

namespace {

// Joins song ids in a stored marks text.
const QLatin1Char Separator(',');

// The song ids a marks text names; empty entries and entries that are not an id's decimal
// form name no song.
QSet<int> markedIds(const QString &marks)
{
    QSet<int> ids;
    const QStringList entries = marks.split(Separator);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const int id = entry.toInt(&isNumber);
        // The round trip drops " 5", "+5" and "05", because QString::number(5) gives "5". Each of
        // them would parse as 5.
        if (isNumber && QString::number(id) == entry)
            ids.insert(id);
    }
    return ids;
}

} // namespace

bool marksContain(const QString &marks, int songId)
{
    // Compares whole entries as text, so 5 is not found in "15,25", and an entry "05" is not found
    // either.
    return marks.split(Separator).contains(QString::number(songId));
}

QString addMark(const QString &marks, int songId)
{
    // The song is already marked, so the text comes back unchanged and no duplicate entry is made.
    if (marksContain(marks, songId))
        return marks;
    // Avoids a leading separator in the first entry.
    if (marks.isEmpty())
        return QString::number(songId);
    return marks + Separator + QString::number(songId);
}

QString removeMark(const QString &marks, int songId)
{
    QStringList entries = marks.split(Separator);
    const qsizetype at = entries.indexOf(QString::number(songId));
    // Only the first matching entry is replaced, with a "~" that is then deleted.
    if (at >= 0)
        entries[at] = QStringLiteral("~");
    QString result = entries.join(Separator);
    result.remove(QLatin1Char('~'));
    // Removing 5 from "3,5,7" goes "3,~,7", then "3,,7", then "3,7". Removing 3 from "3,5" leaves
    // ",5".
    result.replace(QStringLiteral(",,"), QStringLiteral(","));
    return result;
}

void MarkUsed(int songId, UsageMarking how, const QString &sungKey)
{
    ProgramValues &values = programValues();
    // Updates the in-memory text first, stores that same text, and then records the history row.
    values.UsedMarks = addMark(values.UsedMarks, songId);
    storeMarks(SettingKey::Used, values.UsedMarks);
    UsageHistory::current().songUsed(songId, how, sungKey);
}

void MarkSelected(int songId)
{
    ProgramValues &values = programValues();
    values.SelectedMarks = addMark(values.SelectedMarks, songId);
    storeMarks(SettingKey::Selected, values.SelectedMarks);
}

void UnmarkSong(int songId)
{
    ProgramValues &values = programValues();
    values.UsedMarks = removeMark(values.UsedMarks, songId);
    // Each list is stored right after it changes.
    storeMarks(SettingKey::Used, values.UsedMarks);
    values.SelectedMarks = removeMark(values.SelectedMarks, songId);
    storeMarks(SettingKey::Selected, values.SelectedMarks);
}

void MarkUnused(int songId)
{
    UnmarkSong(songId);
    UsageHistory::current().songUnused(songId);
}

void ClearMarks()
{
    ProgramValues &values = programValues();
    values.UsedMarks.clear();
    values.SelectedMarks.clear();
    storeMarks(SettingKey::Used, values.UsedMarks);
    storeMarks(SettingKey::Selected, values.SelectedMarks);
}

QList<int> markColours(const QList<int> &songIds)
{
    // The sets are built once per call, so every song's lookup is direct. Only entries that
    // markedIds accepts count.
    const QSet<int> used = markedIds(programValues().UsedMarks);
    const QSet<int> selected = markedIds(programValues().SelectedMarks);
    QList<int> colours;
    colours.reserve(songIds.size());
    for (const int songId : songIds) {
        // Used is tested first, so a song in both lists gets UsedColour.
        colours.append(used.contains(songId)       ? UsedColour
                       : selected.contains(songId) ? SelectedColour
                                                   : NoMarkColour);
    }
    return colours;
}
