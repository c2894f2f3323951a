#include "frmPerform.h"

#include "AlphaTabBar.h"
#include "ComboBox.h"
#include "DataFolder.h"
#include "LibraryBrowser.h"
#include "ListFills.h"
#include "MainCommands.h"
#include "Marks.h"
#include "Performance.h"
#include "ProgramSettings.h"
#include "ProgramValues.h"
#include "Prompter.h"
#include "SampleLibrary.h"
#include "SetListBuilder.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListCommands.h"
#include "SongListView.h"
#include "SongPreview.h"
#include "ToolbarIcons.h"
#include "Twips.h"
#include "Version.h"
#include "WrapCheckBox.h"
#include "frmAbout.h"
#include "frmEditSong.h"
#include "frmExport.h"
#include "frmSettings.h"
#include "frmSongStyles.h"
#include "frmSongs.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

namespace {

QString s_commandLineDatabase;

QString withShortcut(const QString &tooltip, const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return tooltip;
    return tooltip + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) +
           QLatin1Char(')');
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The least inner area at which every control shows whole: the right-hand column down to the
// zoom box, and every alphabet tab above the lists' lower edge.
QSize minimumInnerSize(const MainLayout &design, int tabsHeightPixels)
{
    const int listsBottomMargin = 880; // the lists end this far above the inner area's bottom
    const int tabsBottom = std::max(design.tabAlpha.bottom(),
                                    design.tabAlpha.top() + pixelsToTwipsY(tabsHeightPixels));
    const int height = std::max(design.cboFontZoom.bottom() + 240, tabsBottom + listsBottomMargin);
    // Each list keeps room for its drop-down and a readable title column.
    const int width = 2 * (1500 + 3000);
    return {twipsToPixelsX(width), twipsToPixelsY(height)};
}

} // namespace

QSize frmPerform::restoredSize(const QSize &available)
{
    // Room for the window manager's frame, so the restored window stays on the screen.
    return available * 0.85;
}

void frmPerform::setCommandLineDatabase(const QString &path)
{
    s_commandLineDatabase = path;
}

frmPerform::~frmPerform() = default;

frmPerform *frmPerform::openWindow()
{
    auto *window = new frmPerform;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->load()) {
        delete window;
        return nullptr;
    }
    window->showMaximized();
    return window;
}

frmPerform::frmPerform(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPerform"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    auto *inner = new QWidget(this);
    setCentralWidget(inner);
    buildControls(inner);
    m_library =
        std::make_unique<LibraryBrowser>(m_lvwSongs, m_cboSongStyles, m_tabAlpha, m_lvwSongList);
    m_setListBuilder = std::make_unique<SetListBuilder>(m_lvwSongs, m_lvwSongList);
    m_songListCommands = std::make_unique<SongListCommands>(m_cboSongList, m_lvwSongList);
    buildToolbar(inner);
    buildMenus();
    setTabOrder();
    m_layout = designLayout();
    inner->installEventFilter(this);
    const QSize least = minimumInnerSize(m_layout, m_tabAlpha->sizeHint().height());
    inner->setMinimumSize(std::max(least.width(), m_tbButtons->sizeHint().width()), least.height());
    resize(restoredSize(screen()->availableSize()));
}

