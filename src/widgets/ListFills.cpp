// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListFills.h"

#include "ComboBox.h"
#include "Marks.h"
#include "Prompter.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "Twips.h"

#include <QListWidget>
#include <QSet>
#include <memory>

namespace {

// The rows a search reads at a time once the list is scrolled to its end: more than a list shows
// at once, few enough that a word found in every song costs no more than a few songs.
constexpr int SearchPageSize = 100;
// Rows read beyond a screenful at first, so that the list can be scrolled before it reads more.
constexpr int SpareRows = 5;
constexpr int FoundWidthTwips = 4000;

// The whole text of an entry shown cut, for its tooltip.
using FullText = std::optional<QString> (*)(int id);

bool fillCombo(ComboBox *combo, const QString &placeholder,
               const std::optional<QList<Entry>> &entries, FullText fullText, int selectId,
               const QString &selectText)
{
    combo->clearEntries();
    combo->addFixedEntry(placeholder, 0);
    if (!entries)
        return false;
    for (const Entry &entry : *entries) {
        const int at = combo->addEntry(entry.text, entry.id);
        if (entry.elided)
            combo->setItemData(at, fullText(entry.id).value_or(entry.text), Qt::ToolTipRole);
    }
    const int index = selectId == -1
                          ? combo->findText(selectText, Qt::MatchExactly | Qt::MatchCaseSensitive)
                          : combo->findEntryData(selectId);
    if (index >= 0)
        combo->selectEntry(index);
    else
        combo->setCurrentIndex(-1);
    return true;
}

// rows in the colours of their marks.
QList<SongRow> coloured(QList<SongRow> rows)
{
    QList<int> songIds;
    songIds.reserve(rows.size());
    for (const SongRow &row : rows)
        songIds.append(row.tag);
    const QList<int> colours = markColours(songIds);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].colour = colours.at(i);
    return rows;
}

// The rows a search reads before the list is shown: as many as the list shows at once.
int firstScreenRows(const SongListView *view)
{
    return view->viewport()->height() / std::max(1, view->fontMetrics().height()) + SpareRows;
}

bool fillView(SongListView *view, std::optional<QList<SongRow>> rows)
{
    if (!rows) {
        view->clearRows();
        return false;
    }
    view->setRows(std::move(*rows));
    return true;
}

} // namespace

bool FillSongView(SongListView *view, int styleId, const QString &prefix)
{
    return fillView(view, songRows(styleId, prefix));
}

bool FillSongSearch(SongListView *view, int styleId, const QString &prefix, const QString &text)
{
    if (view->isColumnHidden(SongListModel::FoundColumn) && !text.isEmpty())
        view->setColumnWidth(SongListModel::FoundColumn, twipsToPixelsX(FoundWidthTwips));
    view->setColumnHidden(SongListModel::FoundColumn, text.isEmpty());
    if (text.isEmpty())
        return FillSongView(view, styleId, prefix);
    // A number typed is first a hymn's number in a songbook or a CCLI number: those songs come
    // first, and are not listed again among the songs that hold the number in their text.
    std::optional<QList<SongRow>> numbered = numberedSongRows(styleId, prefix, text);
    const int firstRows = firstScreenRows(view);
    std::optional<QList<SongRow>> found = searchSongRows(styleId, prefix, text, 0, firstRows);
    if (!numbered || !found) {
        view->clearRows();
        return false;
    }
    QSet<int> numberedIds;
    for (const SongRow &row : std::as_const(*numbered))
        numberedIds.insert(row.tag);
    // The rows of the text's search left out so far, which the offsets of later pages count.
    auto leftOut = std::make_shared<int>(0);
    const auto withoutNumbered = [numberedIds, leftOut](QList<SongRow> page) {
        *leftOut += int(page.removeIf(
            [&numberedIds](const SongRow &row) { return numberedIds.contains(row.tag); }));
        return page;
    };
    SongListModel::MoreRows more;
    if (found->size() == firstRows) {
        const int first = int(numbered->size());
        more = [styleId, prefix, text, first, leftOut, withoutNumbered](int offset) {
            return coloured(withoutNumbered(
                searchSongRows(styleId, prefix, text, offset - first + *leftOut, SearchPageSize)
                    .value_or(QList<SongRow>())));
        };
    }
    // Coloured already: a row that stays as it was is not repainted for its colour.
    QList<SongRow> rows = coloured(*numbered + withoutNumbered(*found));
    // Typing a letter more mostly keeps the best matches where they stand.
    view->replaceRows(std::move(rows), std::move(more));
    return true;
}

int FindSongRow(const SongListView *view, int songId, bool presenceOnly)
{
    const int rows = view->rowCount();
    for (int row = 1; row <= rows; ++row) {
        if (view->tag(row) == songId)
            return presenceOnly ? 1 : row;
    }
    return 0;
}

void SelectComboEntry(ComboBox *combo, const QString &text, int itemData)
{
    int index = -1;
    if (!text.isEmpty())
        index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    else if (itemData != -1)
        index = combo->findEntryData(itemData);
    if (index >= 0)
        combo->selectEntry(index);
}

bool FillStyleCombo(ComboBox *combo, int selectId, const QString &selectText, bool showAll)
{
    return fillCombo(combo, showAll ? QStringLiteral("< ALL >") : QStringLiteral("< NONE >"),
                     styleEntries(), styleDescription, selectId, selectText);
}

bool FillStyleList(QListWidget *list)
{
    list->clear();
    const std::optional<QList<Entry>> styles = styleEntries();
    if (!styles)
        return false;
    for (const Entry &style : *styles) {
        auto *item = new QListWidgetItem(style.text, list);
        item->setData(Qt::UserRole, style.id);
        if (style.elided)
            item->setToolTip(styleDescription(style.id).value_or(style.text));
    }
    return true;
}

bool FillSongListCombo(ComboBox *combo, int selectId, const QString &selectText)
{
    return fillCombo(combo, QStringLiteral("< None >"), songListEntries(), songListDescription,
                     selectId, selectText);
}

bool SaveSongListItems(const SongListView *view, int songListId)
{
    QList<int> songIds;
    QList<SungKey> keys;
    songIds.reserve(view->rowCount());
    keys.reserve(view->rowCount());
    for (const SongRow &row : view->rows()) {
        songIds.append(row.tag);
        keys.append(row.sung);
    }
    return saveSongListItems(songListId, songIds, keys);
}

bool FillSongListItems(SongListView *view, int songListId)
{
    return fillView(view, songListRows(songListId));
}

void ShowMarks(SongListView *view)
{
    QList<int> songIds;
    songIds.reserve(view->rowCount());
    for (int row = 1; row <= view->rowCount(); ++row)
        songIds.append(view->tag(row));
    view->setRowColours(markColours(songIds));
}

void TellFillFailed(const QString &text, const QString &title)
{
    Prompter::tell(text + QStringLiteral("\n\nError: ") + LastErrorText(),
                   Prompter::Icon::Exclamation, title);
}

void TellStylesNotRead()
{
    TellFillFailed(QStringLiteral("The song styles could not be read, so the Song Style list "
                                  "offers none of them."),
                   QStringLiteral("Song Styles Not Read"));
}
