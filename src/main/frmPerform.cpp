// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmPerform.h"

#include "AlphaTabBar.h"
#include "BandSession.h"
#include "ComboBox.h"
#include "ControlKit.h"
#include "DataFolder.h"
#include "DatabaseFiles.h"
#include "IntegrityCheck.h"
#include "LibraryBrowser.h"
#include "ListFills.h"
#include "MainCommands.h"
#include "MainStartUp.h"
#include "Performance.h"
#include "PrinterSetup.h"
#include "ProgramSettings.h"
#include "ProgramValues.h"
#include "Prompter.h"
#include "SearchField.h"
#include "ServerWait.h"
#include "SetListBuilder.h"
#include "SetListKeyMenu.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongFileImport.h"
#include "SongFolders.h"
#include "SongListCommands.h"
#include "SongListView.h"
#include "SongPreview.h"
#include "SongViewScreenMenu.h"
#include "SongViewing.h"
#include "SongbookColumn.h"
#include "SungKeyDelegate.h"
#include "Twips.h"
#include "Version.h"
#include "WrapCheckBox.h"
#include "frmAbout.h"
#include "frmEditSong.h"
#include "frmExport.h"
#include "frmHelp.h"
#include "frmImportSongs.h"
#include "frmKeyboardShortcuts.h"
#include "frmPrint.h"
#include "frmSettings.h"
#include "frmSongStyles.h"
#include "frmSongs.h"
#include "frmUsageReport.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

