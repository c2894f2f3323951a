// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryBrowser.h"

#include "ComboBox.h"
#include "ListFills.h"
#include "Marks.h"
#include "Prompter.h"
#include "SearchField.h"
#include "SongDatabase.h"
#include "SongListView.h"

#include <QLabel>
#include <QTabBar>
#include <algorithm>

// The six widgets are only pointed at. Each call reads their state and changes them in place, so
// all of them must outlive the browser.
LibraryBrowser::LibraryBrowser(SongListView *library, ComboBox *styles, QTabBar *tabs,
                               SearchField *search, QLabel *count, SongListView *setList)
    : m_library(library), m_styles(styles), m_tabs(tabs), m_search(search), m_count(count),
      m_setList(setList)
{
    // After the list's first paint: counting every match must not hold the list.
    m_countLater.setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop. start() on a timer that is
    // already waiting restarts it, so several refills in one pass are counted only once.
    m_countLater.setInterval(0);
    // With the label as the context object, the connection goes away when the label is destroyed.
    QObject::connect(&m_countLater, &QTimer::timeout, m_count, [this] { showCount(); });
}

// Worked: (12, "HYMN", "B") gives "12 songs match (style HYMN, titles from B)" and (0, "", "")
// gives "0 songs match". Any negative count gives "Matches not counted", still followed by the
// filters.
QString searchCountCaption(int count, const QString &style, const QString &letter)
{
    QString caption = count < 0    ? QStringLiteral("Matches not counted")
                      : count == 1 ? QStringLiteral("1 song matches")
                                   : QStringLiteral("%1 songs match").arg(count);
    QStringList narrowed;
    if (!style.isEmpty())
        narrowed.append(QStringLiteral("style ") + style);
    if (!letter.isEmpty())
        narrowed.append(QStringLiteral("titles from ") + letter);
    if (!narrowed.isEmpty())
        caption += QStringLiteral(" (") + narrowed.join(QStringLiteral(", ")) + u')';
    return caption;
}

void LibraryBrowser::showCount()
{
    // When no words are searched, nothing is counted and the label is emptied.
    if (m_search->text().isEmpty()) {
        m_count->clear();
        return;
    }
    const int style = m_styles->currentIndex();
    // No entry chosen (-1) counts as style 0, which the caption leaves out.
    const int styleId = style >= 0 ? m_styles->entryData(style) : 0;
    const QString letter = m_tabs->tabText(m_tabs->currentIndex());
    const int count = searchSongCount(styleId, letter, m_search->text());
    // A failed count, below 0, puts the engine's reason in the tooltip. A good count removes an
    // old reason.
    m_count->setToolTip(count < 0 ? LastErrorText() : QString());
    // The tab "-" and style 0 narrow nothing, so they are passed as empty and the caption names no
    // filter for them.
    m_count->setText(searchCountCaption(count, styleId != 0 ? m_styles->currentText() : QString(),
                                        letter != QLatin1String("-") ? letter : QString()));
}

void LibraryBrowser::tellLibraryNotRead()
{
    TellFillFailed(QStringLiteral("The songs of the library could not be read, so the library "
                                  "list shows none of them."),
                   QStringLiteral("Song Library Not Read"));
}

void LibraryBrowser::refill()
{
    const int style = m_styles->currentIndex();
    const int styleId = style >= 0 ? m_styles->entryData(style) : 0;
    if (!FillSongSearch(m_library, styleId, m_tabs->tabText(m_tabs->currentIndex()),
                        m_search->text()))
        tellLibraryNotRead();
    // Marks are shown whether or not the fill succeeded.
    ShowMarks(m_library);
    m_countLater.start();
}

void LibraryBrowser::searchEdited()
{
    const bool searching = !m_search->text().isEmpty();
    // Only the step from an empty field to words resets the filters. m_searching keeps the
    // previous state, so later edits keep a style or tab chosen in the meantime.
    if (searching && !m_searching)
        clearFilters();
    m_searching = searching;
    refill();
}

