// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSongs.h"

#include "ComboBox.h"
#include "ControlKit.h"
#include "ListFills.h"
#include "Prompter.h"
#include "SearchField.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "SongPreview.h"
#include "SongViewing.h"
#include "SongbookColumn.h"
#include "Twips.h"
#include "frmEditSong.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace {

// The index of the "Style" heading among Title, Key, Style and Notes, as set up in the
// constructor.
constexpr int StyleColumn = 2;
// The list's margins within the window, in twips: beside it and below it.
constexpr int ListWidthMargin = 240;
// With the constructor's 8415-twip window these margins give the 8175 by 7215 list placed there,
// so resizing keeps the same borders.
constexpr int ListHeightMargin = 1200;

// Each button is also an entry of the list's context menu (caption with its mnemonic) and has a
// key, so that every command is in reach of the keyboard.
struct ToolbarButton
{
    // The action's object name, and the string tbButtons_ButtonClick dispatches on.
    const char *key;
    QString tooltip;
    QString caption;
    QKeySequence shortcut;
    // The icon is looked up in the desktop theme first; this standard pixmap is used when the
    // theme has none.
    const char *themeIcon;
    QStyle::StandardPixmap fallback;
};

// A function-local static, built once on first use and shared by every frmSongs window.
const QList<ToolbarButton> &toolbarButtons()
{
    static const QList<ToolbarButton> buttons = {
        {"perform", QStringLiteral("Goto Song Performer"), QStringLiteral("&Goto Song Performer"),
         QKeySequence(Qt::Key_F5), "media-playback-start", QStyle::SP_MediaPlay},
        {"add", QStringLiteral("Add New Song"), QStringLiteral("&Add New Song..."),
         QKeySequence::New, "document-new", QStyle::SP_FileIcon},
        {"edit", QStringLiteral("Edit Song"), QStringLiteral("&Edit Song..."),
         QKeySequence(Qt::Key_F2), "document-edit", QStyle::SP_FileDialogDetailedView},
        {"delete", QStringLiteral("Delete Song"), QStringLiteral("&Delete Song..."),
         QKeySequence(Qt::Key_Delete), "edit-delete", QStyle::SP_TrashIcon},
        {"view", QStringLiteral("View Song"), QStringLiteral("&View Song"),
         QKeySequence(Qt::Key_F4), "document-preview", QStyle::SP_FileDialogContentsView},
        {"print",
         QStringLiteral("Print Song"),
         QStringLiteral("&Print Song"),
         {},
         "document-print",
         QStyle::SP_DialogSaveButton},
    };
    return buttons;
}

// For example, "Edit Song" with F2 becomes "Edit Song (F2)", while Print, which has no key, keeps
// its plain tooltip.
QString withKey(const QString &tooltip, const QKeySequence &key)
{
    return key.isEmpty() ? tooltip
                         : tooltip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                               QLatin1Char(')');
}

} // namespace