namespace {

// Long enough for the window to be up and filled before the damage check starts reading.
constexpr int LibraryCheckDelayMs = 1000;

// Asked through mayDiscardRows by New, Open and Open Server before they replace the library while
// the set list has unsaved rows.
const QString OpeningEmptiesTheSetList =
    QStringLiteral("Opening another library empties it. Go on?");

// The switches of the Options menu, each kept under its settings key.
const struct
{
    // Object name of the Options menu action; findChild looks it up in buildMenus and
    // optionSwitch.
    const char *entry;
    // A reference to a SettingKey constant, which must outlive this table.
    const QString &key;
    // Used when the setting is not stored yet; values are "1" for on and "0" for off.
    const char *defaultValue;
} OptionSwitches[] = {
    {"mnOptionsPedalToNext", SettingKey::PedalToNext, "1"},
    {"mnOptionsCapoShowsSounding", SettingKey::CapoShowsSounding, "0"},
};

// A write may wait for another program's lock: the pointer shows that the program is busy.
void showBusyCursorWhileWriting(bool waiting)
{
    // Calls must come in pairs: each true pushes an override cursor and each false pops one.
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

frmPerform::~frmPerform() = default;

// The order matters: buildControls makes the widgets the helper objects are given, MainActions
// must exist before the toolbar and menus are filled from it, and the layout filter goes on last.
frmPerform::frmPerform(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPerform"));
    setFont(designFont());

    auto *inner = new QWidget(this);
    setCentralWidget(inner);
    buildControls(inner);
    m_library = std::make_unique<LibraryBrowser>(m_lvwSongs, m_cboSongStyles, m_tabAlpha,
                                                 m_txtSearch, m_lblSearchCount, m_lvwSongList);
    m_setListBuilder = std::make_unique<SetListBuilder>(m_lvwSongs, m_lvwSongList);
    // The key column takes a key in place; the song itself is not touched.
    m_lvwSongList->songModel()->setKeysEditable(true);
    m_lvwSongList->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed);
    // Column 1 is the Key heading. The delegate hands the edited row and key to the set-list
    // builder, then queues the draft save; the timer it starts is created below, before any edit
    // can happen.
    m_lvwSongList->setItemDelegateForColumn(1, new SungKeyDelegate(
                                                   [this](int row, const QString &key) {
                                                       m_setListBuilder->setKey(row, key);
                                                       m_setListDraftDelay->start();
                                                   },
                                                   m_lvwSongList));
    m_songListCommands = std::make_unique<SongListCommands>(m_cboSongList, m_lvwSongList);
    m_databaseFiles = std::make_unique<DatabaseFiles>(this);
    // The damage check reports through checked; libraryChecked drops reports for a file no longer
    // open.
    m_libraryCheck = new IntegrityCheck(this);
    connect(m_libraryCheck, &IntegrityCheck::checked, this, &frmPerform::libraryChecked);
    m_libraryCheckDelay = new QTimer(this);
    // Single-shot: starting it again while it runs pushes the check back by the full delay.
    m_libraryCheckDelay->setSingleShot(true);
    m_libraryCheckDelay->setInterval(LibraryCheckDelayMs);
    connect(m_libraryCheckDelay, &QTimer::timeout, this, &frmPerform::startLibraryCheck);
    m_setListDraftDelay = new QTimer(this);
    m_setListDraftDelay->setSingleShot(true);
    // A zero-interval single shot runs once when control returns to the event loop, so several row
    // signals from one operation, such as a reset and then inserts, store the draft once.
    m_setListDraftDelay->setInterval(0);
    connect(m_setListDraftDelay, &QTimer::timeout, this, &frmPerform::keepSetListDraft);
    const auto setListChanged = [this] { m_setListDraftDelay->start(); };
    const QAbstractItemModel *setList = m_lvwSongList->model();
    // Every kind of row change in the set list queues the draft save.
    connect(setList, &QAbstractItemModel::rowsInserted, this, setListChanged);
    connect(setList, &QAbstractItemModel::rowsRemoved, this, setListChanged);
    connect(setList, &QAbstractItemModel::rowsMoved, this, setListChanged);
    connect(setList, &QAbstractItemModel::modelReset, this, setListChanged);
    setWriteWaitHook(showBusyCursorWhileWriting);
    // Parented to the window and deleted with it, so no pointer is kept.
    new ServerWait(this);
    m_actions = std::make_unique<MainActions>(this);
    buildToolbar(inner);
    buildMenus();
    setTabOrder();
    m_layout = designLayout();
    inner->installEventFilter(this);
    // The minimum is the larger of what the design layout needs and the toolbar's own width, so
    // the toolbar's buttons are never cut off.
    const QSize least = minimumInnerSize(m_layout, m_tabAlpha->sizeHint().height());
    inner->setMinimumSize(std::max(least.width(), m_tbButtons->sizeHint().width()), least.height());
    // The starting size comes from restoredWindowSize, given the screen's available area.
    resize(restoredWindowSize(screen()->availableSize()));
}

void frmPerform::buildControls(QWidget *inner)
{
    // The rule under the toolbar is this frame's lower edge; the toolbar covers the rest.
    m_frmBorder = placed(new QFrame(inner), "frmBorder");
    // Only the frame's lower edge shows as the rule under the toolbar; applyLayout lowers the
    // frame behind the other controls.
    m_frmBorder->setFrameStyle(QFrame::Box | QFrame::Sunken);

    m_Label1 = addLabel(inner, "Label1", QStringLiteral("Song Style"));
    m_cboSongStyles = placed(new ComboBox(inner, true), "cboSongStyles");
    // Choosing a style refills the library list.
    connect(m_cboSongStyles, &ComboBox::entryClicked, this, [this] { m_library->refill(); });

    m_lblSongList = addLabel(inner, "lblSongList", QStringLiteral("Song List"));
    m_cboSongList = placed(new ComboBox(inner), "cboSongList");
    connect(m_cboSongList, &ComboBox::entryClicked, this, &frmPerform::cboSongList_Click);

    m_tabAlpha = placed(new AlphaTabBar(inner), "tabAlpha");
    // Tab 0 is "-" and tabs 1 to 26 are A to Z; startUp selects tab 0 with signals blocked.
    m_tabAlpha->addTab(QStringLiteral("-"));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        m_tabAlpha->addTab(QString(QLatin1Char(letter)));
    connect(m_tabAlpha, &QTabBar::currentChanged, this, [this] { m_library->refill(); });

    // Placed at the toolbar's right end, so the lists keep their places.
    m_txtSearch = new SearchField(this, inner);
    m_lblSearchCount = addLabel(inner, "lblSearchCount", {});
    // The 8-pixel right margin sets the count apart from the search field beside it in the
    // toolbar.
    m_lblSearchCount->setContentsMargins(0, 0, 8, 0);
    connect(m_txtSearch, &QLineEdit::textChanged, this, [this] { m_library->searchEdited(); });

    // Both lists share these headings, so the library and set list read the same columns; column 1
    // is the one the set list's key delegate edits.
    const QStringList headings = {QStringLiteral("Title"), QStringLiteral("Key"),
                                  QStringLiteral("Style"), QStringLiteral("Notes")};
    m_lvwSongs = placed(new SongListView(inner), "lvwSongs");
    m_lvwSongs->setHeadings(headings, {3000, 800, 2000, 0});
    new SongbookColumn(m_lvwSongs);
    m_lvwSongs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvwSongs->setSortingEnabled(true);
    m_lvwSongs->sortByColumn(0, Qt::AscendingOrder);
    // The library accepts drops so that song files dropped on it are imported; eventFilter handles
    // them.
    m_lvwSongs->viewport()->setAcceptDrops(true);
    m_lvwSongs->setDragEnabled(true);
    connect(m_lvwSongs, &QAbstractItemView::doubleClicked, this, &frmPerform::addCurrentSong);
    // Esc in the search field returns the focus to the library list.
    connect(m_txtSearch, &SearchField::escaped, m_lvwSongs, qOverload<>(&QWidget::setFocus));

    m_lvwSongList = placed(new SongListView(inner), "lvwSongList");
    m_lvwSongList->setHeadings(headings, {2500, 1300, 1600, 0});
    m_lvwSongList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvwSongList->setDragEnabled(true);
    m_lvwSongList->viewport()->setAcceptDrops(true);
    // Once both lists are there: the filter tells them apart.
    m_lvwSongs->viewport()->installEventFilter(this);
    // The viewports receive the mouse, drag and drop events; the set list itself, installed next,
    // receives its keys.
    m_lvwSongList->viewport()->installEventFilter(this);
    m_lvwSongList->installEventFilter(this);

    const struct
    {
        // Pointer to the member that stores the button once it is made.
        QPushButton *frmPerform::*button;
        const char *name;
        QString caption;
        QString tooltip;
        // The member function called on click.
        Handler handler;
    } buttons[] = {
        {&frmPerform::m_cmdAdd, "cmdAdd", QStringLiteral("Add"),
         QStringLiteral("Add selected song to Song List"), &frmPerform::cmdAdd_Click},
        {&frmPerform::m_cmdAddAll, "cmdAddAll", QStringLiteral("Add All"),
         QStringLiteral("Add all songs to Song List"), &frmPerform::cmdAddAll_Click},
        {&frmPerform::m_cmdMarkUsed, "cmdMarkUsed", QStringLiteral("Used"),
         QStringLiteral("Mark selected song as Used"), &frmPerform::cmdMarkUsed_Click},
        {&frmPerform::m_cmdClearUsed, "cmdClearUsed", QStringLiteral("Unused"),
         QStringLiteral("Mark selected song as Unused"), &frmPerform::cmdClearUsed_Click},
        {&frmPerform::m_cmdUsedReset, "cmdUsedReset", QStringLiteral("Reset"),
         QStringLiteral("Mark all songs as Unused"), &frmPerform::cmdUsedReset_Click},
        {&frmPerform::m_cmdMoveUp, "cmdMoveUp", QStringLiteral("Up"), QStringLiteral("Move Up"),
         &frmPerform::cmdMoveUp_Click},
        {&frmPerform::m_cmdMoveDown, "cmdMoveDown", QStringLiteral("Down"),
         QStringLiteral("Move Down"), &frmPerform::cmdMoveDown_Click},
        {&frmPerform::m_cmdRemove, "cmdRemove", QStringLiteral("Remove"),
         QStringLiteral("Remove selected song from Song List"), &frmPerform::cmdRemove_Click},
        {&frmPerform::m_cmdRemoveAll, "cmdRemoveAll", QStringLiteral("Clear"),
         QStringLiteral("Clear all songs from the Song List"), &frmPerform::cmdRemoveAll_Click},
        {&frmPerform::m_cmdPerform, "cmdPerform", QStringLiteral("Perform"),
         QStringLiteral("Perform this Song List"), &frmPerform::cmdPerform_Click},
    };
    for (const auto &b : buttons) {
        QPushButton *button = addButton(inner, b.name, b.caption);
        button->setToolTip(b.tooltip);
        connect(button, &QPushButton::clicked, this, b.handler);
        // The first entry, for instance, stores its new button in m_cmdAdd through the member
        // pointer.
        this->*b.button = button;
    }

    m_chkAutoUsed = placed(new WrapCheckBox(QStringLiteral("Automatically Mark Used Songs"), inner),
                           "chkAutoUsed");
    m_chkStartFrom =
        placed(new WrapCheckBox(QStringLiteral("Start from Selected Song"), inner), "chkStartFrom");

    m_lblZoom = addLabel(inner, "lblZoom", QStringLiteral("Display Zoom"));
    m_cboFontZoom = placed(new ComboBox(inner), "cboFontZoom");
    // The entries' order sets the index stored in the settings and restored at start.
    for (const QString &entry : displayZoomEntries())
        m_cboFontZoom->addEntry(entry);
}

void frmPerform::buildToolbar(QWidget *inner)
{
    // Needs m_lblSearchCount and m_txtSearch from buildControls and m_actions, which the
    // constructor makes first.
    m_tbButtons = placed(new QToolBar(inner), "tbButtons");
    m_tbButtons->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tbButtons->setIconSize(QSize(20, 20));
    m_tbButtons->setMovable(false);
    m_tbButtons->setFloatable(false);
    m_tbButtons->setAutoFillBackground(true);
    m_actions->fillToolbar(m_tbButtons);
    auto *spacer = new QWidget(m_tbButtons);
    // The expanding spacer pushes the count and search field to the toolbar's right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tbButtons->addWidget(spacer);
    m_tbButtons->addWidget(m_lblSearchCount);
    m_tbButtons->addWidget(m_txtSearch);
}

void frmPerform::buildMenus()
{
    for (const MainMenu &menu : menuBarMenus()) {
        // Menus come from the same table keyboardShortcuts reads, so the Keyboard Shortcuts list
        // matches the menus.
        QMenu *m = menuBar()->addMenu(menu.caption);
        m->setObjectName(QLatin1String(menu.name));
        m_actions->fillMenu(m, menu.entries);
    }
    m_songViewScreens = new SongViewScreenMenu(this);
    // The action is found by object name among the window's children, so fillMenu must have made
    // an action of that name above.
    findChild<QAction *>(QStringLiteral("mnOptionsSongViewScreen"))->setMenu(m_songViewScreens);
    m_mnContext = new QMenu(this);
    m_mnContext->setObjectName(QStringLiteral("mnContext"));
    m_actions->fillMenu(m_mnContext, contextMenuCommands());
    // Set-list key changes made from this menu queue the draft save like typed ones.
    m_mnSetListContext = new SetListKeyMenu(
        m_setListBuilder.get(), [this] { m_setListDraftDelay->start(); }, this);

    // Delete acts on the library only: typed anywhere else it must not delete a song.
    QAction *mnEditDelete = findChild<QAction *>(QStringLiteral("mnEditDelete"));
    // WidgetShortcut makes Del fire only while the library list has the focus; the set list's
    // Delete is handled in eventFilter.
    mnEditDelete->setShortcutContext(Qt::WidgetShortcut);
    m_lvwSongs->addAction(mnEditDelete);

    m_cmdPerform->setToolTip(withShortcut(m_cmdPerform->toolTip(),
                                          m_actions->shortcutOf(&frmPerform::cmdPerform_Click)));
    // The toolbar's tooltips get their commands' keys, as the Perform button got its key just
    // above.
    m_actions->showShortcutsInTooltips(m_tbButtons);

    QAction *bandView = findChild<QAction *>(QStringLiteral("mnOptionsBandView"));
    bandView->setCheckable(true);
    BandSession &band = bandSession();
    // Left on at the last run and now refused (the port taken): said once the window is up.
    if (band.restore() && !band.isOn())
        QTimer::singleShot(0, this, [error = band.lastError()] {
            Prompter::current().message(error, QMessageBox::Ok, Prompter::Icon::Exclamation,
                                        QStringLiteral("Band View"));
        });
    bandView->setChecked(band.isOn());
    // switchedOn keeps the check mark in step when the session is turned on or off elsewhere.
    connect(&band, &BandSession::switchedOn, bandView, &QAction::setChecked);

    // Switches: the menu shows their state, kept in the settings.
    for (const auto &option : OptionSwitches) {
        QAction *entry = findChild<QAction *>(QLatin1String(option.entry));
        entry->setCheckable(true);
        // Only a stored "1" turns the entry on; a missing setting falls back to the table's
        // default.
        entry->setChecked(readSetting(option.key, QLatin1String(option.defaultValue)) == u"1");
    }
}

void frmPerform::mnFileExport_Click()
{
    // Exports the rows selected in the library; the set-list export below takes all set-list rows.
    frmExport dialog(m_lvwSongs->selectedSongRows(), this);
    dialog.exec();
}

void frmPerform::mnFileExportSetList_Click()
{
    frmExport dialog(m_lvwSongList->rows(), this, frmExport::Rows::SetList);
    dialog.exec();
}

void frmPerform::mnFilePrint_Click()
{
    frmPrint(printSources(), this).exec();
}

void frmPerform::mnFilePrintPreview_Click()
{
    // Opens the preview straight away; the print dialog is never shown and is destroyed at the end
    // of the statement.
    frmPrint(printSources(), this).cmdPreview_Click();
}

PrintSources frmPerform::printSources() const
{
    return {m_lvwSongs->rows(), m_lvwSongs->selectedRows(), m_lvwSongList->rows(),
            m_cboSongList->currentText()};
}

void frmPerform::mnFilePrintSetup_Click()
{
    runPrinterSetup();
}

void frmPerform::mnEditSongStyles_Click()
{
    frmSongStyles dialog(this);
    // When styles change in the dialog the library's style filter is refilled and the set list
    // takes the new values from the library.
    connect(&dialog, &frmSongStyles::stylesChanged, this, [this] {
        m_library->refillStyles();
        m_setListBuilder->refreshFromLibrary();
    });
    dialog.exec();
}

void frmPerform::mnOptionsSettings_Click()
{
    frmSettings dialog(this);
    dialog.exec();
}

bool frmPerform::optionSwitch(const char *entry) const
{
    // The entry name must match an action made in buildMenus; findChild gives null otherwise.
    return findChild<QAction *>(QLatin1String(entry))->isChecked();
}

SongViewLook frmPerform::shownLook() const
{
    SongViewLook look = songViewLook();
    // Only ShowSoundingChords is taken from the menu switch; the rest of the look comes from
    // songViewLook.
    look.ShowSoundingChords = optionSwitch("mnOptionsCapoShowsSounding");
    return look;
}

void frmPerform::storeOptionSwitches()
{
    // Both switches are written each time either is clicked, from the actions' current check
    // marks.
    for (const auto &option : OptionSwitches)
        writeSetting(option.key,
                     optionSwitch(option.entry) ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmPerform::mnOptionsPedalToNext_Click()
{
    storeOptionSwitches();
}

void frmPerform::mnOptionsCapoShowsSounding_Click()
{
    storeOptionSwitches();
}

void frmPerform::mnOptionsSongViewScreen_Click()
{
    // Pops the screen submenu just under the menu bar's left end.
    m_songViewScreens->popup(menuBar()->mapToGlobal(menuBar()->rect().bottomLeft()));
}

void frmPerform::mnOptionsBandView_Click()
{
    BandSession &band = bandSession();
    // When off, it tries to start and returns on success; when on, it stops and returns.
    if (!band.isOn()) {
        QString error;
        if (band.start(error))
            return;
    } else {
        band.stop();
        return;
    }
    // Says why it did not start, where the network and port are chosen.
    band.showJoining(this);
}

void frmPerform::mnOptionsBandJoin_Click()
{
    bandSession().showJoining(this);
}

void frmPerform::mnOptionsCapo_Click()
{
    const int songId = m_library->currentSongId();
    // 0 means no song is current in the library, so nothing is asked.
    if (songId == 0)
        return;
    const QString answer =
        Prompter::current().input(QStringLiteral("Capo on fret (0 for none, up to 11):"),
                                  QStringLiteral("Capo"), QString::number(songStage(songId).Capo));
    bool isNumber = false;
    // trimmed lets " 3 " read as 3. "12", "-1", text that is not a number and an empty answer all
    // leave the capo unchanged.
    const int capo = answer.trimmed().toInt(&isNumber);
    if (isNumber && capo >= 0 && capo <= 11)
        SaveSongCapo(songId, capo);
}

void frmPerform::mnOptionsUsageReport_Click()
{
    frmUsageReport dialog(this);
    dialog.exec();
}

// The Tab key follows the screen: style filter, library, its buttons, song-list drop-down,
// set list, then the right-hand column.
void frmPerform::setTabOrder()
{
    const QList<QWidget *> order = {m_cboSongStyles, m_tabAlpha,     m_lvwSongs,     m_cmdAdd,
                                    m_cmdAddAll,     m_cmdMarkUsed,  m_cmdClearUsed, m_cmdUsedReset,
                                    m_cboSongList,   m_lvwSongList,  m_cmdMoveUp,    m_cmdMoveDown,
                                    m_cmdRemove,     m_cmdRemoveAll, m_cmdPerform,   m_chkAutoUsed,
                                    m_chkStartFrom,  m_cboFontZoom};
    // Each widget is chained to the one before it: 18 widgets give 17 setTabOrder calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmPerform::applyLayout()
{
    QWidget *inner = centralWidget();
    // The layout is arranged in twips from the central widget's size and kept, so the next resize
    // starts from it.
    m_layout = arrangeMainWindow(m_layout, pixelsToTwipsX(inner->width()),
                                 pixelsToTwipsY(inner->height()));
    const MainLayout &l = m_layout;

    // The toolbar is a band across the window's top edge, as high as its buttons need.
    QRect toolbar = twipsToPixels(l.tbButtons);
    toolbar.setWidth(inner->width());
    // The toolbar's height is capped at what its buttons need.
    toolbar.setHeight(std::min(toolbar.height(), m_tbButtons->sizeHint().height()));
    m_tbButtons->setGeometry(toolbar);

    // The frame's lower edge is the rule under the toolbar, however high the buttons are.
    QRect border = twipsToPixels(l.frmBorder);
    // E.g. a toolbar whose bottom is at pixel 40 puts the frame's bottom at 42 or lower, so the
    // rule shows just under the buttons.
    border.setBottom(std::max(border.bottom(), toolbar.bottom() + 2));
    m_frmBorder->setGeometry(border);

    placeAt(m_Label1, l.Label1);
    placeAt(m_cboSongStyles, l.cboSongStyles);
    placeAt(m_lblSongList, l.lblSongList);
    placeAt(m_cboSongList, l.cboSongList);
    placeAt(m_lvwSongs, l.lvwSongs);
    placeAt(m_lvwSongList, l.lvwSongList);
    // The tabs show down the strip's left edge; the library list covers the rest of it.
    const QRect strip = twipsToPixels(l.tabAlpha);
    // The tab bar's width runs from the strip's left edge to where the library list starts.
    m_tabAlpha->setGeometry(strip.left(), strip.top(),
                            twipsToPixelsX(l.lvwSongs.left()) - strip.left(), strip.height());
    const std::array<QPushButton *, 5> left = {m_cmdAdd, m_cmdAddAll, m_cmdMarkUsed, m_cmdClearUsed,
                                               m_cmdUsedReset};
    const std::array<QPushButton *, 5> right = {m_cmdMoveUp, m_cmdMoveDown, m_cmdRemove,
                                                m_cmdRemoveAll, m_cmdPerform};
    // leftButtons and rightButtons hold five rectangles each, walked in step with the two button
    // arrays.
    for (size_t i = 0; i < left.size(); ++i) {
        placeAt(left[i], l.leftButtons[i]);
        placeAt(right[i], l.rightButtons[i]);
    }
    placeAt(m_chkAutoUsed, l.chkAutoUsed);
    placeAt(m_chkStartFrom, l.chkStartFrom);
    placeAt(m_lblZoom, l.lblZoom);
    // The zoom drop-down takes the room to the window's edge its longest entry needs.
    QRect zoom = twipsToPixels(l.cboFontZoom);
    // The width is at least the design width and at most the room to the window's edge less 4
    // pixels; std::max keeps the upper bound from falling below the lower. Design 100, hint 180,
    // room 150 gives 150; a hint of 80 gives 100.
    zoom.setWidth(std::clamp(m_cboFontZoom->sizeHint().width(), zoom.width(),
                             std::max(zoom.width(), inner->width() - zoom.left() - 4)));
    m_cboFontZoom->setGeometry(zoom);
    m_frmBorder->lower();
}

bool frmPerform::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes of the central widget re-run the layout; the event still goes on to the default
    // handling.
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        applyLayout();
    } else if (watched == m_lvwSongs->viewport() &&
               (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto *drag = static_cast<QDropEvent *>(event);
        // Drags carrying URLs are taken for import; other drags over the library fall through to
        // the view.
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (watched == m_lvwSongs->viewport() && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        QStringList paths;
        // Only local files are imported; if there are none the drop goes to the view.
        for (const QUrl &url : drop->mimeData()->urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        if (!paths.isEmpty()) {
            drop->acceptProposedAction();
            importSongFiles(paths);
            return true;
        }
    } else if (watched == m_lvwSongs->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The library's context menu opens only when the library has rows.
        if (mouse->button() == Qt::RightButton && m_lvwSongs->rowCount() > 0)
            m_mnContext->popup(mouse->globalPosition().toPoint());
    } else if (watched == m_lvwSongList->viewport() &&
               event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The set-list menu opens only over a selection.
        if (mouse->button() == Qt::RightButton && !m_lvwSongList->selectedRows().isEmpty())
            m_mnSetListContext->popup(mouse->globalPosition().toPoint());
    } else if (watched == m_lvwSongList->viewport() &&
               (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                event->type() == QEvent::Drop)) {
        // Drags the set list does not claim fall through to the view.
        if (setListDragEvent(static_cast<QDropEvent *>(event)))
            return true;
    } else if (watched == m_lvwSongList &&
               (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Delete here removes set-list rows, not the library's song of the menu's Del.
        auto *key = static_cast<QKeyEvent *>(event);
        // ShortcutOverride is accepted too, so Delete arrives as a key press and no shortcut takes
        // it; rows are removed only on the press, once per press.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            if (event->type() == QEvent::KeyPress)
                m_setListBuilder->removeSelected();
            event->accept();
            return true;
        }
        // Other keys go to setListKey, which also takes both event types.
        if (setListKey(key))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmPerform::setListKey(QKeyEvent *key)
{
    // + and - (either keyboard's) move the selected rows' key; L takes the key offered.
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    // Indexed by step: 0 raises the selected rows a semitone, 1 lowers them, 2 takes the key
    // offered.
    const std::function<void()> steps[] = {
        [this] { m_setListBuilder->stepSelectedKeys(1); },
        [this] { m_setListBuilder->stepSelectedKeys(-1); },
        [this] { m_setListBuilder->takeOfferedKeys(); },
    };
    int step = -1;
    if (key->key() == Qt::Key_Plus)
        step = 0;
    else if (key->key() == Qt::Key_Minus)
        step = 1;
    else if (key->key() == Qt::Key_L && !(key->modifiers() & Qt::ShiftModifier))
        step = 2;
    if (step < 0)
        return false;
    // A ShortcutOverride is accepted without acting, so the key then comes as a press and acts
    // once.
    if (key->type() == QEvent::KeyPress) {
        steps[step]();
        m_setListDraftDelay->start();
    }
    key->accept();
    return true;
}

bool frmPerform::setListDragEvent(QDropEvent *event)
{
    // Each list is empty when the drag did not start in that view; if both are, e.g. a file drag,
    // the event is left to the view.
    const QList<int> fromLibrary = m_lvwSongs->rowsDraggedFrom(event->mimeData());
    const QList<int> within = m_lvwSongList->rowsDraggedFrom(event->mimeData());
    if (fromLibrary.isEmpty() && within.isEmpty())
        return false;
    // Library rows are copied in; rows dragged within the set list are moved.
    event->setDropAction(within.isEmpty() ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    if (event->type() != QEvent::Drop)
        return true;
    // Dropped on the upper half of a row the songs go before it, on the lower half after it.
    const QPoint at = event->position().toPoint();
    const QModelIndex index = m_lvwSongList->indexAt(at);
    // before counts rows from 1, and rowCount()+1 means the end. Dropped on row index 2: upper
    // half gives 3, placing the songs before it; lower half gives 4, after it.
    int before = m_lvwSongList->rowCount() + 1;
    if (index.isValid())
        before = index.row() + (at.y() > m_lvwSongList->visualRect(index).center().y() ? 2 : 1);
    if (within.isEmpty())
        m_setListBuilder->insertFromLibrary(fromLibrary, before);
    else
        m_setListBuilder->moveRowsTo(within, before);
    return true;
}

bool frmPerform::load(AboutBox about, const std::optional<SetListDraft> &carried)
{
    // m_loaded stays false when start-up fails, so keepSetListDraft and unload do nothing.
    m_loaded = startUp(about, carried);
    return m_loaded;
}

bool frmPerform::startUp(AboutBox about, const std::optional<SetListDraft> &carried)
{
    const StartSettings start = readStartSettings(m_cboFontZoom->count());
    const ProgramSettings &stored = start.values;
    // -1 chooses no entry, which falls back to the first.
    m_cboFontZoom->setCurrentIndex(std::max(stored.Zoom, 0));
    m_chkAutoUsed->setChecked(stored.AutoUsed);
    {
        // Blocked so selecting tab 0 does not refill the library before one is open.
        const QSignalBlocker blocker(m_tabAlpha);
        m_tabAlpha->setCurrentIndex(0);
    }
    // When no library opens the window reports failure and no damage check is started.
    if (!openStartLibrary(stored.Database, start.firstStartFault,
                          [this](const QString &path) { return openLibrary(path); }))
        return false;
    m_lvwSongs->setFocus();
    if (about == AboutBox::Show)
        showAbout();
    // After the about box: a question behind it would take the Enter meant for it.
    if (carried && carried->library == programValues().DatabasePath)
        showSetList(*carried);
    else
        offerSetListDraft();
    // The damage check of the opened library starts after the delay.
    m_libraryCheckDelay->start();
    return true;
}

SetListDraft frmPerform::currentSetList() const
{
    return {programValues().DatabasePath, m_songListCommands->chosenListId(),
            setListItems(m_lvwSongList->rows())};
}

void frmPerform::keepSetListDraft()
{
    // Until load has finished, and after unload, the stored draft is left as it is.
    if (!m_loaded)
        return;
    const SetListDraft now = currentSetList();
    const std::optional<SetListDraft> kept = storedSetListDraft();
    // With unsaved rows the draft is rewritten only when it differs. Otherwise only a draft of the
    // open library is forgotten; one kept for another library stays.
    if (m_songListCommands->hasUnsavedRows()) {
        if (kept != now)
            storeSetListDraft(now);
    } else if (kept && kept->library == now.library) {
        forgetSetListDraft();
    }
}

void frmPerform::offerSetListDraft()
{
    const std::optional<SetListDraft> kept = storedSetListDraft();
    // Only a draft kept for the library now open is offered.
    if (!kept || kept->library != programValues().DatabasePath)
        return;
    const qsizetype count = kept->items.size();
    const QString songs =
        count == 1 ? QStringLiteral("1 song") : QString::number(count) + QStringLiteral(" songs");
    // The question is asked only while the rows still differ from their song list; a declined
    // draft, or one no longer unsaved, is forgotten.
    if (isUnsavedSetList(kept->items, kept->songListId) &&
        Prompter::ask(QStringLiteral("The set list of the last session (%1) was not saved as a "
                                     "song list. Bring it back?")
                          .arg(songs),
                      QStringLiteral("Set List Not Saved")))
        showSetList(*kept);
    else
        forgetSetListDraft();
}

void frmPerform::showSetList(const SetListDraft &draft)
{
    // The song list is chosen only when the songs could be shown.
    if (m_setListBuilder->showSongs(draft.items))
        m_songListCommands->choose(draft.songListId);
}

LibraryOpen frmPerform::openLibrary(const QString &path)
{
    if (const LibraryOpen opened = openLibraryAsking(path); opened != LibraryOpen::Opened)
        return opened;
    programValues().DatabasePath = path;
    setCaption(path);
    // Lists that cannot be read are told and shown empty: the library itself is open.
    m_library->fillAtStart();
    // 0 chooses no stored song list.
    m_songListCommands->choose(0);
    return LibraryOpen::Opened;
}

void frmPerform::setCaption(const QString &path)
{
    // "Melvane", the version text and the path in brackets, with " (read only)" added while the
    // database is read only.
    setWindowTitle(
        QStringLiteral("Melvane %1 [%2]").arg(QLatin1String(MelvaneVersion::Text), path) +
        (isDatabaseReadOnly() ? QStringLiteral(" (read only)") : QString()));
}

bool frmPerform::libraryCheckPending() const
{
    return m_libraryCheckDelay->isActive();
}

void frmPerform::startLibraryCheck()
{
    // Stopping first means a direct call also cancels a check still waiting on the delay.
    m_libraryCheckDelay->stop();
    // The window may have closed its library in the meantime.
    if (!openDatabaseFile().isEmpty())
        m_libraryCheck->start(openDatabaseFile());
}

void frmPerform::libraryChecked(const QString &path, const QStringList &problems)
{
    // Results without problems, or for a file no longer open, e.g. after switching library during
    // the check, are dropped.
    if (problems.isEmpty() || path != openDatabaseFile())
        return;
    MarkDatabaseDamaged();
    // The caption is rebuilt, reading isDatabaseReadOnly again after the library is marked.
    setCaption(programValues().DatabasePath);
    const QString repaired = m_databaseFiles->reportDamage(programValues().DatabasePath, problems);
    if (!repaired.isEmpty())
        showSwitchedLibrary(repaired, SetListOnSwitch::Keep);
}

void frmPerform::mnFileSaveRepairedCopy_Click()
{
    const QString repaired = m_databaseFiles->saveRepairedCopy();
    if (!repaired.isEmpty())
        showSwitchedLibrary(repaired, SetListOnSwitch::Keep);
}

void frmPerform::showAbout()
{
    // The box gets this window as parent only once it is shown; during start-up it stands alone.
    frmAbout about(isVisible() ? this : nullptr);
    about.exec();
}

void frmPerform::mnHelpContents_Click()
{
    showHelp(this);
}

void frmPerform::mnHelpShortcuts_Click()
{
    frmKeyboardShortcuts(this).exec();
}

void frmPerform::unload()
{
    if (!m_loaded)
        return;
    // A pending draft save is cancelled and done now, before m_loaded turns false and
    // keepSetListDraft stops acting.
    m_setListDraftDelay->stop();
    keepSetListDraft();
    m_loaded = false;
    storeShutdownSettings(m_cboFontZoom->currentIndex(), m_chkAutoUsed->isChecked());
}

void frmPerform::closeEvent(QCloseEvent *event)
{
    // m_leaving skips the question when the window hands over to the song editor, which carries
    // the set list.
    if (m_loaded && !m_leaving &&
        !m_songListCommands->mayDiscardRows(QStringLiteral(
            "Close Melvane anyway? The set list is kept and offered again at the next start."))) {
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

// Database files.

void frmPerform::mnFileOpen_Click()
{
    // Nothing changes when the user keeps the set list.
    if (!m_songListCommands->mayDiscardRows(OpeningEmptiesTheSetList))
        return;
    const QString path = m_databaseFiles->open();
    if (!path.isEmpty())
        showOpenedLibrary(path);
}

void frmPerform::mnFileOpenServer_Click()
{
    if (!m_songListCommands->mayDiscardRows(OpeningEmptiesTheSetList))
        return;
    const QString address = m_databaseFiles->openServer();
    if (!address.isEmpty())
        showOpenedLibrary(address);
}

void frmPerform::showOpenedLibrary(const QString &path)
{
    // Settings stored with the library being opened; a zoom index outside the entries falls back
    // to the first.
    const ProgramSettings stored = readProgramSettings(path, m_cboFontZoom->count()).values;
    // A stored entry that is not there chooses the first.
    m_cboFontZoom->setCurrentIndex(
        stored.Zoom >= 0 && stored.Zoom < m_cboFontZoom->count() ? stored.Zoom : 0);
    m_chkAutoUsed->setChecked(stored.AutoUsed);
    showSwitchedLibrary(path);
}

void frmPerform::mnFileNew_Click()
{
    if (!m_songListCommands->mayDiscardRows(OpeningEmptiesTheSetList))
        return;
    const QString path = m_databaseFiles->createNew();
    if (!path.isEmpty())
        showSwitchedLibrary(path);
}

void frmPerform::mnFileImport_Click()
{
    if (m_databaseFiles->import())
        m_library->refillStyles();
}

void frmPerform::mnFileImportSongFiles_Click()
{
    const QStringList paths = Prompter::current().openFiles(
        QStringLiteral("Import Song Files"),
        QStringLiteral("Song Files (*.cho *.chopro *.chordpro *.crd *.pro *.txt *.xml *.sqlite)|"
                       "*.cho;*.chopro;*.chordpro;*.crd;*.pro;*.txt;*.xml;*.sqlite|All Files "
                       "(*)|*"),
        dataFolder());
    if (!paths.isEmpty())
        importSongFiles(paths);
}

void frmPerform::mnFileImportFolder_Click()
{
    const QString folder =
        Prompter::current().openFolder(QStringLiteral("Import a Folder"), dataFolder());
    if (!folder.isEmpty())
        importSongFiles({folder});
}

void frmPerform::importSongFiles(const QStringList &paths)
{
    // Every song file found under the paths, folders included, is read before the preview; the
    // library's styles are refilled only if the preview is accepted.
    SongFileImport import;
    import.read(songFilesIn(paths));
    frmImportSongs preview(&import, this);
    if (preview.exec() == QDialog::Accepted)
        m_library->refillStyles();
}

void frmPerform::showSwitchedLibrary(const QString &path, SetListOnSwitch setList)
{
    setCaption(path);
    // The new library gets its own damage check after the delay.
    m_libraryCheckDelay->start();
    if (setList == SetListOnSwitch::Clear)
        m_lvwSongList->clearRows();
    m_library->refillStyles();
    // Clear chooses no stored list; Keep chooses the list that was chosen.
    m_songListCommands->choose(
        setList == SetListOnSwitch::Clear ? 0 : m_songListCommands->chosenListId());
}

void frmPerform::mnFileExit_Click()
{
    // An unsaved set list asks its own question in place of this one.
    if (m_songListCommands->hasUnsavedRows() ||
        Prompter::ask(QStringLiteral("Exit - Are you sure?"), QStringLiteral("Exit Melvane")))
        close();
}

void frmPerform::tbButtons_ButtonClick(const QString &key)
{
    runToolbarCommand(this, key);
}

void frmPerform::showSongEditor()
{
    // The set list comes back with the main window, saved or not.
    const SetListDraft carried = currentSetList();
    // Shown first: with no window open the program would end.
    auto *songs = new frmSongs([carried] { openMainWindow(carried); });
    // The editor deletes itself when closed; its callback reopens the main window with the carried
    // set list.
    songs->setAttribute(Qt::WA_DeleteOnClose);
    songs->show();
    // Set before close so closeEvent skips its question; unload still stores the draft.
    m_leaving = true;
    close();
}

// Library browser.

void frmPerform::showAllSongs()
{
    m_library->showAll();
    // The set list takes its rows' values again from the refreshed library.
    m_setListBuilder->refreshFromLibrary();
}

void frmPerform::rebuildStyleFilter(int selectId, const QString &selectText)
{
    m_library->refillStyles(selectId, selectText);
    m_setListBuilder->refreshFromLibrary();
}

void frmPerform::addSong()
{
    frmEditSong::Add(this);
}

void frmPerform::editCurrentSong()
{
    // 0 means no current song, so no editor opens.
    if (const int songId = m_library->currentSongId())
        frmEditSong::Edit(songId, this);
}

void frmPerform::deleteCurrentSong()
{
    m_library->deleteCurrent();
}

void frmPerform::previewCurrentSong()
{
    PreviewSong(m_lvwSongs, m_lvwSongList->rows(), shownLook(), this);
}

// Set list.

void frmPerform::cmdAdd_Click()
{
    m_setListBuilder->addSelected();
}

void frmPerform::cmdAddAll_Click()
{
    m_setListBuilder->addAll();
}

void frmPerform::addCurrentSong()
{
    m_setListBuilder->addCurrent();
}

void frmPerform::cmdRemove_Click()
{
    m_setListBuilder->removeSelected();
}

void frmPerform::cmdRemoveAll_Click()
{
    if (!m_songListCommands->mayDiscardRows(QStringLiteral("Clear it anyway?")))
        return;
    // Rows are cleared only if there are any; the drop-down then goes back to its first entry.
    if (m_lvwSongList->rowCount() > 0)
        m_lvwSongList->clearRows();
    m_cboSongList->selectEntry(0);
}

void frmPerform::cmdMoveUp_Click()
{
    m_setListBuilder->moveUp();
}

void frmPerform::cmdMoveDown_Click()
{
    m_setListBuilder->moveDown();
}

void frmPerform::cmdPerform_Click()
{
    PerformanceOptions options;
    const QList<int> selected = m_lvwSongList->selectedRows();
    // Start from Selected Song takes the first selected row; with nothing selected the performance
    // starts at its default row.
    if (m_chkStartFrom->isChecked() && !selected.isEmpty())
        options.startRow = selected.first();
    options.autoUsed = m_chkAutoUsed->isChecked();
    options.fontZoom = fontZoomFromText(m_cboFontZoom->currentText());
    options.fitToScreen = isFitToScreen(m_cboFontZoom->currentText());
    options.look = shownLook();
    options.pedalToNext = optionSwitch("mnOptionsPedalToNext");
    // PerformSetList returns whether the set list was sung to its end.
    const bool reachedEnd = PerformSetList(m_lvwSongList->rows(), options, this);
    // Without automatic marking nothing else happens: the list stays and the marks are not
    // redrawn.
    if (!options.autoUsed)
        return;
    // A list sung to its end is done with; what stays chosen must not be saved over by it.
    if (reachedEnd && m_songListCommands->mayDiscardRows(
                          QStringLiteral("It has been performed to its end: clear it anyway?"))) {
        m_lvwSongList->clearRows();
        m_songListCommands->choose(0);
    }
    // The library's marks are redrawn to show the songs marked used during the performance.
    ShowMarks(m_lvwSongs);
}

void frmPerform::cboSongList_Click()
{
    m_songListCommands->loadChosen();
    // Loading a stored list changes which rows are unsaved, so the draft is checked again.
    m_setListDraftDelay->start();
}

void frmPerform::saveSongList()
{
    m_songListCommands->save();
    // Saved rows no longer need a draft; keepSetListDraft forgets it.
    m_setListDraftDelay->start();
}

// Marks.

void frmPerform::cmdMarkUsed_Click()
{
    m_library->markSelected(true);
}

void frmPerform::cmdClearUsed_Click()
{
    m_library->markSelected(false);
}

void frmPerform::cmdUsedReset_Click()
{
    m_library->resetMarks();
}

// Stored song lists.

void frmPerform::addSongList()
{
    m_songListCommands->add();
    // Adding or deleting a stored list can change whether the set list's rows are saved, so the
    // draft is checked again.
    m_setListDraftDelay->start();
}

void frmPerform::editSongList()
{
    m_songListCommands->rename();
}

void frmPerform::deleteSongList()
{
    m_songListCommands->remove();
    m_setListDraftDelay->start();
}
