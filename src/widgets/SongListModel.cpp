// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongListModel.h"

#include "Collation.h"
#include "Colours.h"

#include <algorithm>
#include <numeric>

namespace {

// Columns 0 to 3 map to their own fields and every higher column reads found. A reference into the
// row is returned, so the row must outlive its use.
const QString &columnText(const SongRow &r, int column)
{
    switch (column) {
    case 0:
        return r.text;
    case 1:
        return r.sub1;
    case 2:
        return r.sub2;
    case 3:
        return r.sub3;
    default:
        return r.found;
    }
}

// A set list's row shows in its key column the key it is sung in, and a key offered beside the
// song's own.
QString shownText(const SongRow &r, int column)
{
    // With an offered key the cell reads sungKeyText(r), two spaces, then "(last sung in " +
    // offeredKey + ": L)"; for an offered key "A" it ends "(last sung in A: L)".
    if (column == 1 && !r.offeredKey.isEmpty())
        return sungKeyText(r) + QStringLiteral("  (last sung in ") + r.offeredKey +
               QStringLiteral(": L)");
    if (column == 1 && !r.sung.isSongsOwn())
        return sungKeyText(r);
    return columnText(r, column);
}

} // namespace

int SongListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SongListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SongListModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and child indexes are turned away here, so the row passed to at() below is
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SongRow &r = m_rows.at(index.row());
    // The number column shows only the row's songbook number, looked up by tag and empty when it
    // has none, right aligned; every other role takes column 0's answer, so colour and tag match
    // the title's.
    if (index.column() == SongbookColumn)
        return role == Qt::DisplayRole || role == Qt::ToolTipRole
                   ? QVariant(m_songbookNumbers.value(r.tag))
               : role == Qt::TextAlignmentRole ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                               : data(index.siblingAtColumn(0), role);
    switch (role) {
    case Qt::DisplayRole:
        // The title goes through shownTitle, which may add a first line to tell apart neighbours
        // of the same title.
        return index.column() == 0 ? shownTitle(index.row()) : shownText(r, index.column());
    case Qt::ToolTipRole:
        // A field shown cut is read whole only when its tooltip is asked for.
        if (index.column() < FoundColumn && (r.elided & (1 << index.column())))
            return songRowFullText(r.tag, index.column()).value_or(columnText(r, index.column()));
        return shownText(r, index.column());
    case Qt::ForegroundRole:
        return fromWinColour(r.colour);
    case Qt::UserRole:
        return r.tag;
    default:
        return {};
    }
}

// Only the rows directly above and below are compared, ignoring case. Rows "Amazing Grace" and
// "amazing grace" next to each other both show their first lines; apart, they show titles alone.
QString SongListModel::shownTitle(int row) const
{
    const SongRow &r = m_rows.at(row);
    const auto sameTitle = [&](int other) {
        return other >= 0 && other < m_rows.size() &&
               m_rows.at(other).text.compare(r.text, Qt::CaseInsensitive) == 0;
    };
    if (!sameTitle(row - 1) && !sameTitle(row + 1))
        return r.text;
    QString line = r.firstLine;
    // A null firstLine means the row did not carry one; the line is read once by tag and cached,
    // an empty string caching "no line" so it is not read again.
    if (line.isNull()) {
        auto read = m_firstLines.find(r.tag);
        if (read == m_firstLines.end())
            read = m_firstLines.insert(r.tag, songFirstLine(r.tag).value_or(QString()));
        line = *read;
    }
    return line.isEmpty() ? r.text : r.text + QStringLiteral(" \u2014 ") + line;
}

QVariant SongListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Headings given through setHeadings win; without one, Found and No. have fixed names and
    // other columns are blank.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return m_headings.value(section, section == FoundColumn      ? QStringLiteral("Found")
                                         : section == SongbookColumn ? QStringLiteral("No.")
                                                                     : QString());
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SongListModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    // Every valid cell can be dragged; only the key column, and only while m_keysEditable is set,
    // can be edited.
    return flags | Qt::ItemIsDragEnabled |
           (m_keysEditable && index.column() == 1 ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool SongListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_rows.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

bool SongListModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                             const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || sourceRow < 0 || count < 1 ||
        sourceRow + count > m_rows.size() || destinationChild < 0 ||
        destinationChild > m_rows.size())
        return false;
    // beginMoveRows refuses a move that would leave the rows where they are, e.g. a destination
    // inside the moved range or just after it.
    if (!beginMoveRows({}, sourceRow, sourceRow + count - 1, {}, destinationChild))
        return false;
    QList<SongRow> moved = m_rows.mid(sourceRow, count);
    m_rows.remove(sourceRow, count);
    // destinationChild counts rows before removal. Moving A of A B C D to 4: after removal B C D,
    // to is 3, giving B C D A.
    const int to = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (int i = 0; i < count; ++i)
        m_rows.insert(to + i, moved.at(i));
    endMoveRows();
    return true;
}

QList<SongRow> SongListModel::inSortOrder(QList<SongRow> rows) const
{
    // A negative sort column means no sort was chosen, so rows keep the order given.
    if (m_sortColumn < 0)
        return rows;
    const QList<int> order = sortedOrder(rows);
    QList<SongRow> sorted;
    sorted.reserve(rows.size());
    for (int i : order)
        sorted.append(std::move(rows[i]));
    return sorted;
}

