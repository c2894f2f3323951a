#pragma once

#include "SongDatabase.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The rows behind a SongListView: four columns, the tag under Qt::UserRole, the row colour as
// the foreground of every column. Rows here count from 0; the view numbers them from 1.
class SongListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    // Orders the rows by a column's text, ignoring case and accents as the user's locale does;
    // rows of equal text keep their order. Rows set later are put in the same order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const SongRow &songRow(int row) const { return m_rows.at(row); }
    const QList<SongRow> &songRows() const { return m_rows; }
    void setRows(QList<SongRow> rows);
    void appendRow(SongRow row);
    void setColour(int row, int colour);
    // One colour per row, in row order; a single change notification for the whole list.
    void setColours(const QList<int> &colours);
    void setHeadings(const QStringList &headings);

private:
    // The permutation that sorts rows by the current sort column.
    QList<int> sortedOrder(const QList<SongRow> &rows) const;

    QList<SongRow> m_rows;
    int m_sortColumn = -1; // -1: the order rows were given in
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QStringList m_headings;
};
