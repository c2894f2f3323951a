// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongListModel.h"

#include <QTreeView>

class QMimeData;

// A report-form list of songs: row text (title), hidden tag (SongID), sub-items 1 to 3
// (key, style, notes) and a row text colour. Rows are numbered from 1, as the data layer counts.
// Several rows may be selected at once (extended selection).
class SongListView : public QTreeView
{
    Q_OBJECT
public:
    explicit SongListView(QWidget *parent = nullptr);

    void clearRows();
    // Appends a row; returns its number (1-based).
    int addRow(int tag, const QString &text, const QString &sub1, const QString &sub2,
               const QString &sub3);
    // Replaces all rows at once (one model reset); the fast path of the fills.
    using Row = SongRow;
    void setRows(QList<Row> rows, SongListModel::MoreRows more = {});
    // The same for a list refilled as the user types: only the rows that changed are repainted.
    // Nothing stays selected and the list shows its first row, as after setRows().
    void replaceRows(QList<Row> rows, SongListModel::MoreRows more = {});
    void removeRow(int row);
    // Moves a row so that it stands at number to afterwards.
    void moveRow(int from, int to);

    // The sub-items, as subItem() numbers them.
    enum SubItem
    {
        KeySubItem = 1,
        StyleSubItem = 2,
        NotesSubItem = 3
    };

    int rowCount() const;
    // Every row, in the order shown.
    QList<Row> rows() const { return m_model->songRows(); }
    int tag(int row) const;
    QString text(int row) const;
    // sub 1 to 3.
    QString subItem(int row, int sub) const;
    // Windows colour 0x00BBGGRR.
    void setRowColour(int row, int colour);
    int rowColour(int row) const;
    // One colour per row from row 1 on, set in one go.
    void setRowColours(const QList<int> &colours);

    // Selection, by row number; 0 when nothing is current.
    int currentRow() const;
    // Makes the row current and the only selected one; 0 clears both.
    void setCurrentRow(int row);
    bool isRowSelected(int row) const;
    // Ascending row numbers.
    QList<int> selectedRows() const;
    // The selected rows themselves, in the order shown.
    QList<Row> selectedSongRows() const;

    // A width of 0 twips hides the column.
    void setHeadings(const QStringList &headings, const QList<int> &widthsTwips);
    // A search shows its songs a page at a time; this reads the pages not yet shown.
    void fetchAllRows();
    // Selects every row, those of pages not yet shown too: all of them are meant.
    void selectAll() override;
    SongListModel *songModel() const { return m_model; }

    // What a drag of the selected rows carries: their numbers and tags, and which view of which
    // program they come from.
    QMimeData *selectedRowsData() const;
    // The rows (from 1, ascending) of this view that data carries, each still holding the song it
    // held when dragged; none when data comes from elsewhere.
    QList<int> rowsDraggedFrom(const QMimeData *data) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    SongListModel *m_model;
};