void frmPerform::buildControls(QWidget *inner)
{
    // The rule under the toolbar is this frame's lower edge; the toolbar covers the rest.
    m_frmBorder = new QFrame(inner);
    m_frmBorder->setObjectName(QStringLiteral("frmBorder"));
    m_frmBorder->setFrameStyle(QFrame::Box | QFrame::Sunken);

    m_Label1 = label(inner, "Label1", QStringLiteral("Song Style"));
    m_cboSongStyles = new ComboBox(inner, true);
    m_cboSongStyles->setObjectName(QStringLiteral("cboSongStyles"));
    connect(m_cboSongStyles, &ComboBox::entryClicked, this, &frmPerform::refillLibrary);

    m_lblSongList = label(inner, "lblSongList", QStringLiteral("Song List"));
    m_cboSongList = new ComboBox(inner);
    m_cboSongList->setObjectName(QStringLiteral("cboSongList"));
    connect(m_cboSongList, &ComboBox::entryClicked, this, &frmPerform::cboSongList_Click);

    m_tabAlpha = new AlphaTabBar(inner);
    m_tabAlpha->setObjectName(QStringLiteral("tabAlpha"));
    m_tabAlpha->addTab(QStringLiteral("-"));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        m_tabAlpha->addTab(QString(QLatin1Char(letter)));
    connect(m_tabAlpha, &QTabBar::currentChanged, this, &frmPerform::refillLibrary);

    const QStringList headings = {QStringLiteral("Title"), QStringLiteral("Key"),
                                  QStringLiteral("Style"), QStringLiteral("Notes")};
    m_lvwSongs = new SongListView(inner);
    m_lvwSongs->setObjectName(QStringLiteral("lvwSongs"));
    m_lvwSongs->setHeadings(headings, {3000, 800, 2000, 0});
    m_lvwSongs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvwSongs->setSortingEnabled(true);
    m_lvwSongs->sortByColumn(0, Qt::AscendingOrder);
    m_lvwSongs->viewport()->installEventFilter(this);
    connect(m_lvwSongs, &QAbstractItemView::doubleClicked, this, &frmPerform::addCurrentSong);

    m_lvwSongList = new SongListView(inner);
    m_lvwSongList->setObjectName(QStringLiteral("lvwSongList"));
    m_lvwSongList->setHeadings(headings, {3000, 0, 2000, 0});
    m_lvwSongList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    const struct
    {
        QPushButton *frmPerform::*button;
        const char *name;
        QString caption;
        QString tooltip;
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
        auto *button = new QPushButton(b.caption, inner);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(b.tooltip);
        connect(button, &QPushButton::clicked, this, b.handler);
        this->*b.button = button;
    }

    m_chkAutoUsed = new WrapCheckBox(QStringLiteral("Automatically Mark Used Songs"), inner);
    m_chkAutoUsed->setObjectName(QStringLiteral("chkAutoUsed"));
    m_chkStartFrom = new WrapCheckBox(QStringLiteral("Start from Selected Song"), inner);
    m_chkStartFrom->setObjectName(QStringLiteral("chkStartFrom"));

    m_lblZoom = label(inner, "lblZoom", QStringLiteral("Display Zoom"));
    m_cboFontZoom = new ComboBox(inner);
    m_cboFontZoom->setObjectName(QStringLiteral("cboFontZoom"));
    for (int points = 0; points <= 5; ++points)
        m_cboFontZoom->addEntry(QStringLiteral("+ %1 pt").arg(points));
}

void frmPerform::buildToolbar(QWidget *inner)
{
    m_tbButtons = new QToolBar(inner);
    m_tbButtons->setObjectName(QStringLiteral("tbButtons"));
    m_tbButtons->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tbButtons->setIconSize(QSize(20, 20));
    m_tbButtons->setMovable(false);
    m_tbButtons->setFloatable(false);
    m_tbButtons->setAutoFillBackground(true);
    for (const MainCommand &command : toolbarCommands()) {
        const QString key = QLatin1String(command.name);
        QAction *action = m_tbButtons->addAction(toolbarIcon(key), command.caption);
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(command.tooltip);
        action->setEnabled(command.handler != nullptr);
        connect(action, &QAction::triggered, this, [this, key] { tbButtons_ButtonClick(key); });
    }
}

