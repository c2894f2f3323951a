// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>
#include <functional>

// The set list's key column edited in place: a drop-down of the key names, the row's sung key
// chosen. The choice goes to chosen (row from 1, key name); the model itself is not written.
class SungKeyDelegate : public QStyledItemDelegate
{
public:
    using Chosen = std::function<void(int row, const QString &key)>;

    SungKeyDelegate(Chosen chosen, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    Chosen m_chosen;
};
