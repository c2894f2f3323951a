// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Folvix.h"

#include "FolvixLayout.h"
#include "QtAsker.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarnwick {

namespace {

// The number of Folvix objects alive in the process: the constructor adds one and the destructor
// takes it away.
std::atomic<int> s_liveInstances{0};

const QString RootFolder = QStringLiteral("/");
const QString DefaultDrive = QStringLiteral("C:");
const QString AllFiles = QStringLiteral("*.*");
// Both the default and the highest accepted auto-refresh interval, in milliseconds.
constexpr int DefaultPeriod = 60000;
// Each folder tree item keeps its full path under this role. Double-click, Enter and
// highlightedFolder read it back.
constexpr int PathRole = Qt::UserRole;

const QString FolderError = QStringLiteral("Folder Error");
const QString FileError = QStringLiteral("File Error");
const QString DriveError = QStringLiteral("Drive Error");
const QString FolderBlank = QStringLiteral("Folder name cannot be blank!");
const QString FileBlank = QStringLiteral("File name cannot be blank!");

int buttonCode(Qt::MouseButton button)
{
    // The button code FolderClick reports: 2 for the right button, 1 for any other.
    return button == Qt::RightButton ? 2 : 1;
}

// The system's text for the last failed call.
QString lastSystemError()
{
    // Only meaningful right after the failing call, before anything else can change errno.
    return systemErrorText(errno);
}

} // namespace

Folvix::Folvix(QWidget *parent, Asker *asker, VolumeSource volumes)
    : QWidget(parent), m_asker(asker), m_volumes(std::move(volumes)), m_drive(new QComboBox(this)),
      m_folder(new QTreeWidget(this)), m_file(new QListWidget(this)),
      m_refreshTimer(new QTimer(this)), m_fileMenu(new QMenu(QStringLiteral("FileEdit"), this)),
      m_folderMenu(new QMenu(QStringLiteral("FolderEdit"), this)), m_driveLetter(DefaultDrive),
      m_folderPath(RootFolder), m_filePath(RootFolder)
{
    ++s_liveInstances;
    // Without an asker from the creator, the control makes a QtAsker that it owns through
    // m_ownAsker, and m_asker points at it.
    if (!m_asker) {
        m_ownAsker = std::make_unique<QtAsker>(this);
        m_asker = m_ownAsker.get();
    }
    // With no volume source given, the drives come from mountedVolumes.
    if (!m_volumes)
        m_volumes = mountedVolumes;

    m_drive->setObjectName(QStringLiteral("Drive"));
    m_folder->setObjectName(QStringLiteral("Folder"));
    m_folder->setHeaderHidden(true);
    m_folder->setRootIsDecorated(false);
    m_folder->setItemsExpandable(false);
    // The tree is always open: no expand and collapse arrows.
    m_folder->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; }"));
    // Context menus come from the mouse-up handlers instead, and only while MenuEnabled is set.
    m_folder->setContextMenuPolicy(Qt::NoContextMenu);
    m_file->setObjectName(QStringLiteral("File"));
    m_file->setContextMenuPolicy(Qt::NoContextMenu);
    // Filters on the viewports see the mouse presses and releases; filters on the lists themselves
    // see the key presses. eventFilter tells them apart by the watched object.
    m_folder->viewport()->installEventFilter(this);
    m_file->viewport()->installEventFilter(this);
    m_folder->installEventFilter(this);
    m_file->installEventFilter(this);

    m_refreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    // The timer is only given its interval here; setAutoRefresh starts it.
    m_refreshTimer->setInterval(DefaultPeriod);
    connect(m_refreshTimer, &QTimer::timeout, this, &Folvix::RefreshTimer_Timer);

    m_fileMenu->setObjectName(QStringLiteral("mnuFileEdit"));
    m_folderMenu->setObjectName(QStringLiteral("mnuFolderEdit"));
    // Each menu item becomes an action with an object name, connected to a member function of this
    // control.
    auto addItem = [this](QMenu *menu, const char *name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    addItem(m_fileMenu, "mnuFileEditEditFile", QStringLiteral("&Rename File"),
            &Folvix::mnuFileEditEditFile_Click);
    addItem(m_fileMenu, "mnuFileEditDeleteFile", QStringLiteral("&Delete File"),
            &Folvix::mnuFileEditDeleteFile_Click);
    addItem(m_folderMenu, "mnuFolderEditAddFolder", QStringLiteral("&Add Folder"),
            &Folvix::mnuFolderEditAddFolder_Click);
    addItem(m_folderMenu, "mnuFolderEditEditFolder", QStringLiteral("&Rename Folder"),
            &Folvix::mnuFolderEditEditFolder_Click);
    addItem(m_folderMenu, "mnuFolderEditDeleteFolder", QStringLiteral("&Delete Folder"),
            &Folvix::mnuFolderEditDeleteFolder_Click);

    // Index changes made while the control refills the combo (m_filling), or that pick the drive
    // already open, are ignored. Otherwise the letter is recorded and Drive_Change opens the
    // drive.
    connect(m_drive, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0 || index >= m_drives.size() ||
            m_drives.at(index).letter == m_driveLetter)
            return;
        m_driveLetter = m_drives.at(index).letter;
        Drive_Change();
    });
    connect(m_folder, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Opening rebuilds the list, so it waits until the list has finished with the click.
        const QString path = item->data(0, PathRole).toString();
        // Queued, so Folder_Dbl_Click runs only after the tree has finished handling the
        // double-click on an item that is about to be deleted.
        QMetaObject::invokeMethod(
            this, [this, path] { Folder_DblClick(path); }, Qt::QueuedConnection);
    });
    // Selection changes caused by refilling the list are not the user's clicks.
    connect(m_file, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            File_Click();
    });
    // A click on the file already highlighted changes no selection but is a click all the same.
    connect(m_file, &QListWidget::itemClicked, this, [this] {
        // Each press in the file list clears m_fileClickRaised and File_Click sets it. A press on
        // a new file raises File_Click through the selection change, so itemClicked is skipped. A
        // press on the file already highlighted changes nothing, so itemClicked raises it.
        if (!m_fileClickRaised)
            File_Click();
    });
    connect(m_file, &QListWidget::itemDoubleClicked, this, &Folvix::File_DblClick);

    // Drives come first because fillFolders looks up the folder's drive in m_drives. Then folders
    // and files, then the selection fields from what the lists show.
    fillDrives();
    fillFolders(true);
    fillFiles();
    UpdateSelection();
    // The starting size is given in twips and converted at the screen's logical DPI on each axis.
    resize(twipsToPixels(6015, logicalDpiX()), twipsToPixels(6225, logicalDpiY()));
}

