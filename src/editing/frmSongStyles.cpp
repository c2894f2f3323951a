// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSongStyles.h"

#include "ControlKit.h"
#include "ListFills.h"
#include "Prompter.h"
#include "SongDatabase.h"
#include "StyleQuestions.h"
#include "Twips.h"

#include <QListWidget>
#include <QPushButton>

frmSongStyles::frmSongStyles(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSongStyles"));
    setWindowTitle(QStringLiteral("Song Styles"));
    setFont(designFont());
    setFixedSize(twipsToPixelsX(6615), twipsToPixelsY(4200));

    // The list shows one entry per style. Each item carries the style's id in its UserRole data,
    // which is what edits and deletes act on.
    m_lstSongStyles = placed(new QListWidget(this), "lstSongStyles", QRect(120, 120, 4935, 3960));
    m_cmdAdd = addButton(this, "cmdAdd", QStringLiteral("Add"), QRect(5160, 120, 1335, 375));
    m_cmdEdit = addButton(this, "cmdEdit", QStringLiteral("Edit"), QRect(5160, 600, 1335, 375));
    m_cmdDelete =
        addButton(this, "cmdDelete", QStringLiteral("Delete"), QRect(5160, 1080, 1335, 375));
    // Escape presses Close through the dialog's own reject.
    m_cmdClose = addButton(this, "cmdClose", QStringLiteral("Close"), QRect(5160, 3720, 1335, 375));

    connect(m_cmdAdd, &QPushButton::clicked, this, &frmSongStyles::cmdAdd_Click);
    connect(m_cmdEdit, &QPushButton::clicked, this, &frmSongStyles::cmdEdit_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmSongStyles::cmdDelete_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on an entry runs the same path as Edit, on the selected row.
    connect(m_lstSongStyles, &QListWidget::itemDoubleClicked, this, &frmSongStyles::cmdEdit_Click);

    fillList();
}

// Only the first selected item counts. An empty selection gives -1, and every caller returns early
// on it.
int frmSongStyles::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_lstSongStyles->selectedItems();
    return selected.isEmpty() ? -1 : m_lstSongStyles->row(selected.first());
}

void frmSongStyles::fillList()
{
    // A failed read is only reported; the list is not cleared here.
    if (!FillStyleList(m_lstSongStyles))
        tellStyleError();
}

// The list is refilled and the signal emitted even when the change failed, so both this list and
// the opener's style filter show what the database now holds.
void frmSongStyles::afterChange(bool changed)
{
    if (!changed)
        tellStyleError();
    fillList();
    emit stylesChanged();
}

void frmSongStyles::cmdAdd_Click()
{
    const QString description = askStyleDescription(QStringLiteral(" Add Song Style"));
    // An empty answer means nothing to add. Nothing is changed and no signal is sent.
    if (description.isEmpty())
        return;
    afterChange(AddStyle(description));
}

void frmSongStyles::cmdEdit_Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QListWidgetItem *item = m_lstSongStyles->item(row);
    // The list may show the name cut: accepting the default must keep all of it.
    const QString description =
        askStyleDescription(QStringLiteral(" Edit Song Style"),
                            item->toolTip().isEmpty() ? item->text() : item->toolTip());
    if (description.isEmpty())
        return;
    // The style is updated by the id stored in the item, not by its row or its shown text.
    afterChange(UpdateStyle(item->data(Qt::UserRole).toInt(), description));
}

void frmSongStyles::cmdDelete_Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QListWidgetItem *item = m_lstSongStyles->item(row);
    // The tooltip is preferred for the same reason as in Edit: the shown text may be the cut name.
    if (!confirmStyleDelete(item->toolTip().isEmpty() ? item->text() : item->toolTip()))
        return;
    afterChange(DeleteStyle(item->data(Qt::UserRole).toInt()));
}
