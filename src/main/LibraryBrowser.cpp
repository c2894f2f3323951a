#include "LibraryBrowser.h"

#include "ComboBox.h"
#include "ListFills.h"
#include "Marks.h"
#include "Prompter.h"
#include "SearchField.h"
#include "SongDatabase.h"
#include "SongListView.h"

#include <QTabBar>
#include <algorithm>

LibraryBrowser::LibraryBrowser(SongListView *library, ComboBox *styles, QTabBar *tabs,
                               SearchField *search, SongListView *setList)
    : m_library(library), m_styles(styles), m_tabs(tabs), m_search(search), m_setList(setList)
{}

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
    ShowMarks(m_library);
}

void LibraryBrowser::searchEdited()
{
    const bool searching = !m_search->text().isEmpty();
    if (searching && !m_searching)
        clearFilters();
    m_searching = searching;
    refill();
}

void LibraryBrowser::clearFilters()
{
    const QSignalBlocker styles(m_styles);
    const QSignalBlocker tabs(m_tabs);
    m_styles->setCurrentIndex(std::max(m_styles->findEntryData(0), 0));
    m_tabs->setCurrentIndex(0);
}

void LibraryBrowser::fillAtStart()
{
    {
        const QSignalBlocker blocker(m_styles);
        if (!FillStyleCombo(m_styles, 0, {}, true))
            TellStylesNotRead();
    }
    if (!FillSongSearch(m_library, 0, m_tabs->tabText(m_tabs->currentIndex()), m_search->text()))
        tellLibraryNotRead();
    ShowMarks(m_library);
}

void LibraryBrowser::showAll()
{
    {
        const QSignalBlocker blocker(m_search);
        m_search->clear();
    }
    m_searching = false;
    clearFilters();
    if (!FillSongSearch(m_library, 0, QStringLiteral("-"), {}))
        tellLibraryNotRead();
    ShowMarks(m_library);
}

void LibraryBrowser::refillStyles(int selectId, const QString &selectText)
{
    if (!FillStyleCombo(m_styles, selectId, selectText, true))
        TellStylesNotRead();
}

int LibraryBrowser::currentSongId() const
{
    const int row = m_library->currentRow();
    return m_library->rowCount() > 0 && row > 0 ? m_library->tag(row) : 0;
}

void LibraryBrowser::deleteCurrent()
{
    const int row = m_library->currentRow();
    if (m_library->rowCount() == 0 || row == 0)
        return;
    const int songId = m_library->tag(row);
    if (!Prompter::ask(
            QStringLiteral("Delete Song: ") + m_library->text(row) +
                QStringLiteral(" - Are you sure you want to permanently delete this song?"),
            QStringLiteral("Delete Song"), QMessageBox::No))
        return;
    if (!DeleteSong(songId)) {
        Prompter::tell(QStringLiteral("The selected song could not be deleted! Error: ") +
                           LastErrorText(),
                       Prompter::Icon::Exclamation, QStringLiteral("Delete Error"));
        return;
    }
    m_library->removeRow(row);
    UnmarkSong(songId);
    for (int r = m_setList->rowCount(); r >= 1; --r) {
        if (m_setList->tag(r) == songId)
            m_setList->removeRow(r);
    }
    m_library->setFocus();
}

void LibraryBrowser::markSelected(bool used)
{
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
    ClearMarks();
    ShowMarks(m_library);
}