Folvix::~Folvix()
{
    --s_liveInstances;
}

int Folvix::liveInstances()
{
    return s_liveInstances;
}

void Folvix::InitNew()
{
    // Every property takes the fallback value that ReadProperties passes to the store's read().
    ReadProperties(MemoryPropertyStore());
    // A new control starts with RememberLast off.
    setRememberLast(false);
}

void Folvix::ReadProperties(const PropertyStore &store)
{
    auto text = [&](const char *name, const QString &def) {
        return store.read(QString::fromLatin1(name), def).toString();
    };
    auto flag = [&](const char *name, bool def) {
        return store.read(QString::fromLatin1(name), def).toBool();
    };
    // The drive is set before the folder, so a folder on another drive moves the drive list after
    // it. The pattern and filters come last, each refilling the file list. Each setter warns on
    // its own bad value instead of stopping the load.
    setSelectedDrive(text("SelectedDrive", DefaultDrive));
    setSelectedFolder(text("SelectedFolder", RootFolder));
    setFilePattern(text("FilePattern", AllFiles));
    setAutoRefresh(flag("AutoRefresh", true));
    // A stored period outside 1..60000 is refused with a warning, leaving the constructor's
    // interval.
    setAutoRefreshPeriod(store.read(QStringLiteral("AutoRefreshPeriod"), DefaultPeriod).toInt());
    setMenuEnabled(flag("MenuEnabled", false));
    setShowArchive(flag("ShowArchive", true));
    setShowHidden(flag("ShowHidden", false));
    setShowNormal(flag("ShowNormal", true));
    setShowReadOnly(flag("ShowReadOnly", true));
    setShowSystem(flag("ShowSystem", false));
}

void Folvix::WriteProperties(PropertyStore &store) const
{
    // The default goes to the store along with the value; what the store does with it is the
    // store's concern.
    auto put = [&](const char *name, const QVariant &value, const QVariant &def) {
        store.write(QString::fromLatin1(name), value, def);
    };
    put("SelectedDrive", SelectedDrive(), DefaultDrive);
    put("SelectedFolder", SelectedFolder(), RootFolder);
    put("FilePattern", FilePattern(), AllFiles);
    put("AutoRefresh", AutoRefresh(), true);
    put("AutoRefreshPeriod", AutoRefreshPeriod(), DefaultPeriod);
    put("MenuEnabled", MenuEnabled(), false);
    put("ShowArchive", ShowArchive(), true);
    put("ShowHidden", ShowHidden(), false);
    put("ShowNormal", ShowNormal(), true);
    put("ShowReadOnly", ShowReadOnly(), true);
    put("ShowSystem", ShowSystem(), false);
}

// Properties

bool Folvix::AutoRefresh() const
{
    // AutoRefresh has no field of its own: it is whether the timer runs.
    return m_refreshTimer->isActive();
}

void Folvix::setAutoRefresh(bool on)
{
    if (on)
        m_refreshTimer->start();
    else
        m_refreshTimer->stop();
    emit PropertyChanged(QStringLiteral("AutoRefresh"));
}