void frmPerform::buildMenus()
{
    for (const MainMenu &menu : menuBarMenus()) {
        QMenu *m = menuBar()->addMenu(menu.caption);
        m->setObjectName(QLatin1String(menu.name));
        for (const MainCommand &entry : menu.entries)
            addCommand(m, entry);
    }

    m_mnContext = new QMenu(this);
    m_mnContext->setObjectName(QStringLiteral("mnContext"));
    for (const MainCommand &entry : contextMenuCommands())
        addCommand(m_mnContext, entry);

    // Delete acts on the library only: typed anywhere else it must not delete a song.
    QAction *mnEditDelete = findChild<QAction *>(QStringLiteral("mnEditDelete"));
    mnEditDelete->setShortcutContext(Qt::WidgetShortcut);
    m_lvwSongs->addAction(mnEditDelete);

    m_cmdPerform->setToolTip(
        withShortcut(m_cmdPerform->toolTip(), shortcutOf(&frmPerform::cmdPerform_Click)));
    // A toolbar button's tooltip names the key of the menu entry that runs the same command.
    const auto toolbarActions = m_tbButtons->actions();
    for (QAction *action : toolbarActions) {
        for (const MainCommand &command : toolbarCommands()) {
            if (action->data().toString() == QLatin1String(command.name) && command.handler)
                action->setToolTip(withShortcut(command.tooltip, shortcutOf(command.handler)));
        }
    }
}

QAction *frmPerform::addCommand(QMenu *menu, const MainCommand &command)
{
    QAction *action = nullptr;
    if (command.caption == u"-") {
        action = menu->addSeparator();
    } else {
        action = menu->addAction(command.caption);
        action->setShortcut(command.shortcut);
        action->setEnabled(command.handler != nullptr);
        if (const Handler handler = command.handler) {
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
            m_menuCommands.append({action, handler});
        }
    }
    action->setObjectName(QLatin1String(command.name));
    return action;
}

QKeySequence frmPerform::shortcutOf(Handler handler) const
{
    for (const auto &[action, h] : m_menuCommands) {
        if (h == handler && !action->shortcut().isEmpty())
            return action->shortcut();
    }
    return {};
}

void frmPerform::mnFileExport_Click()
{
    frmExport dialog(m_lvwSongs, this);
    dialog.exec();
}

void frmPerform::mnEditSongStyles_Click()
{
    frmSongStyles dialog(this);
    connect(&dialog, &frmSongStyles::stylesChanged, this, &frmPerform::refillSongStyles);
    dialog.exec();
}

void frmPerform::mnOptionsSettings_Click()
{
    frmSettings dialog(this);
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
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmPerform::applyLayout()
{
    QWidget *inner = centralWidget();
    m_layout = arrangeMainWindow(m_layout, pixelsToTwipsX(inner->width()),
                                 pixelsToTwipsY(inner->height()));
    const MainLayout &l = m_layout;

    // The toolbar is a band across the window's top edge, as high as its buttons need.
    QRect toolbar = twipsToPixels(l.tbButtons);
    toolbar.setWidth(inner->width());
    toolbar.setHeight(std::min(toolbar.height(), m_tbButtons->sizeHint().height()));
    m_tbButtons->setGeometry(toolbar);

    // The frame's lower edge is the rule under the toolbar, however high the buttons are.
    QRect border = twipsToPixels(l.frmBorder);
    border.setBottom(std::max(border.bottom(), toolbar.bottom() + 2));
    m_frmBorder->setGeometry(border);

    const auto place = [](QWidget *w, const QRect &twips) { w->setGeometry(twipsToPixels(twips)); };
    place(m_Label1, l.Label1);
    place(m_cboSongStyles, l.cboSongStyles);
    place(m_lblSongList, l.lblSongList);
    place(m_cboSongList, l.cboSongList);
    place(m_lvwSongs, l.lvwSongs);
    place(m_lvwSongList, l.lvwSongList);
    // The tabs show down the strip's left edge; the library list covers the rest of it.
    const QRect strip = twipsToPixels(l.tabAlpha);
    m_tabAlpha->setGeometry(strip.left(), strip.top(),
                            twipsToPixelsX(l.lvwSongs.left()) - strip.left(), strip.height());
    const std::array<QPushButton *, 5> left = {m_cmdAdd, m_cmdAddAll, m_cmdMarkUsed, m_cmdClearUsed,
                                               m_cmdUsedReset};
    const std::array<QPushButton *, 5> right = {m_cmdMoveUp, m_cmdMoveDown, m_cmdRemove,
                                                m_cmdRemoveAll, m_cmdPerform};
    for (size_t i = 0; i < left.size(); ++i) {
        place(left[i], l.leftButtons[i]);
        place(right[i], l.rightButtons[i]);
    }
    place(m_chkAutoUsed, l.chkAutoUsed);
    place(m_chkStartFrom, l.chkStartFrom);
    place(m_lblZoom, l.lblZoom);
    place(m_cboFontZoom, l.cboFontZoom);
    m_frmBorder->lower();
}

bool frmPerform::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        applyLayout();
    } else if (watched == m_lvwSongs->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && m_lvwSongs->rowCount() > 0)
            m_mnContext->popup(mouse->globalPosition().toPoint());
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmPerform::load(AboutBox about)
{
    m_loaded = startUp(about);
    return m_loaded;
}

