// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongListView.h"

#include "Twips.h"

#include <QCoreApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <algorithm>

namespace {

// The format under which selectedRowsData stores dragged rows; rowsDraggedFrom reads nothing from
// data that lacks it.
const QString DraggedRowsType = QStringLiteral("application/x-melvane-song-rows");

} // namespace

// The model is parented to the view, so it lives as long as the view, and every row method below
// goes through it.
SongListView::SongListView(QWidget *parent) : QTreeView(parent), m_model(new SongListModel(this))
{
    setModel(m_model);
    // The rows form a flat list with no root decoration and no expanding. Uniform row heights let
    // the view skip measuring each row of a long song list.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // Extended selection of whole rows: Ctrl and Shift add rows, and selectedRows reads them back
    // through selectionModel()->selectedRows().
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Nothing is edited in place from the view itself.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    // Both extra columns start hidden; setHeadings and SongbookColumn show them when asked.
    setColumnHidden(SongListModel::FoundColumn, true);
    setColumnHidden(SongListModel::SongbookColumn, true);
}

void SongListView::fetchAllRows()
{
    // Each fetchMore appends the next page from the model's MoreRows callback; the loop runs until
    // canFetchMore reports nothing left.
    while (m_model->canFetchMore({}))
        m_model->fetchMore({});
}

void SongListView::selectAll()
{
    // Pages not read yet are fetched first, so the selection covers every row and not only the
    // rows loaded so far.
    fetchAllRows();
    QTreeView::selectAll();
}

void SongListView::clearRows()
{
    // No rows and no MoreRows callback, so there is nothing left to fetch either.
    m_model->setRows({});
}

int SongListView::addRow(int tag, const QString &text, const QString &sub1, const QString &sub2,
                         const QString &sub3)
{
    // The new row starts with colour 0; the row count after the append is returned as its number.
    m_model->appendRow({tag, text, sub1, sub2, sub3, 0});
    return m_model->rowCount();
}

void SongListView::setRows(QList<Row> rows, SongListModel::MoreRows more)
{
    m_model->setRows(std::move(rows), std::move(more));
}

void SongListView::replaceRows(QList<Row> rows, SongListModel::MoreRows more)
{
    // The selection is cleared before the swap because replaceRows does no reset; old selections
    // would otherwise stay on rows that now hold other songs.
    selectionModel()->clear();
    m_model->replaceRows(std::move(rows), std::move(more));
    scrollToTop();
}

void SongListView::removeRow(int row)
{
    // Numbers here count from 1 and the model's from 0: removeRow(3) removes model row 2.
    m_model->removeRows(row - 1, 1);
}

void SongListView::moveRow(int from, int to)
{
    // Moving a row onto itself, or to or from a number outside 1..rowCount(), changes nothing.
    if (from == to || from < 1 || to < 1 || from > rowCount() || to > rowCount())
        return;
    // moveRows wants the model row the moved row goes in front of, counted before removal. Moving
    // 2 to 5: model row 1 goes before model row 5 and ends at model row 4, number 5. Moving 5 to
    // 2: model row 4 goes before model row 1 and ends at number 2.
    m_model->moveRows({}, from - 1, 1, {}, to > from ? to : to - 1);
}

int SongListView::rowCount() const
{
    return m_model->rowCount();
}

int SongListView::tag(int row) const
{
    // Row numbers here are not checked; songRow uses QList::at, so callers pass 1..rowCount().
    return m_model->songRow(row - 1).tag;
}

QString SongListView::text(int row) const
{
    return m_model->songRow(row - 1).text;
}

QString SongListView::subItem(int row, int sub) const
{
    const SongRow &r = m_model->songRow(row - 1);
    // The numbers follow SubItem: 1 key, 2 style, 3 notes. Any other number gives empty text.
    switch (sub) {
    case 1:
        return r.sub1;
    case 2:
        return r.sub2;
    case 3:
        return r.sub3;
    default:
        return {};
    }
}

void SongListView::setRowColour(int row, int colour)
{
    m_model->setColour(row - 1, colour);
}

int SongListView::rowColour(int row) const
{
    return m_model->songRow(row - 1).colour;
}

void SongListView::setRowColours(const QList<int> &colours)
{
    m_model->setColours(colours);
}

