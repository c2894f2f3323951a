// SPDX-License-Identifier: GPL-3.0-or-later
#include "Collation.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <string_view>

namespace {

constexpr char16_t FirstPrintable = 0x20;
constexpr char16_t LastPrintable = 0x7e;

bool isPrintableAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= FirstPrintable && c.unicode() <= LastPrintable;
    });
}

// Each printable ASCII character's rank (from 1) in the collator's order; characters the
// collator holds equal (a letter in either case) share a rank.
std::array<char, 128> asciiRanks(const QCollator &collator)
{
    QList<QString> characters;
    for (char16_t c = FirstPrintable; c <= LastPrintable; ++c)
        characters.append(QString(QChar(c)));
    std::stable_sort(characters.begin(), characters.end(), [&](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    std::array<char, 128> ranks{};
    char rank = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (i == 0 || collator.compare(characters.at(i - 1), characters.at(i)) != 0)
            ++rank;
        ranks[characters.at(i).at(0).unicode()] = rank;
    }
    return ranks;
}

// Sorts indexes stably by their positions' order under less(position, position), then maps back.
template <typename Less> void sortPositions(QList<int> &indexes, Less less, Qt::SortOrder order)
{
    QList<int> positions(indexes.size());
    std::iota(positions.begin(), positions.end(), 0);
    if (order == Qt::AscendingOrder)
        std::stable_sort(positions.begin(), positions.end(), less);
    else
        std::stable_sort(positions.begin(), positions.end(),
                         [&](int a, int b) { return less(b, a); });
    QList<int> sorted;
    sorted.reserve(indexes.size());
    for (const int position : positions)
        sorted.append(indexes.at(position));
    indexes = std::move(sorted);
}

} // namespace

QCollator userCollator()
{
    // The C locale orders by code point, which puts accented letters after "Z".
    const QLocale system;
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void sortByCollation(QList<int> &indexes, const std::function<const QString &(int)> &text,
                     Qt::SortOrder order)
{
    const bool allAscii = std::all_of(indexes.cbegin(), indexes.cend(),
                                      [&](int i) { return isPrintableAscii(text(i)); });
    if (allAscii) {
        static const std::array<char, 128> ranks = asciiRanks(userCollator());
        // Every key in one buffer: one allocation, and keys side by side for the comparisons.
        std::string keys;
        QList<qsizetype> starts;
        starts.reserve(indexes.size() + 1);
        for (const int i : indexes) {
            starts.append(qsizetype(keys.size()));
            for (const QChar c : text(i))
                keys.push_back(ranks[c.unicode()]);
        }
        starts.append(qsizetype(keys.size()));
        const auto key = [&](int position) {
            return std::string_view(keys.data() + starts.at(position),
                                    starts.at(position + 1) - starts.at(position));
        };
        sortPositions(
            indexes, [&](int a, int b) { return key(a) < key(b); }, order);
        return;
    }
    const QCollator collator = userCollator();
    QList<QCollatorSortKey> keys;
    keys.reserve(indexes.size());
    for (const int i : indexes)
        keys.append(collator.sortKey(text(i)));
    sortPositions(
        indexes, [&](int a, int b) { return keys.at(a) < keys.at(b); }, order);
}