int Folvix::AutoRefreshPeriod() const
{
    return m_refreshTimer->interval();
}

void Folvix::setAutoRefreshPeriod(int milliseconds)
{
    // Only 1..60000 ms is accepted. Any other value keeps the interval and emits no
    // PropertyChanged.
    if (milliseconds < 1 || milliseconds > DefaultPeriod) {
        warn(QStringLiteral("You must enter a value between 0 and 60000 (in milliseconds)!"),
             QStringLiteral("AutoRefreshPeriod Error"));
        return;
    }
    m_refreshTimer->setInterval(milliseconds);
    emit PropertyChanged(QStringLiteral("AutoRefreshPeriod"));
}

void Folvix::setMenuEnabled(bool on)
{
    // Read only by the mouse-up handlers, which open the menus when it is set.
    m_menuEnabled = on;
    emit PropertyChanged(QStringLiteral("MenuEnabled"));
}

void Folvix::setSelectedDrive(const QString &drive)
{
    // A value isValidDriveLetter rejects changes nothing.
    if (!isValidDriveLetter(drive)) {
        warn(QStringLiteral("Invalid drive letter! Please enter in the format 'C:'"),
             QStringLiteral("Invalid Drive Letter"));
        return;
    }
    try {
        // A failed drive change has said so and gone back to C: itself.
        if (!setDriveList(drive.toUpper()))
            return;
        UpdateSelection();
        emit PropertyChanged(QStringLiteral("SelectedDrive"));
    } catch (const Failure &f) {
        warn(f.text, DriveError);
        resetToRoot();
    }
}

void Folvix::setSelectedFolder(const QString &folder)
{
    try {
        // Throws a Failure for a folder that is missing, relative or not enterable.
        setFolderList(folder);
        // The drive list follows the folder; the folder stays where it was set.
        if (const Drive *d = driveOfPath(m_drives, m_folderPath))
            setDriveList(d->letter);
        // The cleaned path that setFolderList stored is kept, not the text as passed.
        m_selectedFolder = m_folderPath;
        emit PropertyChanged(QStringLiteral("SelectedFolder"));
    } catch (const Failure &f) {
        warn(f.text, FolderError);
        resetToRoot();
    }
}

QString Folvix::FilePattern() const
{
    // Always the all-files pattern, whatever was written.
    return AllFiles;
}

void Folvix::setFilePattern(const QString &)
{
    // Writing the pattern has no effect: the file list always shows every file.
}

void Folvix::changeFilter(bool FileFilter::*field, bool on, const QString &name)
{
    // The member pointer picks the one FileFilter flag. The file list is refilled at once, and
    // PropertyChanged carries the property's name.
    m_filter.*field = on;
    fillFiles();
    emit PropertyChanged(name);
}

void Folvix::setShowReadOnly(bool on)
{
    changeFilter(&FileFilter::readOnly, on, QStringLiteral("ShowReadOnly"));
}

void Folvix::setShowHidden(bool on)
{
    changeFilter(&FileFilter::hidden, on, QStringLiteral("ShowHidden"));
}

void Folvix::setShowSystem(bool on)
{
    changeFilter(&FileFilter::system, on, QStringLiteral("ShowSystem"));
}

void Folvix::setShowArchive(bool on)
{
    changeFilter(&FileFilter::archive, on, QStringLiteral("ShowArchive"));
}

void Folvix::setShowNormal(bool on)
{
    changeFilter(&FileFilter::normal, on, QStringLiteral("ShowNormal"));
}

void Folvix::setRememberLast(bool on)
{
    m_rememberLast = on;
    emit PropertyChanged(QStringLiteral("RememberLast"));
}

// Selection and navigation

void Folvix::UpdateSelection()
{
    // Empty while no file is highlighted; otherwise the file's name joined to the file list's
    // folder.
    const QString name = currentFileName();
    m_selectedFile = name.isEmpty() ? QString() : joinPath(m_filePath, name);
    // left(2) keeps the "X:" part of the letter, uppercased.
    m_selectedDrive = m_driveLetter.left(2).toUpper();
    m_selectedFolder = m_folderPath;
}

bool Folvix::Drive_Change()
{
    try {
        const Drive *drive = currentDrive();
        // A letter no longer among the drives fails with the system's ENODEV text.
        if (!drive)
            throw Failure{systemErrorText(ENODEV)};
        // A folder already on the new drive (set together with it) stays open.
        const Drive *folderDrive = driveOfPath(m_drives, m_folderPath);
        if (!folderDrive || folderDrive->letter != drive->letter)
            setFolderList(drive->rootPath);
        UpdateSelection();
        // The third argument is empty on success and holds the error text on failure.
        emit DriveChange(drive->fullText, drive->letter, QString());
        return true;
    } catch (const Failure &f) {
        warn(f.text, DriveError);
        resetToRoot();
        emit DriveChange(m_drives.first().fullText, DefaultDrive, f.text);
        return false;
    }
}

