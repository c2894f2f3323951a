// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongbookColumn.h"

#include "ProgramSettings.h"
#include "Settings.h"
#include "SongDetails.h"
#include "SongListView.h"
#include "Twips.h"

#include <QAction>
#include <QHeaderView>

namespace {

// The width the column gets each time it is shown, in twips.
constexpr int ColumnWidthTwips = 700;

} // namespace

SongbookColumn::SongbookColumn(SongListView *view) : QObject(view), m_view(view)
{
    // The action hangs on the header; with ActionsContextMenu the header's context menu lists it.
    m_mnSongbookColumn = new QAction(QStringLiteral("Songbook Number"), view->header());
    m_mnSongbookColumn->setObjectName(QStringLiteral("mnSongbookColumn"));
    m_mnSongbookColumn->setCheckable(true);
    view->header()->addAction(m_mnSongbookColumn);
    view->header()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // triggered carries the new checked state, so one click both stores and applies the choice.
    connect(m_mnSongbookColumn, &QAction::triggered, this, &SongbookColumn::setShown);
    // Every model reset brings new rows, so their numbers are read again.
    connect(view->songModel(), &QAbstractItemModel::modelReset, this, &SongbookColumn::refresh);

    // Only a stored "1" shows the column. showColumn applies the choice without storing it, so
    // startup writes nothing.
    showColumn(readSetting(SettingKey::ShowSongbookNumbers) == u"1");
}

bool SongbookColumn::isShown() const
{
    return !m_view->isColumnHidden(SongListModel::SongbookColumn);
}

void SongbookColumn::setShown(bool shown)
{
    storeSetting(SettingKey::ShowSongbookNumbers,
                 shown ? QStringLiteral("1") : QStringLiteral("0"));
    showColumn(shown);
}

void SongbookColumn::showColumn(bool shown)
{
    // Keeps the check mark in step when the choice comes from the setting rather than the menu.
    m_mnSongbookColumn->setChecked(shown);
    m_view->setColumnHidden(SongListModel::SongbookColumn, !shown);
    if (shown)
        m_view->setColumnWidth(SongListModel::SongbookColumn, twipsToPixelsX(ColumnWidthTwips));
    refresh();
}

void SongbookColumn::refresh()
{
    // While hidden, nothing is read.
    if (!isShown())
        return;
    // Numbers that cannot be read leave the column empty; the list itself is whole.
    m_view->songModel()->setSongbookNumbers(songbookNumbers().value_or(QHash<int, QString>()));
}