int SongListView::currentRow() const
{
    const QModelIndex current = currentIndex();
    // The current model row 0 is reported as 1; no current index gives 0.
    return current.isValid() ? current.row() + 1 : 0;
}

void SongListView::setCurrentRow(int row)
{
    // Any number outside 1..rowCount(), 0 included, clears both the selection and the current
    // index.
    if (row < 1 || row > rowCount()) {
        selectionModel()->clear();
        return;
    }
    // ClearAndSelect with Rows selects the whole row of the column-0 index and drops every other
    // selected row.
    selectionModel()->setCurrentIndex(m_model->index(row - 1, 0),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

bool SongListView::isRowSelected(int row) const
{
    // The range is checked first, so the selection model is never asked about a row the model
    // lacks.
    return row >= 1 && row <= rowCount() && selectionModel()->isRowSelected(row - 1, {});
}

QList<int> SongListView::selectedRows() const
{
    QList<int> rows;
    // selectedRows() gives one column-0 index per fully selected row.
    const QModelIndexList indexes = selectionModel()->selectedRows();
    rows.reserve(indexes.size());
    for (const QModelIndex &index : indexes)
        rows.append(index.row() + 1);
    // Sorted because the indexes come back in the order the selection ranges were made, not in row
    // order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<SongListView::Row> SongListView::selectedSongRows() const
{
    QList<Row> rows;
    // selectedRows() is ascending, so the rows come out in the order shown.
    for (const int row : selectedRows())
        rows.append(m_model->songRow(row - 1));
    return rows;
}

void SongListView::setHeadings(const QStringList &headings, const QList<int> &widthsTwips)
{
    m_model->setHeadings(headings);
    for (int column = 0; column < SongListModel::ColumnCount; ++column) {
        // The "Found" column shows only while a search fills the list, the songbook numbers
        // when asked for.
        const int width = widthsTwips.value(column, column >= SongListModel::FoundColumn ? 0 : -1);
        setColumnHidden(column, width == 0);
        // Negative widths leave the column's current width alone.
        if (width > 0)
            setColumnWidth(column, twipsToPixelsX(width));
    }
}

// Which view of which running program: rows dragged from another copy of the program belong to
// its library, not to this one.
QMimeData *SongListView::selectedRowsData() const
{
    // The first line is the process id and this view's address, e.g. "1234:…", which
    // rowsDraggedFrom compares with its own.
    QStringList lines = {QString::number(QCoreApplication::applicationPid()) + QLatin1Char(':') +
                         QString::number(reinterpret_cast<quintptr>(this))};
    // One line per selected row, number then tag: row 3 holding tag 17 gives "3 17".
    for (int row : selectedRows())
        lines.append(QString::number(row) + QLatin1Char(' ') + QString::number(tag(row)));
    // The caller takes the object; startDrag hands it to QDrag, which owns its mime data.
    auto *data = new QMimeData;
    data->setData(DraggedRowsType, lines.join(QLatin1Char('\n')).toUtf8());
    return data;
}

QList<int> SongListView::rowsDraggedFrom(const QMimeData *data) const
{
    if (!data || !data->hasFormat(DraggedRowsType))
        return {};
    const QStringList lines = QString::fromUtf8(data->data(DraggedRowsType)).split(u'\n');
    // split always returns at least one string, so first() has an element even for empty data.
    if (lines.first() != QString::number(QCoreApplication::applicationPid()) + QLatin1Char(':') +
                             QString::number(reinterpret_cast<quintptr>(this)))
        return {};
    QList<int> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(u' ');
        const int row = parts.value(0).toInt();
        // A line counts only if it has two parts, its row still exists and the row still holds the
        // dragged tag: "3 17" is kept only while row 3 has tag 17.
        if (parts.size() == 2 && row >= 1 && row <= rowCount() && tag(row) == parts.at(1).toInt())
            rows.append(row);
    }
    // The rows keep the order of the lines, which selectedRows wrote ascending.
    return rows;
}

void SongListView::startDrag(Qt::DropActions supportedActions)
{
    // With nothing selected no drag starts.
    if (selectedRows().isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(selectedRowsData());
    // Copy and move are offered whatever the view allows, and copy is the default action. exec
    // runs until the drop ends.
    drag->exec(supportedActions | Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}