void Folvix::Folder_Change()
{
    try {
        // The file list follows the newly opened folder.
        setFileList(m_folderPath);
        UpdateSelection();
        emit FolderChange(m_folderPath);
    } catch (const Failure &f) {
        warn(f.text, FolderError);
        resetToRoot();
    }
}

// The three steps stop at the first Failure, which is dropped. UpdateSelection still runs, so the
// selection fields match whatever the lists now show.
void Folvix::resetToRoot()
{
    // The root folder on drive C: is always there.
    try {
        setDriveList(DefaultDrive);
        setFolderList(RootFolder);
        setFileList(RootFolder);
    } catch (const Failure &) {
    }
    UpdateSelection();
}

void Folvix::File_Click()
{
    // Marks that this click has raised its File_Click, so itemClicked does not raise it again.
    m_fileClickRaised = true;
    UpdateSelection();
    // Button code 1, as buttonCode gives for the left button.
    emit FileClick(currentFileName(), m_filePath, 1);
}

void Folvix::File_DblClick()
{
    UpdateSelection();
    emit FileDblClick(currentFileName(), m_filePath);
}

void Folvix::File_MouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    UpdateSelection();
    // Only the right button goes on. Left clicks reach hosts through File_Click from the selection
    // and click handlers.
    if (button != Qt::RightButton)
        return;
    // exec runs until the menu closes, so FileClick follows any menu action taken.
    if (m_menuEnabled)
        m_fileMenu->exec(globalPos);
    emit FileClick(currentFileName(), m_filePath, 2);
}

void Folvix::Folder_MouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    UpdateSelection();
    if (button == Qt::RightButton && m_menuEnabled)
        m_folderMenu->exec(globalPos);
    // FolderClick follows every button release, after the menu when one was shown.
    emit FolderClick(m_folderPath, buttonCode(button));
}

void Folvix::Folder_DblClick(const QString &path)
{
    try {
        // The same folder only refreshes the tree. A new folder opens and the file list follows it
        // through Folder_Change.
        setFolderList(path);
    } catch (const Failure &f) {
        // The open folder stays; the list shows what is there now.
        warn(f.text, FolderError);
        fillFolders(true);
    }
}

void Folvix::openParentFolder()
{
    const Drive *drive = driveOfPath(m_drives, m_folderPath);
    // Goes up one level unless the open folder is its drive's root: "/a/b" opens "/a". A folder on
    // no known drive still goes up.
    if (!drive || m_folderPath != drive->rootPath)
        Folder_DblClick(QFileInfo(m_folderPath).absolutePath());
}

bool Folvix::listKeyPressed(QObject *list, const QKeyEvent *key)
{
    // Any modifier other than keypad, e.g. Shift+Backspace, leaves the key to the list.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Backspace in either list opens the parent folder and is consumed.
    if (key->key() == Qt::Key_Backspace) {
        openParentFolder();
        return true;
    }
    // Enter opens the highlighted folder instead of reaching a default button of the host.
    if (list == m_folder && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (const QString highlighted = highlightedFolder(); !highlighted.isEmpty())
            Folder_DblClick(highlighted);
        // Enter is consumed even when no folder is highlighted.
        return true;
    }
    return false;
}

bool Folvix::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses come from the lists themselves, mouse events from their viewports.
    if ((watched == m_folder || watched == m_file) && event->type() == QEvent::KeyPress)
        return listKeyPressed(watched, static_cast<QKeyEvent *>(event));
    const bool folder = watched == m_folder->viewport();
    const bool file = watched == m_file->viewport();
    if (!folder && !file)
        return QWidget::eventFilter(watched, event);
    // Only presses and releases are handled; every other viewport event goes through.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The right button opens the menus; it does not move the highlight.
    if (event->type() == QEvent::MouseButtonPress) {
        if (file)
            m_fileClickRaised = false;
        // A right press is swallowed so the list does not move its highlight; a left press passes
        // through and selects as usual.
        return mouse->button() == Qt::RightButton;
    }
    const QPoint globalPos = mouse->globalPosition().toPoint();
    if (folder)
        Folder_MouseUp(mouse->button(), globalPos);
    else
        File_MouseUp(mouse->button(), globalPos);
    // A right release is swallowed too; a left release also goes on to the list.
    return mouse->button() == Qt::RightButton;
}

// The lists

const Drive *Folvix::currentDrive() const
{
    // Points into m_drives, so it holds only until fillDrives replaces that list.
    for (const Drive &d : m_drives) {
        if (d.letter == m_driveLetter)
            return &d;
    }
    return nullptr;
}

