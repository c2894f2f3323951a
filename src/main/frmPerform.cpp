#include "frmPerform.h"

#include "AlphaTabBar.h"
#include "ComboBox.h"
#include "ListNames.h"
#include "Marks.h"
#include "Performance.h"
#include "ProgramValues.h"
#include "Prompter.h"
#include "SampleLibrary.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "SongPreview.h"
#include "ToolbarIcons.h"
#include "Twips.h"
#include "WrapCheckBox.h"
#include "frmAbout.h"
#include "frmExport.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

namespace {

QString errorText()
{
    return QString::number(LastErrorNumber()) + QStringLiteral(" - ") + LastErrorDescription();
}

bool ask(const QString &question, const QString &title)
{
    return Prompter::current().message(question, QMessageBox::Yes | QMessageBox::No,
                                       Prompter::Icon::Question, title) == QMessageBox::Yes;
}

void tell(const QString &text, Prompter::Icon icon, const QString &title)
{
    Prompter::current().message(text, QMessageBox::Ok, icon, title);
}

// A stored number; false when the stored text is not one.
bool readNumber(const QString &key, int defaultValue, int &value)
{
    bool ok = false;
    value = readSetting(key, QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption,
                    const QString &tooltip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tooltip);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

frmPerform::frmPerform(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPerform"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    auto *inner = new QWidget(this);
    setCentralWidget(inner);
    buildControls(inner);
    buildToolbar(inner);
    buildMenus();
    m_layout = designLayout();
    inner->installEventFilter(this);
    // Without a window manager to maximise it, the window still fills the screen.
    resize(screen()->availableSize());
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
    m_lvwSongs->installEventFilter(this);
    m_lvwSongs->viewport()->installEventFilter(this);
    connect(m_lvwSongs, &QAbstractItemView::doubleClicked, this, &frmPerform::addCurrentSong);

    m_lvwSongList = new SongListView(inner);
    m_lvwSongList->setObjectName(QStringLiteral("lvwSongList"));
    m_lvwSongList->setHeadings(headings, {3000, 0, 2000, 0});
    m_lvwSongList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_cmdAdd = button(inner, "cmdAdd", QStringLiteral("Add"),
                      QStringLiteral("Add selected song to Song List"));
    m_cmdAddAll = button(inner, "cmdAddAll", QStringLiteral("Add All"),
                         QStringLiteral("Add all songs to Song List"));
    m_cmdMarkUsed = button(inner, "cmdMarkUsed", QStringLiteral("Used"),
                           QStringLiteral("Mark selected song as Used"));
    m_cmdClearUsed = button(inner, "cmdClearUsed", QStringLiteral("Unused"),
                            QStringLiteral("Mark selected song as Unused"));
    m_cmdUsedReset = button(inner, "cmdUsedReset", QStringLiteral("Reset"),
                            QStringLiteral("Mark all songs as Unused"));
    m_cmdMoveUp = button(inner, "cmdMoveUp", QStringLiteral("Up"), QStringLiteral("Move Up"));
    m_cmdMoveDown =
        button(inner, "cmdMoveDown", QStringLiteral("Down"), QStringLiteral("Move Down"));
    m_cmdRemove = button(inner, "cmdRemove", QStringLiteral("Remove"),
                         QStringLiteral("Remove selected song from Song List"));
    m_cmdRemoveAll = button(inner, "cmdRemoveAll", QStringLiteral("Clear"),
                            QStringLiteral("Clear all songs from the Song List"));
    m_cmdPerform = button(inner, "cmdPerform", QStringLiteral("Perform"),
                          QStringLiteral("Perform this Song List"));
    connect(m_cmdAdd, &QPushButton::clicked, this, &frmPerform::cmdAdd_Click);
    connect(m_cmdAddAll, &QPushButton::clicked, this, &frmPerform::cmdAddAll_Click);
    connect(m_cmdMarkUsed, &QPushButton::clicked, this, &frmPerform::cmdMarkUsed_Click);
    connect(m_cmdClearUsed, &QPushButton::clicked, this, &frmPerform::cmdClearUsed_Click);
    connect(m_cmdUsedReset, &QPushButton::clicked, this, &frmPerform::cmdUsedReset_Click);
    connect(m_cmdMoveUp, &QPushButton::clicked, this, &frmPerform::cmdMoveUp_Click);
    connect(m_cmdMoveDown, &QPushButton::clicked, this, &frmPerform::cmdMoveDown_Click);
    connect(m_cmdRemove, &QPushButton::clicked, this, &frmPerform::cmdRemove_Click);
    connect(m_cmdRemoveAll, &QPushButton::clicked, this, &frmPerform::cmdRemoveAll_Click);
    connect(m_cmdPerform, &QPushButton::clicked, this, &frmPerform::cmdPerform_Click);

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

    struct Entry
    {
        const char *key;
        QString caption;
        QString tooltip;
        bool enabled;
    };
    const Entry entries[] = {
        {"add", QStringLiteral("Add Song"), QStringLiteral("Add New Song to Database"), false},
        {"edit", QStringLiteral("Edit Song"), QStringLiteral("Edit Song in Database"), false},
        {"delete", QStringLiteral("Del Song"), QStringLiteral("Delete Song from Database"), true},
        {"view", QStringLiteral("Preview"), QStringLiteral("Preview Song from Database"), true},
        {"addsonglist", QStringLiteral("Add List"), QStringLiteral("Create New Song List"), true},
        {"editsonglist", QStringLiteral("Edit List"), QStringLiteral("Edit Song List"), true},
        {"deletesonglist", QStringLiteral("Del List"), QStringLiteral("Delete Song List"), true},
        {"save", QStringLiteral("Save List"), QStringLiteral("Save Current Song List"), true},
        {"editor", QString(), QStringLiteral("Song Editor"), false},
        {"print", QStringLiteral("Print"), QStringLiteral("Print Song List"), false},
    };
    for (const Entry &entry : entries) {
        const QString key = QLatin1String(entry.key);
        QAction *action = m_tbButtons->addAction(toolbarIcon(key), entry.caption);
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(entry.tooltip);
        action->setEnabled(entry.enabled);
        connect(action, &QAction::triggered, this, [this, key] { tbButtons_ButtonClick(key); });
    }
}

QAction *frmPerform::addMenuEntry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

void frmPerform::mnFileExport_Click()
{
    frmExport dialog(m_lvwSongs, this);
    dialog.exec();
}

void frmPerform::addSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void frmPerform::buildMenus()
{
    // Entries whose windows are not part of the program yet stay disabled.
    QMenu *mnFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnFile->setObjectName(QStringLiteral("mnFile"));
    addMenuEntry(mnFile, "mnFileOpen", QStringLiteral("&Open Database..."))->setEnabled(false);
    addMenuEntry(mnFile, "mnFileNew", QStringLiteral("&New Database..."))->setEnabled(false);
    addSeparator(mnFile, "mnbar3");
    addMenuEntry(mnFile, "mnFileImport", QStringLiteral("&Import Songs..."))->setEnabled(false);
    connect(addMenuEntry(mnFile, "mnFileExport", QStringLiteral("&Export Songs...")),
            &QAction::triggered, this, &frmPerform::mnFileExport_Click);
    addSeparator(mnFile, "mnbar1");
    connect(addMenuEntry(mnFile, "mnFilePrintSetup", QStringLiteral("Printer &Setup...")),
            &QAction::triggered, this, &frmPerform::mnFilePrintSetup_Click);
    addMenuEntry(mnFile, "mnFilePrint", QStringLiteral("&Print..."))->setEnabled(false);
    addSeparator(mnFile, "mnbar4");
    connect(addMenuEntry(mnFile, "mnFileExit", QStringLiteral("E&xit")), &QAction::triggered, this,
            &frmPerform::mnFileExit_Click);

    QMenu *mnEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnEdit->setObjectName(QStringLiteral("mnEdit"));
    addMenuEntry(mnEdit, "mnEditAdd", QStringLiteral("&Create New Song..."))->setEnabled(false);
    addMenuEntry(mnEdit, "mnEditEdit", QStringLiteral("&Edit Song..."))->setEnabled(false);
    QAction *mnEditDelete = addMenuEntry(mnEdit, "mnEditDelete", QStringLiteral("&Delete Song..."));
    mnEditDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(mnEditDelete, &QAction::triggered, this, &frmPerform::deleteCurrentSong);
    addSeparator(mnEdit, "mnbar6");
    addMenuEntry(mnEdit, "mnEditSongStyles", QStringLiteral("Song &Styles..."))->setEnabled(false);

    QMenu *mnOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnOptions->setObjectName(QStringLiteral("mnOptions"));
    addMenuEntry(mnOptions, "mnOptionsSettings", QStringLiteral("Colour &Settings..."))
        ->setEnabled(false);

    QMenu *mnHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnHelp->setObjectName(QStringLiteral("mnHelp"));
    connect(addMenuEntry(mnHelp, "mnHelpAbout", QStringLiteral("&About...")), &QAction::triggered,
            this, &frmPerform::showAbout);

    m_mnContext = new QMenu(this);
    m_mnContext->setObjectName(QStringLiteral("mnContext"));
    connect(
        addMenuEntry(m_mnContext, "mnContextAddToSongList", QStringLiteral("Add to Song List >")),
        &QAction::triggered, this, &frmPerform::addCurrentSong);
    addSeparator(m_mnContext, "mnContextBar10");
    addMenuEntry(m_mnContext, "mnContextAddSong", QStringLiteral("Create New Song..."))
        ->setEnabled(false);
    addMenuEntry(m_mnContext, "mnContextEditSong", QStringLiteral("Edit Song..."))
        ->setEnabled(false);
    connect(addMenuEntry(m_mnContext, "mnContextDeleteSong", QStringLiteral("Delete Song...")),
            &QAction::triggered, this, &frmPerform::deleteCurrentSong);
    addSeparator(m_mnContext, "mnbarcontext2");
    connect(addMenuEntry(m_mnContext, "mnContextMarkUsed", QStringLiteral("Mark as Used")),
            &QAction::triggered, this, &frmPerform::cmdMarkUsed_Click);
    connect(addMenuEntry(m_mnContext, "mnContextMarkUnused", QStringLiteral("Mark as Unused")),
            &QAction::triggered, this, &frmPerform::cmdClearUsed_Click);
    addSeparator(m_mnContext, "mnContextBar20");
    addMenuEntry(m_mnContext, "mnContextPrint", QStringLiteral("Print..."))->setEnabled(false);
}

void frmPerform::applyLayout()
{
    QWidget *inner = centralWidget();
    m_layout = arrangeMainWindow(m_layout, pixelsToTwipsX(inner->width()),
                                 pixelsToTwipsY(inner->height()));
    const MainLayout &l = m_layout;

    // The toolbar is aligned to the window's top edge and as high as its buttons need.
    QRect toolbar = twipsToPixels(l.tbButtons);
    toolbar.setWidth(std::max(toolbar.width(), inner->width()));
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
    } else if (watched == m_lvwSongs) {
        // The list's own Delete key takes precedence over the menu's shortcut.
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if ((shortcut || event->type() == QEvent::KeyPress) &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            event->accept();
            if (!shortcut)
                deleteCurrentSong();
            return true;
        }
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
    const auto fail = [] {
        tell(QStringLiteral("Application not installed correctly!"), Prompter::Icon::Critical,
             QStringLiteral("Application Error"));
        return false;
    };
    ProgramValues &values = programValues();
    values.LoadListOnSelect = true;

    const QString defaultPath = dataFolder() + QStringLiteral("/melvane.mdb");
    // The very first start gets a library to begin with.
    if (!hasSetting(QStringLiteral("Database")) && !QFile::exists(defaultPath))
        createSampleLibrary(defaultPath);
    values.DatabasePath = readSetting(QStringLiteral("Database"), defaultPath);
    if (!readNumber(QStringLiteral("ChordCol"), 255, values.ChordCol) ||
        !readNumber(QStringLiteral("BackCol"), 16777215, values.BackCol) ||
        !readNumber(QStringLiteral("TextCol"), 0, values.TextCol))
        return fail();

    if (!OpenDatabase(values.DatabasePath)) {
        tell(QStringLiteral("Database could not be opened! Error Number: ") + errorText(),
             Prompter::Icon::Critical, QStringLiteral("Database Connection Error"));
        const QString chosen =
            Prompter::current().openFile(QStringLiteral("Open Melvane Database"),
                                         QStringLiteral("Melvane DB (*.mdb)|*.mdb"), dataFolder());
        if (chosen.isEmpty())
            return false;
        OpenDatabase(chosen);
        values.DatabasePath = chosen;
        writeSetting(QStringLiteral("Database"), chosen);
    }
    setCaption();

    // -1 chooses no entry, which falls back to the first; other positions must exist.
    int zoom = 0;
    if (!readNumber(QStringLiteral("Zoom"), 0, zoom) || zoom < -1 || zoom >= m_cboFontZoom->count())
        return fail();
    m_cboFontZoom->setCurrentIndex(zoom);
    if (m_cboFontZoom->currentIndex() < 0)
        m_cboFontZoom->setCurrentIndex(0);

    values.UsedMarks = readSetting(QStringLiteral("Used"));
    values.SelectedMarks = readSetting(QStringLiteral("Selected"));

    int autoUsed = 1;
    if (!readNumber(QStringLiteral("AutoUsed"), 1, autoUsed) || (autoUsed != 0 && autoUsed != 1))
        return fail();
    m_chkAutoUsed->setChecked(autoUsed == 1);

    {
        const QSignalBlocker blocker(m_tabAlpha);
        m_tabAlpha->setCurrentIndex(0);
    }
    m_libraryFilled = false;
    if (!FillStyleCombo(m_cboSongStyles, 0, {}, true) || !m_libraryFilled)
        return fail();
    if (!FillSongListCombo(m_cboSongList, 0, {}))
        return fail();

    if (about == AboutBox::Show)
        showAbout();
    return true;
}

void frmPerform::showAbout()
{
    frmAbout about(isVisible() ? this : nullptr);
    about.exec();
}

void frmPerform::setCaption()
{
    setWindowTitle(QStringLiteral("Melvane %1.%2.%3 [%4]")
                       .arg(MELVANE_VERSION_MAJOR)
                       .arg(MELVANE_VERSION_MINOR)
                       .arg(MELVANE_VERSION_PATCH)
                       .arg(programValues().DatabasePath));
}

void frmPerform::unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    writeSetting(QStringLiteral("Zoom"), QString::number(m_cboFontZoom->currentIndex()));
    writeSetting(QStringLiteral("Used"), programValues().UsedMarks);
    writeSetting(QStringLiteral("Selected"), programValues().SelectedMarks);
    writeSetting(QStringLiteral("AutoUsed"),
                 m_chkAutoUsed->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmPerform::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}

void frmPerform::mnFileExit_Click()
{
    if (ask(QStringLiteral("Exit - Are you sure?"), QStringLiteral("Exit Melvane")))
        close();
}

void frmPerform::mnFilePrintSetup_Click()
{
    QPrinter printer;
    Prompter::current().printerSetup(&printer);
}

void frmPerform::tbButtons_ButtonClick(const QString &key)
{
    if (key == u"delete")
        deleteCurrentSong();
    else if (key == u"addsonglist")
        addSongList();
    else if (key == u"editsonglist")
        editSongList();
    else if (key == u"deletesonglist")
        deleteSongList();
    else if (key == u"save")
        saveSongList();
    else if (key == u"view")
        PreviewSong(m_lvwSongs, this);
}

// Library browser.

bool frmPerform::refillLibrary()
{
    const int style = m_cboSongStyles->currentIndex();
    const int styleId = style >= 0 ? m_cboSongStyles->entryData(style) : 0;
    const QString prefix = m_tabAlpha->tabText(m_tabAlpha->currentIndex());
    m_libraryFilled = FillSongView(m_lvwSongs, styleId, prefix);
    ShowMarks(m_lvwSongs);
    return m_libraryFilled;
}

void frmPerform::deleteCurrentSong()
{
    const int row = m_lvwSongs->currentRow();
    if (m_lvwSongs->rowCount() == 0 || row == 0)
        return;
    const int songId = m_lvwSongs->tag(row);
    if (!ask(QStringLiteral("Delete Song: ") + m_lvwSongs->text(row) +
                 QStringLiteral(" - Are you sure you want to permanently delete this song?"),
             QStringLiteral("Delete Song")))
        return;
    if (!DeleteSong(songId)) {
        tell(QStringLiteral("The selected song could not be deleted! Error: ") + errorText(),
             Prompter::Icon::Exclamation, QStringLiteral("Delete Error"));
        return;
    }
    m_lvwSongs->removeRow(row);
    UnmarkSong(songId);
    for (int r = m_lvwSongList->rowCount(); r >= 1; --r) {
        if (m_lvwSongList->tag(r) == songId)
            m_lvwSongList->removeRow(r);
    }
    m_lvwSongs->setFocus();
}

// Set list.

void frmPerform::appendToSetList(int libraryRow)
{
    const int songId = m_lvwSongs->tag(libraryRow);
    m_lvwSongList->addRow(songId, m_lvwSongs->text(libraryRow), {},
                          m_lvwSongs->subItem(libraryRow, 2), {});
    MarkSelected(songId);
}

void frmPerform::cmdAdd_Click()
{
    for (int row = 1; row <= m_lvwSongs->rowCount(); ++row) {
        if (m_lvwSongs->isRowSelected(row) &&
            FindSongRow(m_lvwSongList, m_lvwSongs->tag(row), false) == 0) {
            appendToSetList(row);
            m_lvwSongs->setRowColour(row, SelectedColour);
        }
    }
}

void frmPerform::cmdAddAll_Click()
{
    for (int row = 1; row <= m_lvwSongs->rowCount(); ++row) {
        if (FindSongRow(m_lvwSongList, m_lvwSongs->tag(row), false) == 0) {
            appendToSetList(row);
            m_lvwSongs->setRowColour(row, SelectedColour);
        }
    }
}

void frmPerform::addCurrentSong()
{
    const int row = m_lvwSongs->currentRow();
    if (m_lvwSongs->rowCount() == 0 || row == 0 || !m_lvwSongs->isRowSelected(row) ||
        FindSongRow(m_lvwSongList, m_lvwSongs->tag(row), false) != 0)
        return;
    appendToSetList(row);
    // A used song stays red.
    if (m_lvwSongs->rowColour(row) == NoMarkColour)
        m_lvwSongs->setRowColour(row, SelectedColour);
}

void frmPerform::cmdRemove_Click()
{
    for (int row = m_lvwSongList->rowCount(); row >= 1; --row) {
        if (m_lvwSongList->isRowSelected(row))
            m_lvwSongList->removeRow(row);
    }
}

void frmPerform::cmdRemoveAll_Click()
{
    if (m_lvwSongList->rowCount() > 0)
        m_lvwSongList->clearRows();
    m_cboSongList->selectEntry(0);
}

void frmPerform::cmdMoveUp_Click()
{
    const int row = m_lvwSongList->currentRow();
    if (m_lvwSongList->rowCount() >= 2 && row >= 2)
        exchangeSetListRows(row, row - 1);
}

void frmPerform::cmdMoveDown_Click()
{
    const int row = m_lvwSongList->currentRow();
    if (m_lvwSongList->rowCount() >= 2 && row >= 1 && row < m_lvwSongList->rowCount())
        exchangeSetListRows(row, row + 1);
}

// Moves a song to the neighbouring row; its selection moves with it.
void frmPerform::exchangeSetListRows(int from, int to)
{
    m_lvwSongList->moveRow(from, to);
    QItemSelectionModel *selection = m_lvwSongList->selectionModel();
    const QModelIndex fromIndex = m_lvwSongList->model()->index(from - 1, 0);
    const QModelIndex toIndex = m_lvwSongList->model()->index(to - 1, 0);
    selection->select(fromIndex, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(toIndex, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void frmPerform::cmdPerform_Click()
{
    PerformanceControls controls;
    controls.lvwSongList = m_lvwSongList;
    controls.lvwSongs = m_lvwSongs;
    controls.chkStartFrom = m_chkStartFrom;
    controls.chkAutoUsed = m_chkAutoUsed;
    controls.cboFontZoom = m_cboFontZoom;
    controls.parent = this;
    PerformSetList(controls);
}

void frmPerform::cboSongList_Click()
{
    const int entry = m_cboSongList->currentIndex();
    if (entry >= 1 && programValues().LoadListOnSelect)
        FillSongListItems(m_lvwSongList, m_cboSongList->entryData(entry));
}

void frmPerform::saveSongList()
{
    const int entry = m_cboSongList->currentIndex();
    if (entry >= 1) {
        if (ask(QStringLiteral("Save songs to Song List: ") + m_cboSongList->itemText(entry) +
                    QStringLiteral(" - Are you sure?"),
                QStringLiteral("Save Song List")))
            reportSave(SaveSongListItems(m_lvwSongList, m_cboSongList->entryData(entry)));
        return;
    }
    if (!ask(QStringLiteral("There is no song list selected! Do you wish to create a new song "
                            "list name to save the songs to?"),
             QStringLiteral("Save Song List")))
        return;
    const QString name = normaliseSongListName(Prompter::current().input(
        QStringLiteral("Song List Description"), QStringLiteral("Add Song List")));
    if (name.isEmpty())
        return;
    if (!addAndChooseSongList(name))
        return;
    const int chosen = m_cboSongList->currentIndex();
    if (chosen >= 1)
        reportSave(SaveSongListItems(m_lvwSongList, m_cboSongList->entryData(chosen)));
}

void frmPerform::reportSave(bool saved)
{
    if (saved)
        tell(QStringLiteral("Song List saved successfully!"), Prompter::Icon::Information,
             QStringLiteral("Song List Saved"));
    else
        tell(QStringLiteral("Could not save the songs to the Song List! Error: ") + errorText(),
             Prompter::Icon::Exclamation, QStringLiteral("Save Error"));
}

// Marks.

void frmPerform::cmdMarkUsed_Click()
{
    for (int row = 1; row <= m_lvwSongs->rowCount(); ++row) {
        if (m_lvwSongs->isRowSelected(row)) {
            MarkUsed(m_lvwSongs->tag(row));
            m_lvwSongs->setRowColour(row, UsedColour);
        }
    }
}

void frmPerform::cmdClearUsed_Click()
{
    for (int row = 1; row <= m_lvwSongs->rowCount(); ++row) {
        if (m_lvwSongs->isRowSelected(row)) {
            UnmarkSong(m_lvwSongs->tag(row));
            m_lvwSongs->setRowColour(row, NoMarkColour);
        }
    }
}

void frmPerform::cmdUsedReset_Click()
{
    ClearMarks();
    ShowMarks(m_lvwSongs);
}

// Stored song lists.

void frmPerform::chooseNewSongList(const QString &name)
{
    programValues().LoadListOnSelect = false;
    FillSongListCombo(m_cboSongList, -1, name);
    programValues().LoadListOnSelect = true;
}

bool frmPerform::addAndChooseSongList(const QString &name)
{
    if (!AddSongList(name)) {
        tell(QStringLiteral("Could not add Song List! Error: ") + errorText(),
             Prompter::Icon::Exclamation, QStringLiteral("Error Adding Song List"));
        return false;
    }
    chooseNewSongList(name);
    return true;
}

void frmPerform::addSongList()
{
    const QString name = normaliseSongListName(Prompter::current().input(
        QStringLiteral("Song List Name"), QStringLiteral("Create Song List")));
    if (name.isEmpty())
        return;
    addAndChooseSongList(name);
}

void frmPerform::editSongList()
{
    const int entry = m_cboSongList->currentIndex();
    if (m_cboSongList->count() == 0 || entry < 1)
        return;
    const QString name = normaliseSongListName(Prompter::current().input(
        QStringLiteral("Song List Description"), QStringLiteral("Edit Song List"),
        m_cboSongList->itemText(entry)));
    if (name.isEmpty())
        return;
    const int songListId = m_cboSongList->entryData(entry);
    if (!UpdateSongList(songListId, name)) {
        tell(QStringLiteral("Could not edit Song List! Error: ") + errorText(),
             Prompter::Icon::None, QStringLiteral("Melvane"));
        return;
    }
    FillSongListCombo(m_cboSongList, songListId, {});
}

void frmPerform::deleteSongList()
{
    const int entry = m_cboSongList->currentIndex();
    if (m_cboSongList->count() == 0 || entry < 1)
        return;
    if (!ask(QStringLiteral("Delete Song List: ") + m_cboSongList->itemText(entry) +
                 QStringLiteral(" - Are you sure?"),
             QStringLiteral("Delete Song List")))
        return;
    if (!DeleteSongList(m_cboSongList->entryData(entry))) {
        tell(QStringLiteral("Could not delete Song List! Error: ") + errorText(),
             Prompter::Icon::None, QStringLiteral("Melvane"));
        return;
    }
    FillSongListCombo(m_cboSongList, 0, {});
}
