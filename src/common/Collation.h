// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>
#include <QList>
#include <QString>
#include <functional>

// The order in which lists and drop-downs show text: the user's locale, ignoring case, so that
// accented letters stand beside their base letter.
QCollator userCollator();

// Sorts indexes stably by text(index), in that order (descending for Qt::DescendingOrder).
// Texts of printable ASCII only, the usual song title, are keyed by each character's rank in
// the collator's order, which gives the collator's own order at a fraction of its cost.
void sortByCollation(QList<int> &indexes, const std::function<const QString &(int)> &text,
                     Qt::SortOrder order = Qt::AscendingOrder);