bool Folvix::setDriveList(const QString &letter)
{
    const auto found = std::find_if(m_drives.cbegin(), m_drives.cend(),
                                    [&](const Drive &d) { return d.letter == letter; });
    // A letter not among the drives throws the ENODEV text.
    if (found == m_drives.cend())
        throw Failure{systemErrorText(ENODEV)};
    // The drive already open changes nothing and runs no Drive_Change.
    if (letter == m_driveLetter)
        return true;
    m_driveLetter = letter;
    // m_filling keeps the combo's index handler from running Drive_Change a second time. It is a
    // counter, so nested fills stay guarded.
    ++m_filling;
    m_drive->setCurrentIndex(int(found - m_drives.cbegin()));
    --m_filling;
    // False when Drive_Change failed and went back to the root.
    return Drive_Change();
}

void Folvix::setFolderList(const QString &path)
{
    // The path is cleaned before it is checked and compared with m_folderPath.
    const QString folder = cleanFolderPath(path);
    const QFileInfo info(folder);
    // A relative path or no folder gives ENOENT. A folder that cannot be read or entered (no
    // execute permission) gives EACCES. The message ends with the path as given.
    if (!QDir::isAbsolutePath(folder) || !info.isDir())
        throw Failure{systemErrorText(ENOENT) + QStringLiteral(": ") + path};
    if (!info.isReadable() || !info.isExecutable())
        throw Failure{systemErrorText(EACCES) + QStringLiteral(": ") + path};
    // The folder already open only rebuilds the tree, keeping its highlight and scroll, with no
    // FolderChange.
    if (folder == m_folderPath) {
        fillFolders(true);
        return;
    }
    m_folderPath = folder;
    // A new folder rebuilds the tree scrolled to it; Folder_Change then moves the file list and
    // emits FolderChange.
    fillFolders(false);
    Folder_Change();
}

void Folvix::setFileList(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir() || !info.isReadable())
        throw Failure{systemErrorText(EACCES) + QStringLiteral(": ") + path};
    // The list is cleared only when the folder changes; in the same folder fillFiles can keep the
    // highlighted file.
    if (path != m_filePath) {
        m_filePath = path;
        ++m_filling;
        m_file->clear();
        --m_filling;
    }
    fillFiles();
}

void Folvix::fillDrives()
{
    // drivesOf turns what the volume source reports into the drive list the combo shows.
    m_drives = drivesOf(m_volumes());
    ++m_filling;
    m_drive->clear();
    for (const Drive &d : std::as_const(m_drives))
        m_drive->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), d.fullText);
    const Drive *current = currentDrive();
    // The combo shows the open letter's position, or no item (-1) once that letter is gone.
    m_drive->setCurrentIndex(current ? int(current - m_drives.data()) : -1);
    --m_filling;
}

void Folvix::fillFolders(bool keepHighlight)
{
    const QString highlighted = keepHighlight ? highlightedFolder() : QString();
    const int scrolled = m_folder->verticalScrollBar()->value();
    const Drive *drive = driveOfPath(m_drives, m_folderPath);
    // A folder on no known drive gets a tree rooted at "/".
    const QString root = drive ? drive->rootPath : RootFolder;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    ++m_filling;
    m_folder->clear();
    // The tree is one chain: the root, one open item per path part down to the open folder, then
    // its subfolders as closed leaves. Root "/" with "/a/b" open gives "/" → "a" → "b", with b's
    // subfolders under b.
    auto *item = new QTreeWidgetItem(m_folder, {root});
    item->setData(0, PathRole, root);
    item->setIcon(0, open);
    QString path = root;
    const QStringList parts =
        m_folderPath.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path = joinPath(path, part);
        item = new QTreeWidgetItem(item, {part});
        item->setData(0, PathRole, path);
        item->setIcon(0, open);
    }
    QTreeWidgetItem *openItem = item;
    for (const QString &name : subFolders(m_folderPath)) {
        auto *child = new QTreeWidgetItem(openItem, {name});
        child->setData(0, PathRole, joinPath(m_folderPath, name));
        child->setIcon(0, closed);
    }
    // The user cannot expand items, so everything is expanded here.
    m_folder->expandAll();
    // The open folder is current unless a kept highlight is found below.
    m_folder->setCurrentItem(openItem);
    if (!keepHighlight) {
        m_folder->scrollToItem(openItem);
    } else {
        // A refresh leaves the list where the user had it.
        for (QTreeWidgetItemIterator it(m_folder); *it; ++it) {
            if ((*it)->data(0, PathRole).toString() == highlighted)
                m_folder->setCurrentItem(*it);
        }
        // Clearing the tree reset the scroll, so the old value is put back.
        m_folder->verticalScrollBar()->setValue(scrolled);
    }
    --m_filling;
}

void Folvix::fillFiles()
{
    // The highlighted file's name is kept, if the refilled list still has it.
    fillFiles(currentFileName());
}

