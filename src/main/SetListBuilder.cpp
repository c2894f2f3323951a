#include "SetListBuilder.h"

#include "ListFills.h"
#include "Marks.h"
#include "SongDatabase.h"
#include "SongListView.h"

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