frmSongs::frmSongs(std::function<void()> showPerformer, QWidget *parent)
    : QWidget(parent), m_showPerformer(std::move(showPerformer))
{
    setObjectName(QStringLiteral("frmSongs"));
    setWindowTitle(QStringLiteral("Song Editor"));
    setFont(designFont());

    m_tbButtons = placed(new QToolBar(this), "tbButtons");
    m_tbButtons->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_tbButtons->setIconSize(QSize(24, 24));
    m_mnSongs = new QMenu(this);
    m_mnSongs->setObjectName(QStringLiteral("mnSongs"));
    // Each action is added to both the toolbar and the context menu, so a click in either, or the
    // shortcut, runs the same handler.
    for (const ToolbarButton &b : toolbarButtons()) {
        const QString key = QLatin1String(b.key);
        QAction *action = m_tbButtons->addAction(
            QIcon::fromTheme(QLatin1String(b.themeIcon), style()->standardIcon(b.fallback)),
            b.caption);
        action->setObjectName(key);
        action->setToolTip(withKey(b.tooltip, b.shortcut));
        action->setShortcut(b.shortcut);
        // Printing a song from here is not offered.
        action->setEnabled(key != u"print");
        // The key is captured by value, so each action keeps its own copy after the loop variable
        // is gone.
        connect(action, &QAction::triggered, this, [this, key] { tbButtons_ButtonClick(key); });
        m_mnSongs->addAction(action);
    }
    // The expanding spacer pushes the search field to the right end of the toolbar.
    auto *spacer = new QWidget(m_tbButtons);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tbButtons->addWidget(spacer);
    m_txtSearch = new SearchField(this, m_tbButtons);
    m_tbButtons->addWidget(m_txtSearch);
    // Every keystroke in the search field refills the list through txtSearch_Change.
    connect(m_txtSearch, &QLineEdit::textChanged, this, &frmSongs::txtSearch_Change);

    m_Label1 = addLabel(this, "Label1", QStringLiteral("Song Styles"), QRect(120, 720, 1095, 255));
    m_cboSongStyles =
        placed(new ComboBox(this, true), "cboSongStyles", QRect(1200, 720, 3495, 315));
    connect(m_cboSongStyles, &ComboBox::entryClicked, this, &frmSongs::cboSongStyles_Click);

    m_lvwSongs = placed(new SongListView(this), "lvwSongs", QRect(120, 1080, 8175, 7215));
    m_lvwSongs->setHeadings({QStringLiteral("Title"), QStringLiteral("Key"),
                             QStringLiteral("Style"), QStringLiteral("Notes")},
                            {3000, 1500, 2000, 8200});
    new SongbookColumn(m_lvwSongs);
    m_lvwSongs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvwSongs->setSortingEnabled(true);
    m_lvwSongs->sortByColumn(0, Qt::AscendingOrder);
    // The filter gives Space and Enter their meaning on the list; see eventFilter.
    m_lvwSongs->installEventFilter(this);
    m_lvwSongs->setContextMenuPolicy(Qt::CustomContextMenu);
    // A list's context-menu position comes in viewport coordinates, so it is mapped from the
    // viewport, not from the list widget.
    connect(m_lvwSongs, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_mnSongs->popup(m_lvwSongs->viewport()->mapToGlobal(at));
    });
    connect(m_lvwSongs, &QAbstractItemView::doubleClicked, this, &frmSongs::lvwSongs_DblClick);
    // Escape in the search field hands focus back to the list.
    connect(m_txtSearch, &SearchField::escaped, m_lvwSongs, qOverload<>(&QWidget::setFocus));

    resize(twipsToPixelsX(8415), twipsToPixelsY(8415));
    // Selects the entry with style id 0, the one showEveryStyle also looks for.
    rebuildStyleFilter(0, {});
    m_lvwSongs->setFocus();
}

// The toolbar spans the full width at its preferred height. The list keeps fixed margins: a window
// 8415 twips wide gives 8415 - 240 = 8175 twips of list.
void frmSongs::resizeEvent(QResizeEvent *event)
{
    m_tbButtons->setGeometry(0, 0, width(), m_tbButtons->sizeHint().height());
    const int listWidth = pixelsToTwipsX(width()) - ListWidthMargin;
    const int listHeight = pixelsToTwipsY(height()) - ListHeightMargin;
    // A window smaller than the margins would give a negative size, so the list then keeps its
    // last size.
    if (listWidth >= 0 && listHeight >= 0)
        m_lvwSongs->resize(twipsToPixelsX(listWidth), twipsToPixelsY(listHeight));
    QWidget::resizeEvent(event);
}

