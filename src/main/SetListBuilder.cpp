// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetListBuilder.h"

#include "KeyTable.h"
#include "ListFills.h"
#include "Marks.h"
#include "SongDatabase.h"
#include "SongListView.h"

#include <QHash>
#include <QItemSelectionModel>

// Both views are held, not owned; their rows are numbered from 1 while model rows start at 0.
SetListBuilder::SetListBuilder(SongListView *library, SongListView *setList)
    : m_library(library), m_setList(setList)
{}

void SetListBuilder::append(int libraryRow, bool offerKey)
{
    const SongRow &from = m_library->songModel()->songRow(libraryRow - 1);
    SongRow row;
    // Only tag, text, sub1 and sub2 are copied; colour, sung settings and sub3 start empty, so a
    // row added from the library shows no notes.
    row.tag = from.tag;
    row.text = from.text;
    row.sub1 = from.sub1;
    row.sub2 = from.sub2;
    // Title and style keep telling that they were cut, so their tooltips read them whole.
    row.elided = from.elided & (1 << 0 | 1 << 2);
    // An offer needs the song's own key (sub1) to be a key name and the last sung key to be one
    // that differs: own key G, last sung A offers A; last sung G offers nothing.
    if (offerKey && !keyStepped(row.sub1, 0).isEmpty()) {
        // Only an offer: a history that cannot be read offers nothing.
        const QString last = lastSungKey(row.tag).value_or(QString());
        if (!keyStepped(last, 0).isEmpty() && last != row.sub1)
            row.offeredKey = last;
    }
    m_setList->songModel()->appendRow(std::move(row));
    MarkSelected(from.tag);
}

void SetListBuilder::addSelected()
{
    for (int row = 1; row <= m_library->rowCount(); ++row) {
        if (m_library->isRowSelected(row) &&
            FindSongRow(m_setList, m_library->tag(row), false) == 0) {
            append(row);
            m_library->setRowColour(row, SelectedColour);
        }
    }
}

void SetListBuilder::addAll()
{
    // Every song of a search is meant, also those of pages not yet shown.
    m_library->fetchAllRows();
    for (int row = 1; row <= m_library->rowCount(); ++row) {
        // Every song at once is no choice of songs: no offers.
        if (FindSongRow(m_setList, m_library->tag(row), false) == 0) {
            append(row, false);
            m_library->setRowColour(row, SelectedColour);
        }
    }
}

void SetListBuilder::addCurrent()
{
    const int row = m_library->currentRow();
    // Nothing is added when the library is empty, there is no current row (0), the current row is
    // not selected, or its song is already in the set list.
    if (m_library->rowCount() == 0 || row == 0 || !m_library->isRowSelected(row) ||
        FindSongRow(m_setList, m_library->tag(row), false) != 0)
        return;
    append(row);
    if (m_library->rowColour(row) == NoMarkColour)
        m_library->setRowColour(row, SelectedColour);
}

void SetListBuilder::removeSelected()
{
    // Rows go from last to first, so a removal never shifts a selected row not yet visited: with
    // rows 2 and 3 selected, removing 2 first would make the old row 3 row 2.
    for (int row = m_setList->rowCount(); row >= 1; --row) {
        if (m_setList->isRowSelected(row))
            m_setList->removeRow(row);
    }
}

void SetListBuilder::moveUp()
{
    const int row = m_setList->currentRow();
    if (m_setList->rowCount() >= 2 && row >= 2)
        exchangeRows(row, row - 1);
}

void SetListBuilder::moveDown()
{
    const int row = m_setList->currentRow();
    if (m_setList->rowCount() >= 2 && row >= 1 && row < m_setList->rowCount())
        exchangeRows(row, row + 1);
}

