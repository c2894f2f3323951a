#pragma once

#include <QColor>
#include <QTreeView>

class SongListModel;

// A report-form list of songs: row text (title), hidden tag (SongID), sub-items 1 to 3
// (key, style, notes) and a row text colour. Rows are numbered from 1, as the data layer counts.
class SongListView : public QTreeView
{
    Q_OBJECT
public:
    explicit SongListView(QWidget *parent = nullptr);

    void clearRows();
    // Appends a row; returns its number (1-based).
    int addRow(int tag, const QString &text, const QString &sub1, const QString &sub2,
               const QString &sub3);
    // Appends many rows at once (one model reset); the fast path of the fills.
    struct Row
    {
        int tag = 0;
        QString text, sub1, sub2, sub3;
    };
    void setRows(QList<Row> rows);
    void removeRow(int row);
    void moveRow(int from, int to);

    int rowCount() const;
    int tag(int row) const;
    QString text(int row) const;
    QString subItem(int row, int sub) const;
    // Windows colour 0x00BBGGRR.
    void setRowColour(int row, int colour);
    int rowColour(int row) const;

    // Selection, by row number; 0 when nothing is selected.
    int currentRow() const;
    void setCurrentRow(int row);
    bool isRowSelected(int row) const;
    QList<int> selectedRows() const;

    void setHeadings(const QStringList &headings, const QList<int> &widthsTwips);
    SongListModel *songModel() const { return m_model; }

private:
    SongListModel *m_model;
};
