// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"

#include "Collation.h"

#include <QWheelEvent>

// Keeps a drop-down's entries with integer data: fixed entries sit at the front, counted by
// m_fixedCount, and the rest are appended or, in a sorted box, placed by binary search under one
// locale collator. Every insert goes through insertEntry, which keeps Qt from selecting an entry
// by itself.
int compareEntryTexts(const QString &a, const QString &b)
{
    static const QCollator collator = userCollator();
    return collator.compare(a, b);
}

ComboBox::ComboBox(QWidget *parent, bool sorted) : QComboBox(parent), m_sorted(sorted)
{
    // Not WheelFocus: a wheel turned over the window must not take the focus and choose.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, &ComboBox::entryClicked);
}

void ComboBox::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void ComboBox::clearEntries()
{
    clear();
    // The fixed count must fall to zero with the entries, or the sorted search would start past
    // entries that no longer exist.
    m_fixedCount = 0;
}

int ComboBox::addFixedEntry(const QString &text, int itemData)
{
    return insertEntry(m_fixedCount++, text, itemData);
}

int ComboBox::insertEntry(int at, const QString &text, int itemData)
{
    const int selected = currentIndex();
    insertItem(at, text, itemData);
    // Qt selects the first item put into an empty box; the selection goes back to none (-1 stays
    // -1).
    if (selected < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
    return at;
}

int ComboBox::addEntry(const QString &text, int itemData)
{
    int at = count();
    if (m_sorted) {
        // After every entry that does not sort after the new one: equal texts keep their order.
        int low = m_fixedCount;
        int high = count();
        while (low < high) {
            const int mid = (low + high) / 2;
            // Upper bound: with fixed, "a", "b", "b", "c" and text "b", low ends at 4, after both
            // "b"s.
            if (compareEntryTexts(itemText(mid), text) <= 0)
                low = mid + 1;
            else
                high = mid;
        }
        at = low;
    }
    return insertEntry(at, text, itemData);
}

int ComboBox::entryData(int index) const
{
    return itemData(index).toInt();
}

int ComboBox::findEntryData(int itemData) const
{
    for (int i = 0; i < count(); ++i) {
        if (entryData(i) == itemData)
            return i;
    }
    return -1;
}

void ComboBox::selectEntry(int index)
{
    setCurrentIndex(index);
    // Emits even when the index is unchanged or -1.
    emit entryClicked();
}
