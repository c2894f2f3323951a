/*
 * Implements the integer-data drop-down. When the box is sorted, addEntry finds its slot by a
 * binary search under compareEntryTexts, and it undoes the selection Qt makes when a box holds no
 * selection. selectEntry and a user's activation both end in entryClicked. compareEntryTexts folds
 * case, then ranks each character by class before comparing code points.
 */
#include "ComboBox.h"

namespace {

// Ranks a case-folded character by class: 0 for anything else, 1 for a digit, 2 for a letter.
// Spaces and punctuation therefore sort first.
int charClass(QChar c)
{
    if (c.isLetter())
        return 2;
    if (c.isDigit())
        return 1;
    return 0;
}

} // namespace

int compareEntryTexts(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = a.at(i).toCaseFolded();
        const QChar cb = b.at(i).toCaseFolded();
        if (ca == cb)
            continue;
        const int classA = charClass(ca);
        const int classB = charClass(cb);
        if (classA != classB)
            return classA < classB ? -1 : 1;
        // Both characters are in the same class, so code points decide: "A" and "B" fold to 0x61
        // and 0x62, which puts "A" first.
        return ca.unicode() < cb.unicode() ? -1 : 1;
    }
    // Every shared character is equal, so the shorter text comes first: "ABC" before "ABCD".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

ComboBox::ComboBox(QWidget *parent, bool sorted) : QComboBox(parent), m_sorted(sorted)
{
    connect(this, &QComboBox::activated, this, &ComboBox::entryClicked);
}

void ComboBox::clearEntries()
{
    clear();
}

int ComboBox::addEntry(const QString &text, int itemData)
{
    int at = count();
    if (m_sorted) {
        // After every entry that does not sort after the new one: equal texts keep their order.
        int low = 0;
        int high = count();
        while (low < high) {
            const int mid = (low + high) / 2;
            // An upper-bound search, because ties move right. Adding "B" to "A", "B", "B" ends
            // with low at 3, after both existing entries.
            if (compareEntryTexts(itemText(mid), text) <= 0)
                low = mid + 1;
            else
                high = mid;
        }
        at = low;
    }
    const int selected = currentIndex();
    insertItem(at, text, itemData);
    // Inserting into a box with no selection can make Qt select an entry, so the selection is
    // cleared again. A selection that already existed is left as it was.
    if (selected < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
    return at;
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
    emit entryClicked();
}
