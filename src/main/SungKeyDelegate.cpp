// SPDX-License-Identifier: GPL-3.0-or-later
#include "SungKeyDelegate.h"

#include "KeyTable.h"
#include "SongListModel.h"

#include <QComboBox>

SungKeyDelegate::SungKeyDelegate(Chosen chosen, QObject *parent)
    : QStyledItemDelegate(parent), m_chosen(std::move(chosen))
{}

QWidget *SungKeyDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &index) const
{
    // Only a SongListModel can supply the row's song, so any other model gets no editor.
    const auto *model = qobject_cast<const SongListModel *>(index.model());
    // A song without a key of its own has no key to be moved from.
    if (!model || keyStepped(model->songRow(index.row()).sub1, 0).isEmpty())
        return nullptr;
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cboSungKey"));
    combo->addItems(KeyNames().mid(1));
    // Chosen is done: the list takes it at once.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        emit const_cast<SungKeyDelegate *>(this)->commitData(combo);
        emit const_cast<SungKeyDelegate *>(this)->closeEditor(combo);
    });
    return combo;
}

void SungKeyDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const SongListModel *>(index.model());
    auto *combo = static_cast<QComboBox *>(editor);
    // When the sung key name is not in the list, findText gives -1 and nothing is selected.
    combo->setCurrentIndex(combo->findText(sungKeyName(model->songRow(index.row()))));
}

void SungKeyDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                   const QModelIndex &index) const
{
    const auto *combo = static_cast<QComboBox *>(editor);
    // With nothing selected, nothing is passed on. The model's row is 0-based while chosen counts
    // from 1, so row 0 is passed as 1.
    if (combo->currentIndex() >= 0)
        m_chosen(index.row() + 1, combo->currentText());
}
