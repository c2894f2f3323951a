#pragma once

#include <QComboBox>

// A drop-down whose entries carry an integer item data. A sorted one keeps its entries in
// case-insensitive text order. Choosing an entry, by the user or from code through
// selectEntry(), emits entryClicked(): the windows refill dependent lists from that one handler.
// Adding entries never selects one (Qt would select the first entry of an empty drop-down).
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr, bool sorted = false);

    bool isSorted() const { return m_sorted; }
    void clearEntries();
    // Returns the position the entry took.
    int addEntry(const QString &text, int itemData = 0);
    int entryData(int index) const;
    // First entry with that item data, or -1.
    int findEntryData(int itemData) const;
    // Selects the entry at index (-1: none) and raises entryClicked() as a user's choice does.
    void selectEntry(int index);

signals:
    void entryClicked();

private:
    bool m_sorted;
};

// The order of a sorted drop-down: case-insensitive, and a character that is neither a letter
// nor a digit comes before digits and letters, so "< ALL >" stands before "1980S" and "ANTHEM".
int compareEntryTexts(const QString &a, const QString &b);