void LibraryBrowser::clearFilters()
{
    // Blocked so that the two changes below do not emit the widgets' change signals, which would
    // reach whatever listens for a new style or tab.
    const QSignalBlocker styles(m_styles);
    const QSignalBlocker tabs(m_tabs);
    // A result below 0 from the search for the entry carrying 0 falls back to the first entry.
    m_styles->setCurrentIndex(std::max(m_styles->findEntryData(0), 0));
    m_tabs->setCurrentIndex(0);
}

void LibraryBrowser::fillAtStart()
{
    {
        // The blocker ends with this block, before the list is filled, so only the combo's own
        // filling is kept quiet.
        const QSignalBlocker blocker(m_styles);
        if (!FillStyleCombo(m_styles, 0, {}, true))
            TellStylesNotRead();
    }
    // Style 0 is passed whatever the combo shows, matching the "< ALL >" it was just filled with.
    if (!FillSongSearch(m_library, 0, m_tabs->tabText(m_tabs->currentIndex()), m_search->text()))
        tellLibraryNotRead();
    ShowMarks(m_library);
    m_countLater.start();
}

void LibraryBrowser::showAll()
{
    {
        // Blocked so that clearing the field does not emit its change signal.
        const QSignalBlocker blocker(m_search);
        m_search->clear();
    }
    // Reset so that the next word typed clears the filters again.
    m_searching = false;
    clearFilters();
    // The list is filled with the values just set. The count is cleared rather than scheduled,
    // because the field is now empty.
    if (!FillSongSearch(m_library, 0, QStringLiteral("-"), {}))
        tellLibraryNotRead();
    ShowMarks(m_library);
    m_count->clear();
}

void LibraryBrowser::refillStyles(int selectId, const QString &selectText)
{
    // Signals are not blocked here, so a changed selection reaches the combo's listeners.
    if (!FillStyleCombo(m_styles, selectId, selectText, true))
        TellStylesNotRead();
}

int LibraryBrowser::currentSongId() const
{
    const int row = m_library->currentRow();
    // Rows count from 1 here, as in markSelected. Row 0 or an empty list gives 0.
    return m_library->rowCount() > 0 && row > 0 ? m_library->tag(row) : 0;
}

void LibraryBrowser::deleteCurrent()
{
    const int row = m_library->currentRow();
    // This is the same guard as in currentSongId: without a song row, nothing happens.
    if (m_library->rowCount() == 0 || row == 0)
        return;
    const int songId = m_library->tag(row);
    if (!Prompter::ask(
            QStringLiteral("Delete Song: ") + m_library->text(row) +
                QStringLiteral(" - Are you sure you want to permanently delete this song?"),
            QStringLiteral("Delete Song"), QMessageBox::No))
        return;
    // On failure the list rows, the set list and the marks stay as they were.
    if (!DeleteSong(songId)) {
        Prompter::tell(QStringLiteral("The selected song could not be deleted! Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Delete Error"));
        return;
    }
    m_library->removeRow(row);
    UnmarkSong(songId);
    // Runs from the last row back, so removing a row does not shift rows not yet checked. Every
    // copy of the song in the set list is removed.
    for (int r = m_setList->rowCount(); r >= 1; --r) {
        if (m_setList->tag(r) == songId)
            m_setList->removeRow(r);
    }
    m_library->setFocus();
}

void LibraryBrowser::markSelected(bool used)
{
    // Each selected row from 1 to rowCount is marked in the store and recoloured at once, rather
    // than through ShowMarks.
    for (int row = 1; row <= m_library->rowCount(); ++row) {
        if (!m_library->isRowSelected(row))
            continue;
        if (used)
            MarkUsed(m_library->tag(row), UsageMarking::ByHand);
        else
            MarkUnused(m_library->tag(row));
        m_library->setRowColour(row, used ? UsedColour : NoMarkColour);
    }
}

void LibraryBrowser::resetMarks()
{
    // The store is cleared first, so ShowMarks then finds no marks to show.
    ClearMarks();
    ShowMarks(m_library);
}