// Rows are updated in place rather than by a reset, so views keep selection and scroll: the extra
// tail is removed first, then differing rows are replaced, then new rows appended.
void SongListModel::replaceRows(QList<SongRow> rows, MoreRows more)
{
    m_more = std::move(more);
    rows = inSortOrder(std::move(rows));
    const int held = int(m_rows.size());
    const int given = int(rows.size());
    if (given < held) {
        beginRemoveRows({}, given, held - 1);
        m_rows.resize(given);
        endRemoveRows();
    }
    int first = -1;
    int last = -1;
    for (int i = 0; i < std::min(held, given); ++i) {
        if (m_rows.at(i) == rows.at(i))
            continue;
        first = first < 0 ? i : first;
        last = i;
        // The cached first line is dropped under the replaced row's tag.
        m_firstLines.remove(m_rows.at(i).tag);
        m_rows[i] = std::move(rows[i]);
    }
    if (given > held) {
        beginInsertRows({}, held, given - 1);
        for (int i = held; i < given; ++i)
            m_rows.append(std::move(rows[i]));
        endInsertRows();
    }
    // A title shows its first line when its neighbour has the same title: they change too.
    if (first >= 0)
        emit dataChanged(index(std::max(first - 1, 0), 0),
                         index(std::min(last + 1, int(m_rows.size()) - 1), ColumnCount - 1));
}

void SongListModel::setRows(QList<SongRow> rows, MoreRows more)
{
    m_more = std::move(more);
    rows = inSortOrder(std::move(rows));
    beginResetModel();
    m_rows = std::move(rows);
    // A song's words may have changed since.
    m_firstLines.clear();
    endResetModel();
}

bool SongListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

// A page comes in the search's own order, after the rows already shown.
void SongListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more)
        return;
    // m_more is given the count of rows already held, as the offset of the next page. An empty
    // page clears it, so canFetchMore turns false and no more pages are asked for.
    QList<SongRow> more = m_more(int(m_rows.size()));
    if (more.isEmpty()) {
        m_more = {};
        return;
    }
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at + int(more.size()) - 1);
    m_rows.append(std::move(more));
    endInsertRows();
}

// The row is appended at the end, not placed by the current sort.
void SongListModel::appendRow(SongRow row)
{
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(std::move(row));
    endInsertRows();
}

void SongListModel::setSongRow(int row, SongRow songRow)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_firstLines.remove(songRow.tag);
    m_rows[row] = std::move(songRow);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void SongListModel::setColour(int row, int colour)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).colour == colour)
        return;
    m_rows[row].colour = colour;
    // Only the foreground role is named, so views redraw the colour without rereading other data.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::ForegroundRole});
}

// Colours are matched to rows by position; entries past the shorter list are ignored. One
// dataChanged spans the first to the last row that changed.
void SongListModel::setColours(const QList<int> &colours)
{
    const int n = int(qMin(colours.size(), m_rows.size()));
    int first = -1;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (m_rows.at(i).colour == colours.at(i))
            continue;
        first = first < 0 ? i : first;
        last = i;
        m_rows[i].colour = colours.at(i);
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1), {Qt::ForegroundRole});
}

void SongListModel::setHeadings(const QStringList &headings)
{
    m_headings = headings;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// Indexes are sorted rather than rows, so sort can map each old row to its new place.
QList<int> SongListModel::sortedOrder(const QList<SongRow> &rows) const
{
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Rows of the same key, style or notes stand in title order.
    if (m_sortColumn != 0)
        sortByCollation(order, [&](int i) -> const QString & { return rows.at(i).text; });
    if (m_sortColumn == SongbookColumn) {
        QStringList texts;
        texts.reserve(rows.size());
        for (const SongRow &row : rows)
            texts.append(songbookSortText(row));
        sortByCollation(
            order, [&](int i) -> const QString & { return texts.at(i); }, m_sortOrder);
    } else {
        sortByCollation(
            order, [&](int i) -> const QString & { return columnText(rows.at(i), m_sortColumn); },
            m_sortOrder);
    }
    // A nonzero rank anywhere puts lower ranks first; stable_sort keeps the column order within
    // each rank.
    if (std::any_of(rows.begin(), rows.end(), [](const SongRow &r) { return r.rank != 0; }))
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return rows.at(a).rank < rows.at(b).rank; });
    return order;
}

// newRow maps each old row to its new one: for sorted [2, 0, 1], newRow[2] = 0, newRow[0] = 1 and
// newRow[1] = 2. Persistent indexes, such as the selection, follow their rows through it.
void SongListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QList<int> sorted = sortedOrder(m_rows);
    QList<int> newRow(m_rows.size());
    QList<SongRow> rows;
    rows.reserve(m_rows.size());
    for (int i = 0; i < sorted.size(); ++i) {
        newRow[sorted[i]] = i;
        rows.append(m_rows.at(sorted[i]));
    }
    m_rows = std::move(rows);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(this->index(newRow.at(index.row()), index.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SongListModel::setSongbookNumbers(QHash<int, QString> numbers)
{
    m_songbookNumbers = std::move(numbers);
    // Rows ordered by the numbers take their places by the new ones.
    if (m_sortColumn == SongbookColumn)
        sort(m_sortColumn, m_sortOrder);
    else if (!m_rows.isEmpty())
        emit dataChanged(index(0, SongbookColumn), index(rowCount() - 1, SongbookColumn));
}

QString SongListModel::songbookSortText(const SongRow &row) const
{
    // Padded to one length, so that "12" stands before "120" and "12a" after "12"; songs
    // without a number come last.
    constexpr qsizetype Width = 20;
    const QString number = m_songbookNumbers.value(row.tag);
    if (number.isEmpty())
        return QString(Width + 1, u'9');
    // Only the leading digits are counted and padded to 20 with zeros: "12" and "12a" each get 18
    // zeros, "120" gets 17, "A1" gets 20. A run longer than 20 digits gets no padding.
    qsizetype digits = 0;
    while (digits < number.size() && number.at(digits).isDigit())
        ++digits;
    return QString(std::max<qsizetype>(0, Width - digits), u'0') + number;
}