bool frmPerform::startUp(AboutBox about)
{
    const QString defaultPath = dataFolder() + QStringLiteral("/melvane.mdb");
    // The very first start gets a library to begin with.
    if (!hasSetting(SettingKey::Database) && !QFile::exists(defaultPath))
        createSampleLibrary(defaultPath);
    const auto fail = [] {
        Prompter::tell(QStringLiteral("Application not installed correctly!"),
                       Prompter::Icon::Critical, QStringLiteral("Application Error"));
        return false;
    };
    const ProgramSettingsRead read = readProgramSettings(defaultPath, m_cboFontZoom->count());
    if (!read.failedKey.isEmpty())
        return fail();
    const ProgramSettings &stored = read.values;
    ProgramValues &values = programValues();
    values.ChordCol = stored.ChordCol;
    values.BackCol = stored.BackCol;
    values.TextCol = stored.TextCol;
    values.UsedMarks = stored.Used;
    values.SelectedMarks = stored.Selected;
    // -1 chooses no entry, which falls back to the first.
    m_cboFontZoom->setCurrentIndex(std::max(stored.Zoom, 0));
    m_chkAutoUsed->setChecked(stored.AutoUsed);
    {
        const QSignalBlocker blocker(m_tabAlpha);
        m_tabAlpha->setCurrentIndex(0);
    }

    // Asks for another file until one opens or the user gives up.
    QString path = s_commandLineDatabase.isEmpty() ? stored.Database : s_commandLineDatabase;
    while (!openLibrary(path)) {
        // The file opened but its lists could not be read.
        if (isDatabaseOpen())
            return fail();
        Prompter::tell(QStringLiteral("Database could not be opened! Error Number: ") +
                           LastErrorText(),
                       Prompter::Icon::Critical, QStringLiteral("Database Connection Error"));
        path =
            Prompter::current().openFile(QStringLiteral("Open Melvane Database"),
                                         QStringLiteral("Melvane DB (*.mdb)|*.mdb"), dataFolder());
        if (path.isEmpty())
            return false;
    }
    if (s_commandLineDatabase.isEmpty() && path != stored.Database)
        writeSetting(SettingKey::Database, path);
    m_lvwSongs->setFocus();

    if (about == AboutBox::Show)
        showAbout();
    return true;
}

bool frmPerform::openLibrary(const QString &path)
{
    if (!OpenDatabase(path))
        return false;
    programValues().DatabasePath = path;
    setCaption();
    {
        const QSignalBlocker blocker(m_cboSongStyles);
        if (!FillStyleCombo(m_cboSongStyles, 0, {}, true))
            return false;
    }
    const int style = m_cboSongStyles->currentIndex();
    if (!FillSongView(m_lvwSongs, style >= 0 ? m_cboSongStyles->entryData(style) : 0,
                      m_tabAlpha->tabText(m_tabAlpha->currentIndex())))
        return false;
    ShowMarks(m_lvwSongs);
    const QSignalBlocker blocker(m_cboSongList);
    return FillSongListCombo(m_cboSongList, 0, {});
}

