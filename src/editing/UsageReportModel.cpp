#include "UsageReportModel.h"

#include "Collation.h"

#include <algorithm>
#include <numeric>

namespace {

const QStringList Headings = {QStringLiteral("Title"), QStringLiteral("Times Sung"),
                              QStringLiteral("Last Sung"), QStringLiteral("Last Key")};

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

int UsageReportModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_counts.size());
}

int UsageReportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString UsageReportModel::cell(const UsageCount &count, int column) const
{
    switch (column) {
    case TitleColumn:
        return count.title;
    case TimesSungColumn:
        return QString::number(count.timesSung);
    case LastSungColumn:
        return count.lastSung.toLocalTime().date().toString(Qt::ISODate);
    case LastKeyColumn:
        return count.lastKey;
    }
    return {};
}

QVariant UsageReportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_counts.size())
        return {};
    if (role == Qt::DisplayRole)
        return cell(m_counts.at(index.row()), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == TimesSungColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant UsageReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return Headings.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void UsageReportModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    applySort();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void UsageReportModel::applySort()
{
    QList<int> order(m_counts.size());
    std::iota(order.begin(), order.end(), 0);
    if (m_sortColumn == TitleColumn) {
        sortByCollation(
            order, [this](int i) -> const QString & { return m_counts.at(i).title; }, m_sortOrder);
    } else if (m_sortColumn == LastKeyColumn) {
        sortByCollation(
            order, [this](int i) -> const QString & { return m_counts.at(i).lastKey; },
            m_sortOrder);
    } else {
        const auto key = [this](int i) {
            const UsageCount &c = m_counts.at(i);
            return m_sortColumn == TimesSungColumn ? qint64(c.timesSung)
                                                   : c.lastSung.toSecsSinceEpoch();
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return m_sortOrder == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
        });
    }
    QList<UsageCount> sorted;
    sorted.reserve(m_counts.size());
    for (const int i : std::as_const(order))
        sorted.append(m_counts.at(i));
    m_counts = std::move(sorted);
}

void UsageReportModel::setCounts(QList<UsageCount> counts)
{
    beginResetModel();
    m_counts = std::move(counts);
    applySort();
    endResetModel();
}

QString UsageReportModel::toCsv() const
{
    QString csv = csvLine(Headings);
    for (const UsageCount &count : m_counts)
        csv += csvLine({cell(count, TitleColumn), cell(count, TimesSungColumn),
                        cell(count, LastSungColumn), cell(count, LastKeyColumn)});
    return csv;
}

QStringList UsageReportModel::printedLines() const
{
    QStringList lines;
    for (const UsageCount &count : m_counts)
        lines.append(
            QStringLiteral("%1 - sung %2 %3, last on %4")
                .arg(count.title, QString::number(count.timesSung),
                     count.timesSung == 1 ? QStringLiteral("time") : QStringLiteral("times"),
                     cell(count, LastSungColumn)) +
            (count.lastKey.isEmpty() ? QString() : QStringLiteral(" in ") + count.lastKey));
    return lines;
}