void Folvix::fillFiles(const QString &keep)
{
    const int scrolled = m_file->verticalScrollBar()->value();
    ++m_filling;
    m_file->clear();
    // filesOf applies the ShowReadOnly, ShowHidden and other flags held in m_filter.
    m_file->addItems(filesOf(m_filePath, m_filter));
    if (!keep.isEmpty()) {
        // An exact name match; a file no longer there leaves nothing highlighted.
        const QList<QListWidgetItem *> found = m_file->findItems(keep, Qt::MatchExactly);
        if (!found.isEmpty())
            m_file->setCurrentItem(found.first());
    }
    m_file->verticalScrollBar()->setValue(scrolled);
    --m_filling;
}

QString Folvix::currentFileName() const
{
    const QList<QListWidgetItem *> selected = m_file->selectedItems();
    // The first selected item's text, or empty text when none is selected.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

QString Folvix::highlightedFolder() const
{
    const QList<QTreeWidgetItem *> selected = m_folder->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(0, PathRole).toString();
}

// Methods

void Folvix::Refresh()
{
    fillDrives();
    // An open folder that no longer exists is replaced by its nearest ancestor before the tree is
    // rebuilt.
    if (!QFileInfo(m_folderPath).isDir())
        openNearestExistingFolder();
    fillFolders(true);
    fillFiles();
}

void Folvix::openNearestExistingFolder()
{
    // The open folder was deleted or moved away: the user lands on the closest folder that is
    // still there, as if they had opened it.
    QString path = m_folderPath;
    // Climbs one level at a time and stops at "/". "/a/b/c" with only "/a" left goes to "/a/b",
    // then "/a".
    while (path != RootFolder && !QFileInfo(path).isDir())
        path = QFileInfo(path).absolutePath();
    try {
        setFolderList(path);
        // The drive list follows the folder that was opened.
        if (const Drive *d = driveOfPath(m_drives, m_folderPath))
            setDriveList(d->letter);
    } catch (const Failure &) {
        resetToRoot();
    }
}

void Folvix::RefreshTimer_Timer()
{
    // The selection fields are taken from the refreshed lists.
    Refresh();
    UpdateSelection();
}

QString Folvix::plainName(const QString &name, const QString &blankText) const
{
    const QString trimmed = name.trimmed();
    // plainNameProblem judges the trimmed name; any text it returns becomes the Failure.
    if (const QString problem = plainNameProblem(trimmed, blankText); !problem.isEmpty())
        throw Failure{problem};
    return trimmed;
}

QString Folvix::fullPath(const QString &path, const QString &blankText, bool filePath) const
{
    const QString trimmed = path.trimmed();
    if (const QString problem = fullPathProblem(trimmed, blankText, filePath); !problem.isEmpty())
        throw Failure{problem};
    // The path is returned cleaned: "/a//b/" becomes "/a/b".
    return QDir::cleanPath(trimmed);
}

void Folvix::AddFolder(const QString &NewFolder, QString *ErrMsg, bool ShowErrorMsg)
{
    try {
        const QString name = plainName(NewFolder, FolderBlank);
        const QString path = joinPath(m_folderPath, name);
        // mkdir fails on an existing name, among others, and the errno text is reported.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
            throw Failure{lastSystemError()};
        // The tree keeps its highlight; the new folder appears as a subfolder of the open one.
        fillFolders(true);
        fillFiles();
        emit FolderAdd(path);
    } catch (const Failure &f) {
        // fail copies the text into ErrMsg when given and shows it when ShowErrorMsg is set.
        fail(FolderError, f.text, ErrMsg, ShowErrorMsg);
    }
}

void Folvix::RenameFolder(const QString &NewFolder, const QString &OldFolder, QString *ErrMsg,
                          bool ShowErrorMsg)
{
    try {
        // An empty OldFolder means the open folder.
        const QString oldPath =
            OldFolder.trimmed().isEmpty() ? m_folderPath : fullPath(OldFolder, FolderBlank, false);
        const QString newPath = fullPath(NewFolder, FolderBlank, false);
        // renameNoReplace returns 0 on success, or an error number turned into text here.
        if (const int error = renameNoReplace(oldPath, newPath); error != 0)
            throw Failure{systemErrorText(error)};
        // The open folder moves only when it was the renamed folder or inside it.
        if (isSameOrAncestor(oldPath, m_folderPath) && oldPath != RootFolder)
            setFolderList(newPath + m_folderPath.mid(oldPath.size()));
        else
            fillFolders(true);
        fillFiles();
        UpdateSelection();
        emit FolderRename(oldPath, newPath);
    } catch (const Failure &f) {
        fail(FolderError, f.text, ErrMsg, ShowErrorMsg);
    }
}

QString Folvix::deletableFolder(const QString &folder) const
{
    const QString target =
        folder.trimmed().isEmpty() ? m_folderPath : fullPath(folder, FolderBlank, false);
    // "/" is refused outright.
    if (target == RootFolder)
        throw Failure{QStringLiteral("'/' is the root folder and cannot be deleted!")};
    const QString canonical = QFileInfo(target).canonicalFilePath();
    const QString home = QDir::cleanPath(QDir::homePath());
    // Home is refused by spelling or by canonical path, so a link leading to home is refused too.
    if (target == home || (!canonical.isEmpty() && canonical == QDir(home).canonicalPath()))
        throw Failure{QStringLiteral("'%1' is the home folder and cannot be deleted!").arg(target)};
    const QString open = QFileInfo(m_folderPath).canonicalFilePath();
    // A folder that contains the open folder, written or canonical, is refused. The open folder
    // itself is allowed, and DeleteFolder then moves off it.
    if ((target != m_folderPath && isSameOrAncestor(target, m_folderPath)) ||
        (!canonical.isEmpty() && canonical != open && isSameOrAncestor(canonical, open)))
        throw Failure{
            QStringLiteral("'%1' holds the open folder and cannot be deleted!").arg(target)};
    return target;
}

void Folvix::DeleteFolder(const QString &FolderName, QString *ErrMsg, bool ShowErrorMsg,
                          bool ShowConfirm)
{
    try {
        const QString target = deletableFolder(FolderName);
        // Called with true before the question and with false after it; text from either call
        // stops the delete.
        if (const QString problem = removeFolderWithFiles(target, true); !problem.isEmpty())
            throw Failure{problem};
        if (ShowConfirm && !confirm(QStringLiteral("Delete the folder '") + target +
                                        QStringLiteral("' and all the files in it - Are you sure?"),
                                    QStringLiteral("Delete Folder")))
            return;
        // Everything is checked again: the file system may have changed while the user read.
        if (const QString problem = removeFolderWithFiles(deletableFolder(target), false);
            !problem.isEmpty())
            throw Failure{problem};
        // Deleting the open folder opens its parent, or the root again when it was its drive's
        // root.
        if (target == m_folderPath) {
            const Drive *drive = driveOfPath(m_drives, target);
            setFolderList(drive && target == drive->rootPath ? target
                                                             : QFileInfo(target).absolutePath());
        } else {
            fillFolders(true);
        }
        fillFiles();
        UpdateSelection();
        emit FolderDelete(target);
    } catch (const Failure &f) {
        fail(FolderError, f.text, ErrMsg, ShowErrorMsg);
    }
}

void Folvix::RenameFile(const QString &NewFile, const QString &OldFile, QString *ErrMsg,
                        bool ShowErrorMsg)
{
    try {
        QString oldPath;
        QString newPath;
        // A given OldFile means both names are full paths. Otherwise the highlighted file is
        // renamed, and NewFile is a plain name in the same folder.
        if (!OldFile.trimmed().isEmpty()) {
            oldPath = fullPath(OldFile, FileBlank, true);
            newPath = fullPath(NewFile, FileBlank, true);
        } else {
            const QString name = currentFileName();
            if (name.isEmpty())
                throw Failure{QStringLiteral("You must select a file to rename first!")};
            oldPath = joinPath(m_filePath, name);
            newPath = joinPath(m_filePath, plainName(NewFile, FileBlank));
        }
        if (const int error = renameNoReplace(oldPath, newPath); error != 0)
            throw Failure{systemErrorText(error)};
        // The highlight follows the renamed file while it stays in this folder.
        QString keep = currentFileName();
        // Highlighted "a.txt" renamed to "b.txt" in the same folder keeps "b.txt" highlighted;
        // moved to another folder, nothing is.
        if (!keep.isEmpty() && oldPath == joinPath(m_filePath, keep))
            keep = QFileInfo(newPath).absolutePath() == m_filePath ? QFileInfo(newPath).fileName()
                                                                   : QString();
        fillFiles(keep);
        UpdateSelection();
        emit FileRename(oldPath, newPath);
    } catch (const Failure &f) {
        fail(FileError, f.text, ErrMsg, ShowErrorMsg);
    }
}

void Folvix::DeleteFile(const QString &FileName, QString *ErrMsg, bool ShowErrorMsg,
                        bool ShowConfirm)
{
    try {
        QString path;
        if (!FileName.trimmed().isEmpty()) {
            path = fullPath(FileName, FileBlank, true);
        } else {
            const QString name = currentFileName();
            if (name.isEmpty())
                throw Failure{QStringLiteral("You must select a file to delete first!")};
            path = joinPath(m_filePath, name);
        }
        // Declining returns quietly: no error, and ErrMsg is left untouched.
        if (ShowConfirm && !confirm(QStringLiteral("Delete the file '") + path +
                                        QStringLiteral("' - Are you sure?"),
                                    QStringLiteral("Delete File")))
            return;
        // unlink removes the name; a failure reports the errno text.
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            throw Failure{lastSystemError()};
        fillFiles();
        UpdateSelection();
        emit FileDelete(path);
    } catch (const Failure &f) {
        fail(FileError, f.text, ErrMsg, ShowErrorMsg);
    }
}

void Folvix::IncrementFile(bool Reset)
{
    // -1 when no file is highlighted.
    const int highlighted = m_file->selectedItems().isEmpty() ? -1 : m_file->currentRow();
    m_fileIndex = highlighted;
    // Reset leaves no file highlighted and no current row.
    if (Reset) {
        m_fileIndex = -1;
        m_file->clearSelection();
        m_file->setCurrentRow(-1);
        return;
    }
    // Moves to the next file unless the last one is highlighted. With none highlighted it goes
    // from -1 to row 0; on the last file it stays.
    if (highlighted < m_file->count() - 1) {
        ++m_fileIndex;
        m_file->setCurrentRow(m_fileIndex);
    }
}

// Menus

void Folvix::mnuFolderEditAddFolder_Click()
{
    const QString answer = m_asker->input(QStringLiteral("Enter the new folder name"),
                                          QStringLiteral("Add Folder"), QString());
    // A blank answer, which the asker gives on cancel, does nothing.
    if (!answer.trimmed().isEmpty())
        AddFolder(answer, nullptr, true);
}

void Folvix::mnuFolderEditEditFolder_Click()
{
    // The folder proposed is the one renamed.
    QString current = highlightedFolder();
    // Proposes the highlighted folder's full path, or the open folder when none is highlighted.
    if (current.isEmpty())
        current = m_folderPath;
    const QString answer = m_asker->input(QStringLiteral("Enter the new folder name"),
                                          QStringLiteral("Rename Folder"), current);
    // A blank or unchanged answer renames nothing; the answer is taken as a full path.
    if (!answer.trimmed().isEmpty() && answer.trimmed() != current)
        RenameFolder(answer, current, nullptr, true);
}

void Folvix::mnuFolderEditDeleteFolder_Click()
{
    // An empty name means the open folder, with errors shown and confirmation asked.
    DeleteFolder(QString(), nullptr, true, true);
}

void Folvix::mnuFileEditEditFile_Click()
{
    const QString current = currentFileName();
    if (current.isEmpty()) {
        warn(QStringLiteral("You must select a file to rename first!"),
             QStringLiteral("Select File"));
        return;
    }
    const QString answer = m_asker->input(QStringLiteral("Enter the new file name"),
                                          QStringLiteral("Rename File"), current);
    // RenameFile with an empty OldFile renames the highlighted file, taking the answer as a plain
    // name.
    if (!answer.trimmed().isEmpty() && answer.trimmed() != current)
        RenameFile(answer, QString(), nullptr, true);
}

void Folvix::mnuFileEditDeleteFile_Click()
{
    if (currentFileName().isEmpty()) {
        warn(QStringLiteral("You must select a file to delete first!"),
             QStringLiteral("Select File"));
        return;
    }
    // An empty name means the highlighted file, with errors shown and confirmation asked.
    DeleteFile(QString(), nullptr, true, true);
}

// Messages and layout

void Folvix::fail(const QString &title, const QString &text, QString *errMsg, bool show)
{
    if (errMsg)
        *errMsg = text;
    if (show)
        warn(text, title);
}

void Folvix::warn(const QString &text, const QString &title)
{
    // A single OK button; the answer is not needed.
    m_asker->message(text, QMessageBox::Ok, QMessageBox::Warning, title);
}

bool Folvix::confirm(const QString &text, const QString &title)
{
    // Only Yes counts; any other button, such as one from an asker that never blocks, means no.
    return m_asker->message(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                            title) == QMessageBox::Yes;
}

void Folvix::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    // The one departure from the layout's design figures: the drive list is never lower than
    // its font needs (315 twips is 21 pixels at 96 dpi, less than a drop-down with a 10-point
    // font), and the lists below move down with it. Everything else is the layout function's.
    const int driveHeight =
        std::max(DesignDriveHeight, pixelsToTwips(m_drive->sizeHint().height(), dpiY));
    // folvixLayout works in twips. The widget's size goes in converted at this DPI, and each
    // rectangle comes back to pixels per axis.
    const FolvixLayout layout =
        folvixLayout(pixelsToTwips(width(), dpiX), pixelsToTwips(height(), dpiY), driveHeight);
    auto place = [&](QWidget *w, const QRect &r) {
        w->setGeometry(twipsToPixels(r.x(), dpiX), twipsToPixels(r.y(), dpiY),
                       twipsToPixels(r.width(), dpiX), twipsToPixels(r.height(), dpiY));
    };
    place(m_drive, layout.drive);
    place(m_folder, layout.folder);
    place(m_file, layout.file);
}

} // namespace Tarnwick
