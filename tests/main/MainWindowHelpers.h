// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsStore.h"
#include "SongListView.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTest>

// Small helpers shared by the main window's tests.

// Every key of the settings store, as the program keeps it.
inline QStringList storedKeys()
{
    return SettingsStore().allKeys();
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

// Triggers a menu entry or toolbar button by name; it must be enabled.
#define TRIGGER(window, name)                                                                      \
    do {                                                                                           \
        QAction *action_ = (window)->findChild<QAction *>(QStringLiteral(name));                   \
        QVERIFY2(action_, name);                                                                   \
        QVERIFY2(action_->isEnabled(), name);                                                      \
        action_->trigger();                                                                        \
    } while (false)
