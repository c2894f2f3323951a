// SPDX-License-Identifier: GPL-3.0-or-later
#include "UsageReportModel.h"

#include "Collation.h"

#include <algorithm>
#include <numeric>

namespace {

// In the order of the Column values, so headerData and toCsv index it by column number.
const QStringList Headings = {QStringLiteral("Title"),       QStringLiteral("Times Sung"),
                              QStringLiteral("Last Sung"),   QStringLiteral("Last Key"),
                              QStringLiteral("CCLI Number"), QStringLiteral("Authors"),
                              QStringLiteral("Copyright")};

QString csvField(const QString &text)
{
    // A field with no comma, quote, CR or LF goes out as it is; otherwise its quotes are doubled
    // and the whole is quoted, so say "hi", now becomes "say ""hi"", now".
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
    // Each line, the header included, ends in CR LF; an empty field list still yields a bare CR
    // LF.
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

// The one source of cell texts: display, sorting by a text column, both CSV forms and the printed
// lines all read it, so they agree.
QString UsageReportModel::cell(const UsageCount &count, int column) const
{
    switch (column) {
    case TitleColumn:
        return count.title;
    case TimesSungColumn:
        return QString::number(count.timesSung);
    case LastSungColumn:
        // Converted to local time before taking the date, so the day shown is the user's own, not
        // that of the stored timestamp's zone.
        return count.lastSung.toLocalTime().date().toString(Qt::ISODate);
    case LastKeyColumn:
        return count.lastKey;
    case CcliColumn:
        return count.details.ccliNumber;
    case AuthorsColumn:
        return authorsText(count.details.authors);
    case CopyrightColumn:
        return count.details.copyright;
    }
    return {};
}

QVariant UsageReportModel::data(const QModelIndex &index, int role) const
{
    // Only the row is bounds-checked; a column out of range falls through to cell's empty text.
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
    // Anything but a horizontal display heading in range goes to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return Headings.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void UsageReportModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column leaves the current sort untouched.
    if (column < 0 || column >= ColumnCount)
        return;
    // Column and order are kept so that setCounts sorts new rows the same way.
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    applySort();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void UsageReportModel::applySort()
{
    // Sorts a permutation of row indices, then rebuilds the list from it, so each row is copied
    // once.
    QList<int> order(m_counts.size());
    std::iota(order.begin(), order.end(), 0);
    if (m_sortColumn != TimesSungColumn && m_sortColumn != LastSungColumn) {
        // Text columns are sorted by their cell texts, computed once per row before the sort.
        QStringList texts;
        texts.reserve(m_counts.size());
        for (const UsageCount &count : std::as_const(m_counts))
            texts.append(cell(count, m_sortColumn));
        sortByCollation(
            order, [&texts](int i) -> const QString & { return texts.at(i); }, m_sortOrder);
    } else {
        // Numeric columns compare times sung, or the last-sung moment in seconds since the epoch,
        // widened to qint64 so that both give one type.
        const auto key = [this](int i) {
            const UsageCount &c = m_counts.at(i);
            return m_sortColumn == TimesSungColumn ? qint64(c.timesSung)
                                                   : c.lastSung.toSecsSinceEpoch();
        };
        // Descending swaps the operands instead of negating the test, so stable_sort keeps rows of
        // equal key in their current order in both directions.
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
    // A reset tells views that everything changed, so the sort inside it needs no layout signals
    // of its own.
    beginResetModel();
    m_counts = std::move(counts);
    applySort();
    endResetModel();
}

QString UsageReportModel::toCsv() const
{
    QString csv = csvLine(Headings);
    for (const UsageCount &count : m_counts) {
        QStringList fields;
        for (int column = 0; column < ColumnCount; ++column)
            fields.append(cell(count, column));
        csv += csvLine(fields);
    }
    return csv;
}

QString UsageReportModel::copyrightCsv() const
{
    // Uses is the times-sung text, last, after the three licence fields.
    QString csv =
        csvLine({QStringLiteral("Title"), QStringLiteral("CCLI Number"), QStringLiteral("Authors"),
                 QStringLiteral("Copyright"), QStringLiteral("Uses")});
    for (const UsageCount &count : m_counts)
        csv +=
            csvLine({cell(count, TitleColumn), cell(count, CcliColumn), cell(count, AuthorsColumn),
                     cell(count, CopyrightColumn), cell(count, TimesSungColumn)});
    return csv;
}

QStringList UsageReportModel::printedLines() const
{
    QStringList lines;
    // A song sung once reads "TITLE - sung 1 time, last on DATE", more often "times"; " in KEY"
    // follows only when a last key is known.
    for (const UsageCount &count : m_counts)
        lines.append(
            QStringLiteral("%1 - sung %2 %3, last on %4")
                .arg(count.title, QString::number(count.timesSung),
                     count.timesSung == 1 ? QStringLiteral("time") : QStringLiteral("times"),
                     cell(count, LastSungColumn)) +
            (count.lastKey.isEmpty() ? QString() : QStringLiteral(" in ") + count.lastKey));
    return lines;
}
