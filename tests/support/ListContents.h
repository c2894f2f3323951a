// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ComboBox.h"
#include "SongListView.h"

#include <QItemSelectionModel>
#include <QStringList>

// What a list shows, in its order, for comparing in one line, and its selection made by rows.

inline QStringList entriesOf(const ComboBox &combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.append(combo.itemText(i));
    return entries;
}

inline QList<int> tagsOf(const SongListView &view)
{
    QList<int> tags;
    for (int row = 1; row <= view.rowCount(); ++row)
        tags.append(view.tag(row));
    return tags;
}

inline QStringList titles(const SongListView *view)
{
    QStringList result;
    for (int row = 1; row <= view->rowCount(); ++row)
        result << view->text(row);
    return result;
}

inline QList<int> colours(const SongListView *view)
{
    QList<int> result;
    for (int row = 1; row <= view->rowCount(); ++row)
        result << view->rowColour(row);
    return result;
}

// Selects exactly these rows (1-based); the first becomes the current row.
inline void selectRows(SongListView *view, const QList<int> &rows)
{
    view->selectionModel()->clearSelection();
    for (int row : rows) {
        const QModelIndex index = view->model()->index(row - 1, 0);
        view->selectionModel()->select(index,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (!rows.isEmpty())
        view->selectionModel()->setCurrentIndex(view->model()->index(rows.first() - 1, 0),
                                                QItemSelectionModel::NoUpdate);
}

// Selects exactly the rows showing these titles.
inline void selectTitles(SongListView *view, const QStringList &wanted)
{
    QList<int> rows;
    for (int row = 1; row <= view->rowCount(); ++row) {
        if (wanted.contains(view->text(row)))
            rows << row;
    }
    selectRows(view, rows);
}