void frmPerform::showAbout()
{
    frmAbout about(isVisible() ? this : nullptr);
    about.exec();
}

void frmPerform::setCaption()
{
    setWindowTitle(QStringLiteral("Melvane %1.%2.%3 [%4]")
                       .arg(MelvaneVersion::Major)
                       .arg(MelvaneVersion::Minor)
                       .arg(MelvaneVersion::Patch)
                       .arg(programValues().DatabasePath));
}

void frmPerform::unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    ProgramSettings values;
    values.Zoom = m_cboFontZoom->currentIndex();
    values.Used = programValues().UsedMarks;
    values.Selected = programValues().SelectedMarks;
    values.AutoUsed = m_chkAutoUsed->isChecked();
    if (!writeShutdownSettings(values))
        Prompter::tell(
            QStringLiteral("The settings could not be stored: the used and selected marks, the "
                           "zoom and the automatic marking will be as they were at the next "
                           "start.\n\nSettings file: ") +
                settingsFileName(),
            Prompter::Icon::Exclamation, QStringLiteral("Settings Error"));
}

void frmPerform::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}

void frmPerform::mnFileExit_Click()
{
    if (Prompter::ask(QStringLiteral("Exit - Are you sure?"), QStringLiteral("Exit Melvane")))
        close();
}

void frmPerform::tbButtons_ButtonClick(const QString &key)
{
    for (const MainCommand &command : toolbarCommands()) {
        if (key == QLatin1String(command.name) && command.handler)
            (this->*command.handler)();
    }
}

void frmPerform::showSongEditor()
{
    // Shown first: with no window open the program would end.
    auto *songs = new frmSongs([] { frmPerform::openWindow(); });
    songs->setAttribute(Qt::WA_DeleteOnClose);
    songs->show();
    close();
}

// Library browser.

void frmPerform::showAllSongs()
{
    m_library->showAll();
}

void frmPerform::rebuildStyleFilter(int selectId, const QString &selectText)
{
    m_library->refillStyles(selectId, selectText);
}

void frmPerform::addSong()
{
    frmEditSong::Add(this);
}

void frmPerform::editCurrentSong()
{
    if (const int songId = m_library->currentSongId())
        frmEditSong::Edit(songId, this);
}

void frmPerform::refillLibrary()
{
    m_library->refill();
}

void frmPerform::refillSongStyles()
{
    m_library->refillStyles();
}

void frmPerform::deleteCurrentSong()
{
    m_library->deleteCurrent();
}

void frmPerform::previewCurrentSong()
{
    PreviewSong(m_lvwSongs, m_lvwSongList->rows(), programValues().BackCol, this);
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
    if (m_chkStartFrom->isChecked() && !selected.isEmpty())
        options.startRow = selected.first();
    options.autoUsed = m_chkAutoUsed->isChecked();
    options.fontZoom = fontZoomFromText(m_cboFontZoom->currentText());
    options.backColour = programValues().BackCol;
    const bool reachedEnd = PerformSetList(m_lvwSongList->rows(), options, this);
    if (!options.autoUsed)
        return;
    // A list sung to its end is done with; what stays chosen must not be saved over by it.
    if (reachedEnd) {
        m_lvwSongList->clearRows();
        m_songListCommands->choose(0);
    }
    ShowMarks(m_lvwSongs);
}

void frmPerform::cboSongList_Click()
{
    m_songListCommands->loadChosen();
}

void frmPerform::saveSongList()
{
    m_songListCommands->save();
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
}

void frmPerform::editSongList()
{
    m_songListCommands->rename();
}

void frmPerform::deleteSongList()
{
    m_songListCommands->remove();
}
