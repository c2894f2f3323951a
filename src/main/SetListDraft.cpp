// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetListDraft.h"

#include "Settings.h"
#include "SongDatabase.h"

namespace {

// The settings entry that storedSetListDraft, storeSetListDraft and forgetSetListDraft all read,
// write and remove, so the three must keep using this one key.
const QString DraftKey = QStringLiteral("SetListDraft");
const QChar LineBreak = QLatin1Char('\n');
const QChar Comma = QLatin1Char(',');
const QChar Semicolon = QLatin1Char(';');

} // namespace

bool isUnsavedSetList(const QList<SetListItem> &items, int songListId,
                      const std::optional<QList<SetListItem>> &stored)
{
    // The checks run in this order, so an empty set list is never unsaved, even when no list is
    // chosen or the stored rows cannot be read.
    if (items.isEmpty())
        return false;
    if (songListId == 0 || !stored)
        return true;
    // The comparison uses SetListItem's defaulted ==, element by element, so a different song,
    // order, key or capo makes the lists differ.
    return items != *stored;
}

bool isUnsavedSetList(const QList<SetListItem> &items, int songListId)
{
    // For an empty set list or no chosen list the answer does not depend on the stored rows, so
    // the library is not read and the empty list passed is never compared.
    if (items.isEmpty() || songListId == 0)
        return isUnsavedSetList(items, songListId, QList<SetListItem>());
    std::optional<QList<SetListItem>> stored;
    // When songListRows gives no value, stored stays empty, and the three-argument overload counts
    // that as differing.
    if (const std::optional<QList<SongRow>> rows = songListRows(songListId))
        stored = setListItems(*rows);
    return isUnsavedSetList(items, songListId, stored);
}

QList<SetListItem> setListItems(const QList<SongRow> &rows)
{
    QList<SetListItem> items;
    items.reserve(rows.size());
    for (const SongRow &row : rows)
        items.append({row.tag, row.sung});
    return items;
}

// Three lines: the stored list's id, the rows joined by commas, and the library last, so that
// whatever its name holds it is read whole. A row is its song's id, followed where it is sung
// otherwise by ";key;capo" (key names hold neither "," nor ";").
QString setListDraftText(const SetListDraft &draft)
{
    // Example: library "L", list 3, song 5 sung in its own key, and song 7 in D with capo 2 give
    // the text "3\n5,7;D;2\nL".
    QStringList rows;
    for (const SetListItem &item : draft.items) {
        QString row = QString::number(item.songId);
        // Only rows sung otherwise than the song's own key get ";key;capo", which is the
        // three-part case the parser reads back.
        if (!item.sung.isSongsOwn())
            row += Semicolon + item.sung.key + Semicolon + QString::number(item.sung.capo);
        rows.append(row);
    }
    return QString::number(draft.songListId) + LineBreak + rows.join(Comma) + LineBreak +
           draft.library;
}

std::optional<SetListDraft> setListDraftFromText(const QString &text)
{
    const qsizetype firstBreak = text.indexOf(LineBreak);
    const qsizetype secondBreak = text.indexOf(LineBreak, firstBreak + 1);
    // When there is no first break, the second search starts at 0 and may still find one, so both
    // results are tested.
    if (firstBreak < 0 || secondBreak < 0)
        return std::nullopt;
    SetListDraft draft;
    bool isNumber = false;
    // The first line must be a whole number of 0 or more, 0 being no chosen list.
    draft.songListId = text.left(firstBreak).toInt(&isNumber);
    if (!isNumber || draft.songListId < 0)
        return std::nullopt;
    const QString rows = text.mid(firstBreak + 1, secondBreak - firstBreak - 1);
    // An empty rows line means no items; splitting it would give one empty row, and that row would
    // fail the id check.
    if (!rows.isEmpty()) {
        for (const QString &row : rows.split(Comma)) {
            const QStringList parts = row.split(Semicolon);
            // Any row with another count of ';' parts rejects the whole draft rather than skipping
            // the row.
            if (parts.size() != 1 && parts.size() != 3)
                return std::nullopt;
            SetListItem item;
            item.songId = parts.first().toInt(&isNumber);
            if (!isNumber || item.songId <= 0)
                return std::nullopt;
            if (parts.size() == 3) {
                item.sung.key = parts.at(1);
                // The capo must be from -1 to 11, the same range the context menu offers; the key
                // is taken as written, without a check against the key names.
                item.sung.capo = parts.at(2).toInt(&isNumber);
                if (!isNumber || item.sung.capo < -1 || item.sung.capo > 11)
                    return std::nullopt;
            }
            draft.items.append(item);
        }
    }
    // The library is everything after the second break, further line breaks included, and an empty
    // one means the text holds no draft.
    draft.library = text.mid(secondBreak + 1);
    if (draft.library.isEmpty())
        return std::nullopt;
    return draft;
}

std::optional<SetListDraft> storedSetListDraft()
{
    // Whatever is stored under the key goes through the parser, so text that holds no draft gives
    // no value.
    return setListDraftFromText(readSetting(DraftKey));
}

void storeSetListDraft(const SetListDraft &draft)
{
    storeSetting(DraftKey, setListDraftText(draft));
}

void forgetSetListDraft()
{
    removeSetting(DraftKey);
}
