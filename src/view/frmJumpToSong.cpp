// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmJumpToSong.h"

#include "ListFills.h"
#include "Marks.h"
#include "PerformanceValues.h"
#include "SongListView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

// Fills the list once, from values.SongList as it stands when the dialog is built; a later change
// to the set list is not shown.
frmJumpToSong::frmJumpToSong(PerformanceValues &values, QWidget *parent)
    : QDialog(parent), m_values(values)
{
    setObjectName(QStringLiteral("frmJumpToSong"));
    setWindowTitle(QStringLiteral("Song List"));

    m_lvwSongList = new SongListView(this);
    m_lvwSongList->setObjectName(QStringLiteral("lvwSongList"));
    m_lvwSongList->setHeadings({QStringLiteral("Title"), QStringLiteral("Key"),
                                QStringLiteral("Style"), QStringLiteral("Notes")},
                               {3000, 1000, 2000, 0});
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter picks the selected row even while the list has the focus.
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // So that Cancel taking the focus never makes Enter cancel; Enter still goes to OK.
    m_cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lvwSongList);
    layout->addLayout(buttons);
    // The title takes what the style column leaves, so long titles show whole.
    m_lvwSongList->header()->setStretchLastSection(false);
    m_lvwSongList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    resize(640, 420);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmJumpToSong::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmJumpToSong::reject);
    // A double-click takes the same path as OK.
    connect(m_lvwSongList, &SongListView::doubleClicked, this, &frmJumpToSong::cmdOK_Click);

    QList<SongListView::Row> rows;
    rows.reserve(values.SongList.size());
    for (const SongRow &row : values.SongList)
        rows.append({row.tag, row.text, sungKeyText(row), row.sub2, {}});
    m_lvwSongList->setRows(rows);
    ShowMarks(m_lvwSongList);
    // CurrentSongIndex counts from 1, as this range check reads it: 0, or an index past the last
    // row, selects nothing.
    const int current = values.CurrentSongIndex;
    if (current >= 1 && current <= m_lvwSongList->rowCount())
        m_lvwSongList->setCurrentRow(current);
}

void frmJumpToSong::cmdOK_Click()
{
    // With no row chosen, OK is no jump; the focus mark alone is not a choice.
    const QList<int> rows = m_lvwSongList->selectedRows();
    // Without a selection JumpTarget stays as it was; the song view sets it to -1 beforehand and
    // reads a negative value as no jump.
    if (!rows.isEmpty())
        m_values.JumpTarget = rows.first();
    // Accepted even without a choice, so OK always closes the dialog.
    accept();
}
