// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongUsage.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The rows of the usage report: title, times sung, the last day sung (the user's local date,
// yyyy-MM-dd), the key it was sung in then, and the CCLI number, authors and copyright that a
// licence's report asks for. Sorting by a column keeps rows of equal value in
// their order; songs set later are put in the same order. Rows count from 0.
class UsageReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        TitleColumn = 0,
        TimesSungColumn = 1,
        LastSungColumn = 2,
        LastKeyColumn = 3,
        CcliColumn = 4,
        AuthorsColumn = 5,
        CopyrightColumn = 6,
        ColumnCount = 7
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setCounts(QList<UsageCount> counts);
    // In the order shown.
    const QList<UsageCount> &counts() const { return m_counts; }

    // The table as CSV in the order shown: a header line, then a line per song, each ending in
    // CR LF; a field holding a comma, a quote or a line break is quoted, its quotes doubled.
    QString toCsv() const;
    // The same laid out for a copyright licence's report: Title, CCLI Number, Authors, Copyright
    // and the uses in the period, a line per song.
    QString copyrightCsv() const;
    // A line per song in the order shown, as the report prints them.
    QStringList printedLines() const;

private:
    QString cell(const UsageCount &count, int column) const;
    void applySort();

    QList<UsageCount> m_counts;
    int m_sortColumn = TitleColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
