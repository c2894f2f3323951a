// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

// The rows behind a SongListView: four columns and a search's "Found" snippet, the tag under
// Qt::UserRole, the row colour as the foreground of every column. A field the fill cut (see
// ListTextLimit) has its whole text, read then from the database, as its tooltip. A title the
// row above or below has too (case ignored) shows the song's first line after it, read from the
// database when first shown, so that the songs can be told apart. Rows here count
// from 0; the view numbers them from 1. A search's rows stand by rank first, whatever the sort
// column.
class SongListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 6;
    static constexpr int FoundColumn = 4;
    // Each song's songbook number, by its tag (setSongbookNumbers); hidden unless asked for.
    static constexpr int SongbookColumn = 5;
    // Rows read in pages: called with the number of rows held, returns the next page (empty at
    // the end or on failure).
    using MoreRows = std::function<QList<SongRow>(int offset)>;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Rows can be dragged where the view allows it (SongListView::startDrag makes the data).
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    // Orders the rows by a column's text, ignoring case and accents as the user's locale does;
    // rows of equal text keep their order. Rows set later are put in the same order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const SongRow &songRow(int row) const { return m_rows.at(row); }
    const QList<SongRow> &songRows() const { return m_rows; }
    // Replaces the rows; with more, the view reads further pages as it is scrolled to the end.
    void setRows(QList<SongRow> rows, MoreRows more = {});
    // The same, telling the view only what changed: rows that stand where they stood, with what
    // they showed, are not repainted. No reset: the caller clears the selection.
    void replaceRows(QList<SongRow> rows, MoreRows more = {});
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void appendRow(SongRow row);
    // Puts row in place of the row there, keeping its selection.
    void setSongRow(int row, SongRow songRow);
    void setColour(int row, int colour);
    // One colour per row, in row order; a single change notification for the rows that changed.
    void setColours(const QList<int> &colours);
    void setHeadings(const QStringList &headings);
    // The songbook column's numbers by tag; they sort as numbers.
    void setSongbookNumbers(QHash<int, QString> numbers);
    // The key column can be edited (a set list's rows, sung in a key of their own).
    void setKeysEditable(bool editable) { m_keysEditable = editable; }

private:
    // The title as the list shows it.
    QString shownTitle(int row) const;
    // rows in the current sort column's order.
    QList<SongRow> inSortOrder(QList<SongRow> rows) const;
    // The permutation that sorts rows by the current sort column.
    QList<int> sortedOrder(const QList<SongRow> &rows) const;
    // The songbook column's text for sorting: numbers in the order of their value.
    QString songbookSortText(const SongRow &row) const;

    QList<SongRow> m_rows;
    // The first lines read so far, by song.
    mutable QHash<int, QString> m_firstLines;
    MoreRows m_more;
    int m_sortColumn = -1; // -1: the order rows were given in
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QStringList m_headings;
    bool m_keysEditable = false;
    QHash<int, QString> m_songbookNumbers;
};
