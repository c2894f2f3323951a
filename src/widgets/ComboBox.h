// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A drop-down whose entries carry an integer item data. A sorted one keeps its entries in the
// user's locale order, ignoring case; entries added with addFixedEntry() (a placeholder such as
// "< ALL >") stay first. Choosing an entry, by the user or from code through selectEntry(), emits
// entryClicked(): the windows refill dependent lists from that one handler. The wheel chooses
// only while the drop-down has the focus; over a closed one it scrolls what lies beneath.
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
    // Appends an entry after the fixed ones and before every sorted one.
    int addFixedEntry(const QString &text, int itemData = 0);
    int entryData(int index) const;
    // First entry with that item data, or -1.
    int findEntryData(int itemData) const;
    // Selects the entry at index (-1: none) and raises entryClicked() as a user's choice does.
    void selectEntry(int index);

signals:
    void entryClicked();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    int insertEntry(int at, const QString &text, int itemData);

    bool m_sorted;
    int m_fixedCount = 0;
};

// The order of a sorted drop-down: the user's locale collation, ignoring case, so accented
// letters stand beside their base letter and punctuation before digits and letters.
int compareEntryTexts(const QString &a, const QString &b);