bool frmSongs::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the list are handled here; everything else goes on to QWidget.
    if (watched == m_lvwSongs && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Space:
            viewSong();
            return true;
        // Enter on a row edits it, as a double click does.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            editSong();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSongs::tbButtons_ButtonClick(const QString &key)
{
    // "print", whose action is disabled, and any other key match no branch and do nothing.
    if (key == u"perform")
        perform();
    else if (key == u"add")
        addSong();
    else if (key == u"edit")
        editSong();
    else if (key == u"delete")
        deleteSong();
    else if (key == u"view")
        viewSong();
}

void frmSongs::fillSongs(int styleId)
{
    // The search text narrows the songs within styleId; 0 is the id showEveryStyle picks as the
    // every-style entry.
    if (!FillSongSearch(m_lvwSongs, styleId, QStringLiteral("-"), m_txtSearch->text()))
        TellFillFailed(QStringLiteral("The songs of the library could not be read, so the list "
                                      "shows none of them."),
                       QStringLiteral("Song Library Not Read"));
}

void frmSongs::cboSongStyles_Click()
{
    const int index = m_cboSongStyles->currentIndex();
    // With no current entry the id is 0, the same as the every-style entry.
    fillSongs(index >= 0 ? m_cboSongStyles->entryData(index) : 0);
}

void frmSongs::txtSearch_Change()
{
    // m_searching holds whether the field was non-empty at the last change, so the filter resets
    // only as a search begins. Typing "a" resets it; typing on to "ab" keeps any style picked
    // since.
    const bool searching = !m_txtSearch->text().isEmpty();
    if (searching && !m_searching)
        showEveryStyle();
    m_searching = searching;
    cboSongStyles_Click();
}

void frmSongs::showEveryStyle()
{
    // Blocked so that setting the index does not emit and refill; the callers refill afterwards.
    const QSignalBlocker blocker(m_cboSongStyles);
    // A negative result from findEntryData is clamped to 0, so the first entry is then chosen.
    m_cboSongStyles->setCurrentIndex(std::max(m_cboSongStyles->findEntryData(0), 0));
}

void frmSongs::showAllSongs()
{
    {
        // Blocked so that clearing the field does not run txtSearch_Change and refill with the old
        // style. The scope ends the block before the refill below.
        const QSignalBlocker blocker(m_txtSearch);
        m_txtSearch->clear();
    }
    m_searching = false;
    showEveryStyle();
    fillSongs(0);
}

void frmSongs::rebuildStyleFilter(int selectId, const QString &selectText)
{
    if (!FillStyleCombo(m_cboSongStyles, selectId, selectText, true))
        TellStylesNotRead();
}

int frmSongs::selectedRow() const
{
    // Only the first selected row counts. 0 is the "none" value that every caller tests before
    // acting.
    const QList<int> rows = m_lvwSongs->selectedRows();
    return rows.isEmpty() ? 0 : rows.first();
}

void frmSongs::lvwSongs_DblClick()
{
    editSong();
}

// The main window is brought back before this one closes.
void frmSongs::perform()
{
    m_showPerformer();
    close();
}

void frmSongs::addSong()
{
    frmEditSong::Add(this);
}

void frmSongs::editSong()
{
    // The row's tag is the song's id, which the editor is opened on.
    if (const int row = selectedRow())
        frmEditSong::Edit(m_lvwSongs->tag(row), this);
}

void frmSongs::deleteSong()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    // No is the default button, so pressing Enter in the question does not delete.
    if (!Prompter::ask(
            QStringLiteral("Delete Song: ") + m_lvwSongs->text(row) +
                QStringLiteral(" - Are you sure you want to permanently delete this song?"),
            QStringLiteral("Delete Song"), QMessageBox::No))
        return;
    // The song is deleted by the tag of the row. On failure the row stays in the list and the
    // error is shown.
    if (!DeleteSong(m_lvwSongs->tag(row))) {
        Prompter::current().message(
            QStringLiteral("The selected song could not be deleted! Error: ") + LastErrorText(),
            QMessageBox::Ok, Prompter::Icon::Exclamation, QStringLiteral("Delete Error"));
        return;
    }
    // Only this row is taken out; the list is not read again.
    m_lvwSongs->removeRow(row);
}

void frmSongs::viewSong()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    // A song that cannot be found is simply not shown.
    const std::optional<Song> song = findSongToShow(m_lvwSongs->tag(row));
    if (song)
        viewSongAlone(song->SongTitle, song->SongKey, m_lvwSongs->subItem(row, StyleColumn),
                      song->Words, song->Notes,
                      songDetails(song->SongID).value_or(SongDetailValues()), this);
}
