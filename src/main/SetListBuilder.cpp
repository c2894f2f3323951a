#include "SetListBuilder.h"

#include "ListFills.h"
#include "Marks.h"
#include "SongDatabase.h"
#include "SongListView.h"

#include <QHash>
#include <QItemSelectionModel>

SetListBuilder::SetListBuilder(SongListView *library, SongListView *setList)
    : m_library(library), m_setList(setList)
{}

void SetListBuilder::append(int libraryRow)
{
    const SongRow &from = m_library->songModel()->songRow(libraryRow - 1);
    SongRow row;
    row.tag = from.tag;
    row.text = from.text;
    row.sub2 = from.sub2;
    // Title and style keep telling that they were cut, so their tooltips read them whole.
    row.elided = from.elided & (1 << 0 | 1 << 2);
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
        if (FindSongRow(m_setList, m_library->tag(row), false) == 0) {
            append(row);
            m_library->setRowColour(row, SelectedColour);
        }
    }
}

void SetListBuilder::addCurrent()
{
    const int row = m_library->currentRow();
    if (m_library->rowCount() == 0 || row == 0 || !m_library->isRowSelected(row) ||
        FindSongRow(m_setList, m_library->tag(row), false) != 0)
        return;
    append(row);
    if (m_library->rowColour(row) == NoMarkColour)
        m_library->setRowColour(row, SelectedColour);
}

void SetListBuilder::removeSelected()
{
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
    m_setList->moveRow(from, to);
    QItemSelectionModel *selection = m_setList->selectionModel();
    const QModelIndex fromIndex = m_setList->model()->index(from - 1, 0);
    const QModelIndex toIndex = m_setList->model()->index(to - 1, 0);
    selection->select(fromIndex, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(toIndex, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void SetListBuilder::insertFromLibrary(const QList<int> &libraryRows, int before)
{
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
    for (int row = 1; row <= all.size(); ++row) {
        if (rows.contains(row)) {
            moved.append(all.at(row - 1));
        } else {
            others.append(all.at(row - 1));
            if (row < before)
                ++at;
        }
    }
    if (moved.isEmpty())
        return;
    const qsizetype count = moved.size();
    for (qsizetype i = 0; i < count; ++i)
        others.insert(at + i, moved.at(i));
    m_setList->setRows(std::move(others));
    QItemSelectionModel *selection = m_setList->selectionModel();
    const QModelIndex first = m_setList->model()->index(int(at), 0);
    selection->setCurrentIndex(first,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(QItemSelection(first, m_setList->model()->index(int(at + count - 1), 0)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool SetListBuilder::showSongs(const QList<int> &songIds)
{
    const std::optional<QList<SongRow>> rows = songRowsById(songIds);
    if (!rows) {
        TellFillFailed(QStringLiteral("The songs of the set list could not be read, so the set "
                                      "list is empty."),
                       QStringLiteral("Set List Not Read"));
        return false;
    }
    m_setList->setRows(*rows);
    return true;
}

void SetListBuilder::refreshFromLibrary()
{
    const std::optional<QList<SongRow>> current = songRowsById(songIds());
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
        fresh.colour = shown.colour;
        // Rows added from the library show no key and notes; rows loaded from a list do.
        if (shown.sub1.isEmpty() && shown.sub3.isEmpty()) {
            fresh.sub1.clear();
            fresh.sub3.clear();
            fresh.elided &= 1 << 0 | 1 << 2;
        }
        m_setList->songModel()->setSongRow(row - 1, std::move(fresh));
    }
}

QList<int> SetListBuilder::songIds() const
{
    QList<int> ids;
    for (int row = 1; row <= m_setList->rowCount(); ++row)
        ids.append(m_setList->tag(row));
    return ids;
}