void SetListBuilder::exchangeRows(int from, int to)
{
    // After the move, from holds the neighbouring song; it is deselected, and to, where the moved
    // song now stands, becomes current and selected.
    m_setList->moveRow(from, to);
    QItemSelectionModel *selection = m_setList->selectionModel();
    const QModelIndex fromIndex = m_setList->model()->index(from - 1, 0);
    const QModelIndex toIndex = m_setList->model()->index(to - 1, 0);
    selection->select(fromIndex, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(toIndex, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void SetListBuilder::insertFromLibrary(const QList<int> &libraryRows, int before)
{
    // Each new song is appended and then moved from the last row to before, and before grows only
    // for a song added: rows 5 and 7 dropped before row 2 end as rows 2 and 3.
    for (int row : libraryRows) {
        if (FindSongRow(m_setList, m_library->tag(row), false) != 0)
            continue;
        append(row);
        m_library->setRowColour(row, SelectedColour);
        m_setList->moveRow(m_setList->rowCount(), before);
        ++before;
    }
}

void SetListBuilder::moveRowsTo(const QList<int> &rows, int before)
{
    const QList<SongRow> all = m_setList->rows();
    QList<SongRow> moved;
    QList<SongRow> others;
    qsizetype at = 0;
    // at counts the unmoved rows above before, which is where the block goes: of five rows, rows 1
    // and 4 moved before row 3 leave 2, 3, 5 with at 1, giving 2, 1, 4, 3, 5.
    for (int row = 1; row <= all.size(); ++row) {
        if (rows.contains(row)) {
            moved.append(all.at(row - 1));
        } else {
            others.append(all.at(row - 1));
            if (row < before)
                ++at;
        }
    }
    // Row numbers that are all out of range, or none at all, leave the list and its selection
    // untouched.
    if (moved.isEmpty())
        return;
    const qsizetype count = moved.size();
    for (qsizetype i = 0; i < count; ++i)
        others.insert(at + i, moved.at(i));
    m_setList->setRows(std::move(others));
    // setRows replaces every row, so the selection is rebuilt: the first moved row becomes current
    // and the whole block is selected.
    QItemSelectionModel *selection = m_setList->selectionModel();
    const QModelIndex first = m_setList->model()->index(int(at), 0);
    selection->setCurrentIndex(first,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(QItemSelection(first, m_setList->model()->index(int(at + count - 1), 0)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool SetListBuilder::showSongs(const QList<SetListItem> &items)
{
    QList<int> songIds;
    for (const SetListItem &item : items)
        songIds.append(item.songId);
    std::optional<QList<SongRow>> rows = songRowsById(songIds);
    if (!rows) {
        TellFillFailed(QStringLiteral("The songs of the set list could not be read, so the set "
                                      "list is empty."),
                       QStringLiteral("Set List Not Read"));
        return false;
    }
    // The rows come in the items' order, those of songs gone left out.
    qsizetype at = 0;
    for (SongRow &row : *rows) {
        // at walks the items alongside the rows, skipping items whose songs are gone: items 4, 9,
        // 2 with song 9 gone give rows 4 and 2, and row 2 takes the third item's sung settings.
        while (at < items.size() && items.at(at).songId != row.tag)
            ++at;
        if (at < items.size())
            row.sung = items.at(at++).sung;
    }
    m_setList->setRows(*rows);
    return true;
}

void SetListBuilder::refreshFromLibrary()
{
    const std::optional<QList<SongRow>> current = songRowsById(songIds());
    // A failed read leaves every row as it is, without a message.
    if (!current)
        return;
    QHash<int, SongRow> byId;
    for (const SongRow &row : *current)
        byId.insert(row.tag, row);
    for (int row = 1; row <= m_setList->rowCount(); ++row) {
        const SongRow &shown = m_setList->songModel()->songRow(row - 1);
        const auto found = byId.constFind(shown.tag);
        if (found == byId.cend())
            continue;
        SongRow fresh = *found;
        // The library's row replaces the shown one, but the row's colour, sung settings and
        // offered key stay.
        fresh.colour = shown.colour;
        fresh.sung = shown.sung;
        fresh.offeredKey = shown.offeredKey;
        // Rows added from the library show no notes; rows loaded from a list do.
        if (shown.sub3.isEmpty()) {
            fresh.sub3.clear();
            // The mask keeps only bits 0 to 2.
            fresh.elided &= 1 << 0 | 1 << 1 | 1 << 2;
        }
        m_setList->songModel()->setSongRow(row - 1, std::move(fresh));
    }
}

QList<int> SetListBuilder::selectedRows() const
{
    return m_setList->selectedRows();
}

QList<int> SetListBuilder::songIds() const
{
    QList<int> ids;
    for (int row = 1; row <= m_setList->rowCount(); ++row)
        ids.append(m_setList->tag(row));
    return ids;
}

void SetListBuilder::changeRow(int row, const std::function<void(SongRow &)> &change)
{
    // The row is copied, changed and written back whole; row is 1-based and not range-checked
    // here, so callers pass rows in range.
    SongRow changed = m_setList->songModel()->songRow(row - 1);
    change(changed);
    m_setList->songModel()->setSongRow(row - 1, std::move(changed));
}

void SetListBuilder::setKey(int row, const QString &key)
{
    if (row < 1 || row > m_setList->rowCount() || keyStepped(key, 0).isEmpty())
        return;
    changeRow(row, [&key](SongRow &r) {
        if (keyStepped(r.sub1, 0).isEmpty())
            return;
        // An empty sung key stands for the song's own key, so choosing the own key stores nothing;
        // any choice ends the offer.
        r.sung.key = key == r.sub1 ? QString() : key;
        r.offeredKey.clear();
    });
}

void SetListBuilder::setCapo(int row, int capo)
{
    if (row < 1 || row > m_setList->rowCount() || capo < -1 || capo > 11)
        return;
    changeRow(row, [capo](SongRow &r) { r.sung.capo = capo; });
}

void SetListBuilder::stepSelectedKeys(int semitones)
{
    for (const int row : m_setList->selectedRows()) {
        const QString key =
            keyStepped(sungKeyName(m_setList->songModel()->songRow(row - 1)), semitones);
        // An empty stepped key, where there is no key to step from, leaves the row as it is.
        if (!key.isEmpty())
            setKey(row, key);
    }
}

void SetListBuilder::takeOfferedKeys()
{
    for (const int row : m_setList->selectedRows()) {
        const QString offered = m_setList->songModel()->songRow(row - 1).offeredKey;
        if (!offered.isEmpty())
            setKey(row, offered);
    }
}

void SetListBuilder::resetSelectedKeys()
{
    for (const int row : m_setList->selectedRows())
        changeRow(row, [](SongRow &r) {
            r.sung = {};
            r.offeredKey.clear();
        });
}
