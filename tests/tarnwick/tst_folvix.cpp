// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Folvix.h"
#include "FolvixLayout.h"
#include "ScriptedAsker.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using Tarnwick::Folvix;

// QtTest suite for the Folvix control. Each test builds one control through make() over a fresh
// temporary tree. Signals are logged as text in m_events, and questions are answered and recorded
// by m_asker. cleanup deletes the control before it removes the tree.
class TestFolvix : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase once, then runs init and cleanup around every test function and
    // around every data row of a data-driven test.
    void initTestCase();
    void init();
    void cleanup();

    void newInstanceDefaults();
    void selectedDrive_data();
    void selectedDrive();
    void autoRefreshPeriod_data();
    void autoRefreshPeriod();
    void persistenceRoundTrip_data();
    void persistenceRoundTrip();
    void persistenceStoresOnlyChangedValues();
    void persistenceBadValues();
    void driveChangeRaisesFolderChangeFirst();
    void driveWithoutMedium();
    void selectedFolderOnAnotherDriveStays();
    void selectedFolderMissing();
    void folderClicks();
    void fileClicks();
    void fileFilters_data();
    void fileFilters();
    void layoutFigures_data();
    void layoutFigures();
    void layoutApplied();
    void refreshTimer();
    void refreshTimerFires();
    void openFolderDeletedWhileOpen();
    void clickOnHighlightedFileAgain();
    void folderThatCannotBeOpened();
    void keyboardInFolderList();
    void moreFilesThanSixteenBits();

    void addFolder();
    void addFolderBlank();
    void renameFolder();
    void renameOtherFolderKeepsOpenFolder();
    void namesAndPathsRefused_data();
    void namesAndPathsRefused();
    void fullPathsAreCleaned();
    void blankFolderNameIsOpenFolder();
    void deleteFolderNeverDeletes_data();
    void deleteFolderNeverDeletes();
    void deleteFolderLinkSwappedWhileAsked();
    void renameNeverReplaces_data();
    void renameNeverReplaces();
    void deleteFolderAnsweredNo();
    void deleteFolderByNameLeavesLookAlikes();
    void deleteFolderWithSubFolder();
    void deleteOpenFolder();
    void renameFile();
    void renameFileNeedsHighlight();
    void renameFileNeverOverwrites();
    void deleteFile();
    void deleteFileNeedsHighlight();
    void incrementFile();
    void menus();

private:
    // Creates and shows the control and stores it in m_folvix, which the test owns and cleanup
    // deletes.
    Folvix *make();
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void touch(const QString &relative);
    void highlight(const QString &name);
    QListWidget *fileList() const { return m_folvix->findChild<QListWidget *>("File"); }
    QStringList fileNames() const;
    QStringList tree() const;

    // Lives for the whole run; HOME and the XDG variables point into it from initTestCase on.
    QTemporaryDir m_home;
    // Held in a unique_ptr so that init can make a new tree for each test or row and cleanup can
    // drop it; destroying the QTemporaryDir removes the folder from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Replaced with a new ScriptedAsker in init, so scripted answers and recorded questions do not
    // carry over between tests.
    ScriptedAsker m_asker;
    // A raw pointer deleted in cleanup, so the control is also freed when a test stops at a failed
    // check.
    Folvix *m_folvix = nullptr;
    // The text of each signal from the control, in the order the signals were emitted, as
    // formatted in make().
    QStringList m_events;
};

// Nothing here touches the real user's files or settings, also when run by hand.
void TestFolvix::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Each XDG folder is created first, so the variables set below point to directories that
    // exist.
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        QVERIFY(QDir(m_home.path()).mkpath(QString::fromLatin1(variable)));
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("XDG_CONFIG_HOME")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("XDG_DATA_HOME")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath("XDG_CACHE_HOME")));
    // The runtime directory is the temporary home itself.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.path()));
}

void TestFolvix::init()
{
    // Each test and data row starts from the same tree: music/rock, docs with a.txt, c.txt and
    // d.txt, Temp with t1.txt and .hidden, and TempX.txt at the root. TempX.txt is a sibling whose
    // name begins with "Temp".
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir root(m_dir->path());
    for (const char *folder : {"music/rock", "docs", "Temp"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    for (const char *file : {"docs/a.txt", "docs/c.txt", "docs/d.txt", "music/song.rtf",
                             "Temp/t1.txt", "Temp/.hidden", "TempX.txt"})
        touch(QString::fromLatin1(file));
    // Assigning a new ScriptedAsker empties both answer queues and the record of questions, and
    // drops any pending whileAsked.
    m_asker = ScriptedAsker();
    m_events.clear();
}

void TestFolvix::cleanup()
{
    // The control is deleted before the tree it shows is removed.
    delete m_folvix;
    m_folvix = nullptr;
    m_dir.reset();
}

// Writes one byte, so every file made this way appears in tree() with size 1. A failing QVERIFY
// here returns only from this helper, and the calling test goes on.
void TestFolvix::touch(const QString &relative)
{
    QFile f(path(relative));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A control whose drive C: is "/" and D: the temporary tree, placed new, with every event
// recorded in order.
Folvix *TestFolvix::make()
{
    const QString root = m_dir->path();
    // C: is "/" with no label and D: is the tree with the label DATA. root is captured by value,
    // so the lister does not read m_dir when it is called.
    m_folvix = new Folvix(nullptr, &m_asker, [root] {
        return QList<Tarnwick::Volume>{{QStringLiteral("/"), {}}, {root, QStringLiteral("DATA")}};
    });
    m_folvix->InitNew();
    m_folvix->show();
    // The connections are made after InitNew and show, so nothing the control emits while being
    // set up reaches m_events.
    auto log = [this](const QString &event) { m_events.append(event); };
    Folvix *f = m_folvix;
    // Each connection logs the signal name followed by its arguments, separated by spaces. The
    // button number is added with QString::number, so a left click shows as "1".
    connect(f, &Folvix::FolderChange, this, [=](const QString &p) { log("FolderChange " + p); });
    connect(f, &Folvix::FolderClick, this,
            [=](const QString &p, int b) { log("FolderClick " + p + " " + QString::number(b)); });
    connect(f, &Folvix::FileClick, this, [=](const QString &n, const QString &p, int b) {
        log("FileClick " + n + " " + p + " " + QString::number(b));
    });
    connect(f, &Folvix::FileDblClick, this,
            [=](const QString &n, const QString &p) { log("FileDblClick " + n + " " + p); });
    // DriveChange arguments are joined with "|", so an empty error still shows as a trailing "|",
    // as in "DriveChange D: [DATA]|D:|".
    connect(f, &Folvix::DriveChange, this,
            [=](const QString &full, const QString &shortDrive, const QString &error) {
                log("DriveChange " + full + "|" + shortDrive + "|" + error);
            });
    connect(f, &Folvix::FolderAdd, this, [=](const QString &p) { log("FolderAdd " + p); });
    connect(f, &Folvix::FolderRename, this,
            [=](const QString &o, const QString &n) { log("FolderRename " + o + " " + n); });
    connect(f, &Folvix::FolderDelete, this, [=](const QString &p) { log("FolderDelete " + p); });
    connect(f, &Folvix::FileRename, this,
            [=](const QString &o, const QString &n) { log("FileRename " + o + " " + n); });
    connect(f, &Folvix::FileDelete, this, [=](const QString &p) { log("FileDelete " + p); });
    return f;
}

// Matches the whole item text. Moving the current item raises a FileClick (see
// clickOnHighlightedFileAgain), so the tests clear m_events after calling this.
void TestFolvix::highlight(const QString &name)
{
    const QList<QListWidgetItem *> found = fileList()->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    fileList()->setCurrentItem(found.first());
}

// Every file and folder under the temporary tree, with each file's size and each link's target.
QStringList TestFolvix::tree() const
{
    // Hidden and System are included so that dot files and dangling links are listed. The sort
    // makes the list independent of iteration order, so a snapshot taken before an action and one
    // taken after it can be compared with QCOMPARE.
    QStringList entries;
    QDirIterator it(m_dir->path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // For example, docs/a.txt gives "<tree>/docs/a.txt 1", a folder gives its path followed by
        // "/", and a link gives "path -> target".
        entries.append(info.filePath() + (info.isSymLink() ? " -> " + info.symLinkTarget()
                                          : info.isDir()   ? QString("/")
                                                           : " " + QString::number(info.size())));
    }
    entries.sort();
    return entries;
}

// Item texts in list order, which is the order the control shows them in.
QStringList TestFolvix::fileNames() const
{
    QStringList names;
    for (int i = 0; i < fileList()->count(); ++i)
        names.append(fileList()->item(i)->text());
    return names;
}

// A new control starts at "/" on C: with the defaults listed below and asks no question. An
// unlabelled volume is shown as its letter and root path, and a labelled one as its letter and the
// label in brackets.
void TestFolvix::newInstanceDefaults()
{
    Folvix *f = make();
    QCOMPARE(f->SelectedDrive(), "C:");
    QCOMPARE(f->SelectedFolder(), "/");
    QCOMPARE(f->SelectedFile(), QString());
    QCOMPARE(f->FilePattern(), "*.*");
    QVERIFY(f->AutoRefresh());
    QCOMPARE(f->AutoRefreshPeriod(), 60000);
    QVERIFY(!f->MenuEnabled());
    QVERIFY(f->ShowArchive() && f->ShowNormal() && f->ShowReadOnly());
    QVERIFY(!f->ShowHidden() && !f->ShowSystem() && !f->RememberLast());
    QVERIFY(m_asker.asked.isEmpty());
    const auto *drives = f->findChild<QComboBox *>("Drive");
    QCOMPARE(drives->count(), 2);
    QCOMPARE(drives->itemText(0), "C: /");
    QCOMPARE(drives->itemText(1), "D: [DATA]");
}

// Columns: the value written to SelectedDrive, the drive expected afterwards, the title of the
// warning (empty when none is expected) and whether PropertyChanged fires. Every refused value
// leaves the control on C:.
void TestFolvix::selectedDrive_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("reported");
    QTest::newRow("lower case accepted") << "d:"
                                         << "D:"
                                         << "" << true;
    // "D" lacks a colon and "DD" has no colon in second place. "1:" starts with a digit. "Q:" is
    // well formed but not in the volume list, so it gets "Drive Error" instead of "Invalid Drive
    // Letter".
    QTest::newRow("one character") << "D"
                                   << "C:"
                                   << "Invalid Drive Letter" << false;
    QTest::newRow("no colon") << "DD"
                              << "C:"
                              << "Invalid Drive Letter" << false;
    QTest::newRow("digit") << "1:"
                           << "C:"
                           << "Invalid Drive Letter" << false;
    QTest::newRow("no such drive") << "Q:"
                                   << "C:"
                                   << "Drive Error" << false;
}

// The folder follows the drive to that volume's root: D: lands on the tree's path and C: on "/".
void TestFolvix::selectedDrive()
{
    QFETCH(QString, value);
    QFETCH(QString, drive);
    QFETCH(QString, title);
    QFETCH(bool, reported);
    Folvix *f = make();
    QSignalSpy changed(f, &Folvix::PropertyChanged);
    f->setSelectedDrive(value);
    QCOMPARE(f->SelectedDrive(), drive);
    QCOMPARE(f->SelectedFolder(), drive == "D:" ? m_dir->path() : "/");
    // Only an accepted change is reported, and it is reported once; a refused value raises no
    // PropertyChanged.
    QCOMPARE(changed.count(), reported ? 1 : 0);
    if (title.isEmpty()) {
        QVERIFY(m_asker.asked.isEmpty());
        return;
    }
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().title, title);
    QCOMPARE(m_asker.asked.first().icon, QMessageBox::Warning);
    // Only the letter-format warning is compared word for word. The other title is checked, but
    // its text is not.
    if (title == "Invalid Drive Letter")
        QCOMPARE(m_asker.asked.first().text,
                 "Invalid drive letter! Please enter in the format 'C:'");
}

// 1 and 60000 are the accepted ends. 0, 60001 and -5 are each refused.
void TestFolvix::autoRefreshPeriod_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("60001") << 60001 << false;
    QTest::newRow("negative") << -5 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("60000") << 60000 << true;
}

void TestFolvix::autoRefreshPeriod()
{
    QFETCH(int, value);
    QFETCH(bool, accepted);
    Folvix *f = make();
    // 1234 is set first so that a refused value can be told apart from the default of 60000: after
    // a refusal the previous value stays.
    f->setAutoRefreshPeriod(1234);
    QSignalSpy changed(f, &Folvix::PropertyChanged);
    f->setAutoRefreshPeriod(value);
    QCOMPARE(f->AutoRefreshPeriod(), accepted ? value : 1234);
    // The child QTimer named RefreshTimer takes the same interval as the property, or keeps the
    // old one when the value is refused.
    QCOMPARE(f->findChild<QTimer *>("RefreshTimer")->interval(), accepted ? value : 1234);
    QCOMPARE(changed.count(), accepted ? 1 : 0);
    QCOMPARE(m_asker.asked.size(), accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(m_asker.asked.first().text,
                 "You must enter a value between 0 and 60000 (in milliseconds)!");
        QCOMPARE(m_asker.asked.first().title, "AutoRefreshPeriod Error");
    }
}

// Both values of ShowSystem are tried. persistenceStoresOnlyChangedValues shows that defaults are
// not written, so the false row checks that a missing key reads back as the default.
void TestFolvix::persistenceRoundTrip_data()
{
    QTest::addColumn<bool>("showSystem");
    QTest::newRow("ShowSystem false") << false;
    QTest::newRow("ShowSystem true") << true;
}

void TestFolvix::persistenceRoundTrip()
{
    QFETCH(bool, showSystem);
    Folvix *f = make();
    f->setSelectedFolder(path("music"));
    f->setShowSystem(showSystem);
    f->setAutoRefreshPeriod(500);
    f->setMenuEnabled(true);
    f->setShowHidden(true);
    f->setAutoRefresh(false);
    Tarnwick::MemoryPropertyStore store;
    f->WriteProperties(store);

    // The second control gets no InitNew; ReadProperties alone has to set up every checked value,
    // and no question may be asked.
    Folvix again(nullptr, &m_asker, [this] {
        return QList<Tarnwick::Volume>{{QStringLiteral("/"), {}}, {m_dir->path(), {}}};
    });
    again.ReadProperties(store);
    QCOMPARE(again.ShowSystem(), showSystem);
    // Only the folder was set, yet the drive comes back as D:, because the folder lies on that
    // volume.
    QCOMPARE(again.SelectedDrive(), "D:");
    QCOMPARE(again.SelectedFolder(), path("music"));
    QCOMPARE(again.AutoRefreshPeriod(), 500);
    QVERIFY(again.MenuEnabled());
    QVERIFY(again.ShowHidden());
    QVERIFY(!again.AutoRefresh());
    QVERIFY(m_asker.asked.isEmpty());
}

// The store starts with three keys. Writing a new control's properties leaves it empty, so a
// property at its default is not stored. Setting ShowSystem and RememberLast to true then leaves
// ShowSystem as the only stored key.
void TestFolvix::persistenceStoresOnlyChangedValues()
{
    Folvix *f = make();
    Tarnwick::MemoryPropertyStore store(
        {{"ShowSystem", true}, {"AutoRefreshPeriod", 10}, {"SelectedDrive", "D:"}});
    f->WriteProperties(store);
    QVERIFY2(store.values().isEmpty(), qPrintable(store.values().keys().join(',')));
    f->setShowSystem(true);
    f->setRememberLast(true);
    f->WriteProperties(store);
    QCOMPARE(store.values().keys(), QStringList{"ShowSystem"});
}

// Three bad stored values give three warnings, in the order drive, folder, period. Each property
// keeps its default: C:, "/" and 60000.
void TestFolvix::persistenceBadValues()
{
    Folvix *f = make();
    Tarnwick::MemoryPropertyStore store({{"SelectedDrive", "Q:"},
                                         {"SelectedFolder", "/no/such/folder"},
                                         {"AutoRefreshPeriod", "abc"}});
    f->ReadProperties(store);
    QCOMPARE(f->SelectedDrive(), "C:");
    QCOMPARE(f->SelectedFolder(), "/");
    QCOMPARE(f->AutoRefreshPeriod(), 60000);
    QStringList titles;
    for (const auto &a : std::as_const(m_asker.asked))
        titles.append(a.title);
    QCOMPARE(titles, QStringList({"Drive Error", "Folder Error", "AutoRefreshPeriod Error"}));
}

// Item 1 is D:. FolderChange comes before DriveChange, and DriveChange carries the item text, the
// short drive and an empty error. The file list at D:'s root shows only TempX.txt, because folders
// are not listed there.
void TestFolvix::driveChangeRaisesFolderChangeFirst()
{
    Folvix *f = make();
    f->findChild<QComboBox *>("Drive")->setCurrentIndex(1);
    QCOMPARE(m_events, QStringList({"FolderChange " + m_dir->path(), "DriveChange D: [DATA]|D:|"}));
    QCOMPARE(f->SelectedDrive(), "D:");
    QCOMPARE(f->SelectedFolder(), m_dir->path());
    QCOMPARE(fileNames(), QStringList{"TempX.txt"});

    m_events.clear();
    f->findChild<QComboBox *>("Drive")->setCurrentIndex(0);
    QCOMPARE(m_events, QStringList({"FolderChange /", "DriveChange C: /|C:|"}));
}

// A drive whose volume went away: the control goes back to C: and says why in DriveChange.
void TestFolvix::driveWithoutMedium()
{
    // This path is never created, so the second volume has nothing behind it.
    const QString gone = path("unmounted");
    m_folvix = new Folvix(nullptr, &m_asker, [gone] {
        return QList<Tarnwick::Volume>{{QStringLiteral("/"), {}}, {gone, {}}};
    });
    m_folvix->InitNew();
    QSignalSpy drives(m_folvix, &Folvix::DriveChange);
    m_folvix->findChild<QComboBox *>("Drive")->setCurrentIndex(1);
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().title, "Drive Error");
    const QString error = m_asker.asked.first().text;
    QVERIFY(error.contains(gone));
    // Two DriveChange signals: first the return to C: with an empty error, then the same drive
    // with the text of the warning that was shown.
    QCOMPARE(drives.count(), 2);
    QCOMPARE(drives.at(0), QVariantList({"C: /", "C:", ""}));
    QCOMPARE(drives.at(1), QVariantList({"C: /", "C:", error}));
    QCOMPARE(m_folvix->SelectedDrive(), "C:");
    QCOMPARE(m_folvix->SelectedFolder(), "/");
    QCOMPARE(m_folvix->findChild<QComboBox *>("Drive")->currentIndex(), 0);

    // Written as a property, the failed change is said once and not reported as a change.
    m_asker.asked.clear();
    QSignalSpy changed(m_folvix, &Folvix::PropertyChanged);
    m_folvix->setSelectedDrive("D:");
    // No PropertyChanged is raised, because the drive did not change.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().title, "Drive Error");
    QCOMPARE(m_folvix->SelectedDrive(), "C:");
}

// Setting a folder of another drive moves the drive list, never the folder.
void TestFolvix::selectedFolderOnAnotherDriveStays()
{
    Folvix *f = make();
    QSignalSpy changed(f, &Folvix::PropertyChanged);
    // The trailing "/" is dropped: "<tree>/docs/" is kept as "<tree>/docs". PropertyChanged fires
    // once, although both the folder and the drive moved.
    f->setSelectedFolder(path("docs") + "/");
    QCOMPARE(f->SelectedFolder(), path("docs"));
    QCOMPARE(f->SelectedDrive(), "D:");
    QCOMPARE(m_events, QStringList({"FolderChange " + path("docs"), "DriveChange D: [DATA]|D:|"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(fileNames(), QStringList({"a.txt", "c.txt", "d.txt"}));
}

// A missing folder is warned about by path. The control then falls back to C: at "/" instead of
// staying in docs, raising FolderChange and DriveChange but no PropertyChanged.
void TestFolvix::selectedFolderMissing()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    m_events.clear();
    QSignalSpy changed(f, &Folvix::PropertyChanged);
    f->setSelectedFolder(path("nothing"));
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().title, "Folder Error");
    QVERIFY(m_asker.asked.first().text.contains(path("nothing")));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f->SelectedDrive(), "C:");
    QCOMPARE(f->SelectedFolder(), "/");
    QCOMPARE(m_events, QStringList({"FolderChange /", "DriveChange C: /|C:|"}));
}

// music holds one sub-folder, rock, whose item is clicked by its on-screen centre.
void TestFolvix::folderClicks()
{
    Folvix *f = make();
    f->setSelectedFolder(path("music"));
    auto *folders = f->findChild<QTreeWidget *>("Folder");
    QTreeWidgetItem *rock = folders->findItems("rock", Qt::MatchExactly | Qt::MatchRecursive)[0];
    const QPoint at = folders->visualItemRect(rock).center();
    m_events.clear();

    // A single click only highlights; the open folder stays.
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(folders->currentItem(), rock);
    QCOMPARE(f->SelectedFolder(), path("music"));
    // FolderClick carries the open folder (music), not the clicked item, followed by the button
    // number.
    QCOMPARE(m_events, QStringList{"FolderClick " + path("music") + " 1"});

    m_events.clear();
    // Only releases are sent. A middle release reports button 1 and a right release reports 2,
    // matching the expected list.
    QTest::mouseRelease(folders->viewport(), Qt::MiddleButton, {}, at);
    QTest::mouseRelease(folders->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(m_events, QStringList({"FolderClick " + path("music") + " 1",
                                    "FolderClick " + path("music") + " 2"}));

    m_events.clear();
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
    // QTRY_COMPARE polls until the double-click has opened rock, in case the change is delivered
    // later.
    QTRY_COMPARE(f->SelectedFolder(), path("music/rock"));
    QVERIFY(m_events.contains("FolderChange " + path("music/rock")));
}

void TestFolvix::fileClicks()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    QListWidget *files = fileList();
    // The list is sorted, so item 1 is c.txt and item 0 is a.txt.
    const QPoint onC = files->visualItemRect(files->item(1)).center();
    m_events.clear();

    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, onC);
    QCOMPARE(f->SelectedFile(), path("docs/c.txt"));
    // SelectedFile is a full path, while FileClick carries the bare name and the folder.
    QCOMPARE(m_events.first(), "FileClick c.txt " + path("docs") + " 1");

    // The right button with menus off: a FileClick with button 2, no menu, highlight kept.
    m_events.clear();
    const QPoint onA = files->visualItemRect(files->item(0)).center();
    QTest::mousePress(files->viewport(), Qt::RightButton, {}, onA);
    QTest::mouseRelease(files->viewport(), Qt::RightButton, {}, onA);
    // The right button over a.txt still reports c.txt: the highlight does not move, and FileClick
    // names the highlighted file.
    QCOMPARE(m_events, QStringList{"FileClick c.txt " + path("docs") + " 2"});
    QCOMPARE(f->SelectedFile(), path("docs/c.txt"));
    QVERIFY(m_asker.asked.isEmpty());

    m_events.clear();
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, onC);
    QVERIFY(m_events.contains("FileDblClick c.txt " + path("docs")));
}

// Temp holds t1.txt and .hidden. The test adds ro.txt, made read-only, and broken, a dangling
// link. Each row sets one property to a value and lists the names expected; "broken" shows only
// with ShowSystem, and ShowArchive set to false changes nothing.
void TestFolvix::fileFilters_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("defaults") << "" << true << QStringList({"ro.txt", "t1.txt"});
    QTest::newRow("hidden shown") << "ShowHidden" << true
                                  << QStringList({".hidden", "ro.txt", "t1.txt"});
    QTest::newRow("system shown") << "ShowSystem" << true
                                  << QStringList({"broken", "ro.txt", "t1.txt"});
    QTest::newRow("read-only left out") << "ShowReadOnly" << false << QStringList({"t1.txt"});
    QTest::newRow("normal left out") << "ShowNormal" << false << QStringList({"ro.txt"});
    QTest::newRow("archive has no files")
        << "ShowArchive" << false << QStringList({"ro.txt", "t1.txt"});
}

void TestFolvix::fileFilters()
{
    QFETCH(QString, property);
    QFETCH(bool, value);
    QFETCH(QStringList, shown);
    // A user who may write every file (root) has no read-only files.
    touch("Temp/ro.txt");
    QVERIFY(QFile::setPermissions(path("Temp/ro.txt"), QFile::ReadOwner | QFile::ReadUser));
    // If the file is still writable, the read-only rows cannot be tested and are skipped. The
    // other rows go on without ro.txt.
    if (QFileInfo(path("Temp/ro.txt")).isWritable()) {
        if (property == "ShowReadOnly" || property == "ShowNormal")
            QSKIP("Every file is writable for this user");
        QVERIFY(QFile::remove(path("Temp/ro.txt")));
        shown.removeAll("ro.txt");
    }
    // Temp/nowhere is never created, so the link dangles.
    QVERIFY(QFile::link(path("Temp/nowhere"), path("Temp/broken")));
    Folvix *f = make();
    f->setSelectedFolder(path("Temp"));
    if (!property.isEmpty())
        QVERIFY(f->setProperty(qPrintable(property), value));
    QCOMPARE(fileNames(), shown);
}

// Rows give the control size and the expected folder and file rectangles. In every row the file
// list starts 50 below the folder list's bottom: 480 + 2955 + 50 = 3485. In the first three rows
// it ends 120 above the control's bottom: 3485 + 2620 = 6105, and 6225 - 120 = 6105. The last two
// rows expect both lists at 100 by 100.
void TestFolvix::layoutFigures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("folder");
    QTest::addColumn<QRect>("file");
    QTest::newRow("design size") << QSize(6015, 6225) << QRect(120, 480, 5795, 2955)
                                 << QRect(120, 3485, 5795, 2620);
    QTest::newRow("picker size") << QSize(5055, 4380) << QRect(120, 480, 4835, 2032)
                                 << QRect(120, 2562, 4835, 1698);
    QTest::newRow("low: the file list ends inside the control")
        << QSize(6015, 1000) << QRect(120, 480, 5795, 342) << QRect(120, 872, 5795, 8);
    QTest::newRow("too narrow") << QSize(200, 6225) << QRect(120, 480, 100, 100)
                                << QRect(120, 630, 100, 100);
    QTest::newRow("too low") << QSize(6015, 300) << QRect(120, 480, 100, 100)
                             << QRect(120, 630, 100, 100);
}

// The two-argument folvixLayout is used here, and the drive rectangle sits at (120, 120) with the
// folder list's width and a height of 315.
void TestFolvix::layoutFigures()
{
    QFETCH(QSize, size);
    QFETCH(QRect, folder);
    QFETCH(QRect, file);
    const Tarnwick::FolvixLayout layout = Tarnwick::folvixLayout(size.width(), size.height());
    QCOMPARE(layout.drive, QRect(120, 120, folder.width(), 315));
    QCOMPARE(layout.folder, folder);
    QCOMPARE(layout.file, file);
}

// On screen the lists sit where the layout function puts them, for the drive list's height.
void TestFolvix::layoutApplied()
{
    using Tarnwick::pixelsToTwips;
    using Tarnwick::twipsToPixels;
    Folvix *f = make();
    // Three pixel sizes are tried. Each is converted with the widget's own logical DPI on each
    // axis, and the layout is computed the way the control is expected to compute it. The layout's
    // rectangles are then converted back to pixels and compared with the widgets' geometry.
    for (const QSize size : {QSize(600, 500), QSize(401, 415), QSize(900, 300)}) {
        f->resize(size);
        const int dpiX = f->logicalDpiX();
        const int dpiY = f->logicalDpiY();
        auto *drive = f->findChild<QComboBox *>("Drive");
        // The drive height passed in is the larger of DesignDriveHeight and the combo box's size
        // hint converted with pixelsToTwips, so a tall combo box pushes the lists down.
        const int driveHeight =
            std::max(Tarnwick::DesignDriveHeight, pixelsToTwips(drive->sizeHint().height(), dpiY));
        const Tarnwick::FolvixLayout layout = Tarnwick::folvixLayout(
            pixelsToTwips(size.width(), dpiX), pixelsToTwips(size.height(), dpiY), driveHeight);
        auto pixels = [&](const QRect &r) {
            return QRect(twipsToPixels(r.x(), dpiX), twipsToPixels(r.y(), dpiY),
                         twipsToPixels(r.width(), dpiX), twipsToPixels(r.height(), dpiY));
        };
        QCOMPARE(drive->geometry(), pixels(layout.drive));
        QCOMPARE(f->findChild<QTreeWidget *>("Folder")->geometry(), pixels(layout.folder));
        QCOMPARE(fileList()->geometry(), pixels(layout.file));
        // bottom() is the last pixel row, so the file list must lie wholly inside the widget at
        // every size.
        QVERIFY(fileList()->geometry().bottom() < size.height());
    }
}

void TestFolvix::refreshTimer()
{
    // Sixty extra files, z00.txt to z59.txt, make the list long enough to scroll, which the next
    // check requires.
    for (int i = 0; i < 60; ++i)
        touch(QStringLiteral("docs/z%1.txt").arg(i, 2, 10, QLatin1Char('0')));
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    highlight("c.txt");
    QScrollBar *scroll = fileList()->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    scroll->setValue(scroll->maximum());
    m_events.clear();
    touch("docs/b.txt");
    QVERIFY(QFile::remove(path("docs/d.txt")));
    // The refresh is called directly, without waiting for the timer. b.txt appears, d.txt is gone,
    // the highlight stays on c.txt, the scroll position stays at the bottom, and the refresh
    // raises no event.
    f->RefreshTimer_Timer();
    QCOMPARE(fileNames().mid(0, 4), QStringList({"a.txt", "b.txt", "c.txt", "z00.txt"}));
    QCOMPARE(f->SelectedFile(), path("docs/c.txt"));
    QCOMPARE(scroll->value(), scroll->maximum());
    QVERIFY(m_events.isEmpty());
    f->setAutoRefresh(false);
    // Turning AutoRefresh off stops the timer.
    QVERIFY(!f->findChild<QTimer *>("RefreshTimer")->isActive());
}

void TestFolvix::refreshTimerFires()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    highlight("c.txt");
    m_events.clear();
    // A 20 ms period lets the real timer fire while QTRY_COMPARE polls for the new file list.
    f->setAutoRefreshPeriod(20);
    touch("docs/b.txt");
    QTRY_COMPARE(fileNames(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt"}));
    QCOMPARE(f->SelectedFile(), path("docs/c.txt"));

    // The refresh the timer fired raised no event, not even the FileClick that moving the
    // highlight would raise.
    QVERIFY(m_events.isEmpty());
}

// The open folder and its parent go while the control shows them: the timer's refresh lands on
// the nearest folder still there, as an opened folder.
void TestFolvix::openFolderDeletedWhileOpen()
{
    Folvix *f = make();
    f->setSelectedFolder(path("music/rock"));
    m_events.clear();
    f->setAutoRefreshPeriod(20);
    QVERIFY(QDir(path("music")).removeRecursively());
    // Removing music also removes the open folder, rock. The nearest folder still there is the
    // tree's root, so there is one FolderChange and no DriveChange, because the drive is the same.
    QTRY_COMPARE(f->SelectedFolder(), m_dir->path());
    QCOMPARE(m_events, QStringList{"FolderChange " + m_dir->path()});
    QCOMPARE(fileNames(), QStringList{"TempX.txt"});
    // The folder tree keeps each item's full path under Qt::UserRole, and the current item is the
    // folder now open.
    QCOMPARE(f->findChild<QTreeWidget *>("Folder")->currentItem()->data(0, Qt::UserRole),
             m_dir->path());
}

void TestFolvix::clickOnHighlightedFileAgain()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    QListWidget *files = fileList();
    const QPoint onC = files->visualItemRect(files->item(1)).center();
    m_events.clear();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, onC);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, onC);
    const QString click = "FileClick c.txt " + path("docs") + " 1";
    // Clicking the highlighted file again reports the click again; the highlight not changing does
    // not stop the signal.
    QCOMPARE(m_events, QStringList({click, click}));

    // Moving the highlight with the keyboard is a click too.
    m_events.clear();
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    QCOMPARE(m_events, QStringList{"FileClick d.txt " + path("docs") + " 1"});
}

// A folder gone between listing and double-click: said, and nothing else changes.
void TestFolvix::folderThatCannotBeOpened()
{
    Folvix *f = make();
    f->setSelectedFolder(path("music"));
    auto *folders = f->findChild<QTreeWidget *>("Folder");
    QTreeWidgetItem *rock = folders->findItems("rock", Qt::MatchExactly | Qt::MatchRecursive)[0];
    const QPoint at = folders->visualItemRect(rock).center();
    // rock is removed after its item's position was taken, so the item is still listed when it is
    // clicked.
    QVERIFY(QDir(path("music/rock")).removeRecursively());
    m_events.clear();
    QSignalSpy changed(f, &Folvix::PropertyChanged);
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().title, "Folder Error");
    QCOMPARE(m_asker.asked.first().icon, QMessageBox::Warning);
    QVERIFY(m_asker.asked.first().text.contains(path("music/rock")));
    // The open folder stays music. No FolderChange and no PropertyChanged are raised, and the
    // stale rock item is taken out of the tree.
    QCOMPARE(f->SelectedFolder(), path("music"));
    QVERIFY(!m_events.join('\n').contains("FolderChange"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(folders->findItems("rock", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}

void TestFolvix::keyboardInFolderList()
{
    Folvix *f = make();
    f->setSelectedFolder(path("music"));
    auto *folders = f->findChild<QTreeWidget *>("Folder");
    folders->setFocus();
    m_events.clear();
    // Down only highlights rock; Return opens it. Backspace goes to the parent folder, both in the
    // folder list and in the file list.
    QTest::keyClick(folders, Qt::Key_Down);
    QCOMPARE(folders->currentItem()->text(0), "rock");
    QCOMPARE(f->SelectedFolder(), path("music"));
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(f->SelectedFolder(), path("music/rock"));
    QTest::keyClick(folders, Qt::Key_Backspace);
    QCOMPARE(f->SelectedFolder(), path("music"));
    QTest::keyClick(fileList(), Qt::Key_Backspace);
    QCOMPARE(f->SelectedFolder(), m_dir->path());
    QCOMPARE(m_events,
             QStringList({"FolderChange " + path("music/rock"), "FolderChange " + path("music"),
                          "FolderChange " + m_dir->path()}));

    // At a drive's root there is no parent to go to.
    m_events.clear();
    // The folder is already D:'s root. m_events is cleared after the call, so only the Backspace
    // that follows is checked.
    f->setSelectedDrive("D:");
    m_events.clear();
    QTest::keyClick(folders, Qt::Key_Backspace);
    QCOMPARE(f->SelectedFolder(), m_dir->path());
    QVERIFY(m_events.isEmpty());
}

void TestFolvix::moreFilesThanSixteenBits()
{
    // 40000 rows go past 32767, the largest signed 16-bit value. The five-digit names f00000 to
    // f39999 sort in number order, so row n is named fn.
    QVERIFY(QDir(m_dir->path()).mkdir("many"));
    constexpr int Count = 40000;
    for (int i = 0; i < Count; ++i) {
        const QByteArray name =
            QFile::encodeName(path(QString("many/f%1").arg(i, 5, 10, QChar('0'))));
        // O_EXCL makes creation fail if a name already exists, and nothing is written, so each
        // file is empty.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    Folvix *f = make();
    f->setSelectedFolder(path("many"));
    QCOMPARE(fileList()->count(), Count);
    // From row 32766, two steps land on row 32768, f32768, which lies past the 16-bit limit.
    fileList()->setCurrentRow(32766);
    m_events.clear();
    f->IncrementFile();
    f->IncrementFile();
    QCOMPARE(f->SelectedFile(), path("many/f32768"));
    QCOMPARE(m_events.last(), "FileClick f32768 " + path("many") + " 1");
    fileList()->setCurrentRow(Count - 1);
    // At the last row, IncrementFile leaves the highlight where it is.
    f->IncrementFile();
    QCOMPARE(f->SelectedFile(), path("many/f39999"));
}

void TestFolvix::addFolder()
{
    Folvix *f = make();
    f->setSelectedFolder(path("music"));
    m_events.clear();
    QString error = "untouched";
    // " New " is trimmed to "New" and made under the open folder, music. The error string is left
    // as it was on success. The open folder does not change, and the folder tree gains the new
    // item.
    f->AddFolder(" New ", &error);
    QVERIFY(QFileInfo(path("music/New")).isDir());
    QCOMPARE(error, "untouched");
    QCOMPARE(m_events, QStringList{"FolderAdd " + path("music/New")});
    QCOMPARE(f->SelectedFolder(), path("music"));
    QVERIFY(!f->findChild<QTreeWidget *>("Folder")->findItems("New", Qt::MatchRecursive).isEmpty());

    // At the drive's root the new folder goes right under it.
    f->setSelectedDrive("D:");
    f->setSelectedFolder(m_dir->path());
    m_events.clear();
    f->AddFolder("Top");
    QVERIFY(QFileInfo(path("Top")).isDir());
    QCOMPARE(m_events, QStringList{"FolderAdd " + path("Top")});

    // A second Top fails with the system's EEXIST text. With showErrorMsg false, nothing is asked.
    f->AddFolder("Top", &error, false);
    QCOMPARE(error, Tarnwick::systemErrorText(EEXIST));
    QVERIFY(m_asker.asked.isEmpty());
}

void TestFolvix::addFolderBlank()
{
    Folvix *f = make();
    f->setSelectedFolder(m_dir->path());
    const QStringList before = QDir(m_dir->path()).entryList();
    m_events.clear();
    QString error;
    // The name is blank after trimming. The same text goes to the out-parameter and, with
    // showErrorMsg true, to a Folder Error question. Nothing is created and nothing is raised.
    f->AddFolder("   ", &error, true);
    QCOMPARE(error, "Folder name cannot be blank!");
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().text, "Folder name cannot be blank!");
    QCOMPARE(m_asker.asked.first().title, "Folder Error");
    QCOMPARE(QDir(m_dir->path()).entryList(), before);
    QVERIFY(m_events.isEmpty());
}

void TestFolvix::renameFolder()
{
    Folvix *f = make();
    f->setSelectedFolder(path("music"));
    m_events.clear();
    // The one-argument form renames the open folder to a full path, trimmed of spaces. The open
    // folder follows to the new path, and FolderChange comes before FolderRename.
    f->RenameFolder(" " + path("tunes") + " ");
    QVERIFY(QFileInfo(path("tunes/rock")).isDir());
    QCOMPARE(f->SelectedFolder(), path("tunes"));
    QCOMPARE(m_events, QStringList({"FolderChange " + path("tunes"),
                                    "FolderRename " + path("music") + " " + path("tunes")}));

    QString error;
    // Renaming docs onto the existing Temp fails with EEXIST, and Temp's files are left in place.
    f->RenameFolder(path("docs"), path("Temp"), &error, false);
    QCOMPARE(error, Tarnwick::systemErrorText(EEXIST));
    QVERIFY(QFileInfo(path("Temp/t1.txt")).exists());

    // Renaming a folder above the open one keeps the user in the same folder, under its new
    // path.
    f->setSelectedFolder(path("tunes/rock"));
    m_events.clear();
    f->RenameFolder(path("songs"), path("tunes"));
    QCOMPARE(f->SelectedFolder(), path("songs/rock"));
    QCOMPARE(m_events, QStringList({"FolderChange " + path("songs/rock"),
                                    "FolderRename " + path("tunes") + " " + path("songs")}));
}

void TestFolvix::renameOtherFolderKeepsOpenFolder()
{
    Folvix *f = make();
    f->setSelectedFolder(path("music"));
    m_events.clear();
    // Renaming a folder below the open one raises only FolderRename. The tree shows stone once,
    // and the current item is still music.
    f->RenameFolder(path("music/stone"), path("music/rock"));
    QVERIFY(QFileInfo(path("music/stone")).isDir());
    QCOMPARE(f->SelectedFolder(), path("music"));
    QCOMPARE(m_events,
             QStringList{"FolderRename " + path("music/rock") + " " + path("music/stone")});
    auto *folders = f->findChild<QTreeWidget *>("Folder");
    QCOMPARE(folders->findItems("stone", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    QCOMPARE(folders->currentItem()->data(0, Qt::UserRole), path("music"));
}

// Every method that takes a name or a path, with what it must refuse: the tree stays exactly as
// it was, the reason is in ErrMsg, and no event is raised. The open folder is docs, with a.txt
// highlighted.
void TestFolvix::namesAndPathsRefused_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("error");
    // "@" stands for the temporary tree, made only later, in init().
    const QString d = "@";
    // Column order: method, first argument, second argument, and a text the error must contain.
    // AddFolder, and RenameFile with one name, need a plain name and are refused with "is not a
    // plain name". Any full-path argument is refused with "is not a full path".
    const QString nul = QString(QChar(0));
    // A 300-character name and a 5000-character path are both expected to fail with the system's
    // ENAMETOOLONG text.
    const QString longName(300, 'n');
    const QString longPath = d + "/" + QString(5000, 'p');
    const QString notPlain = "is not a plain name";
    const QString notFull = "is not a full path";
    const QString nulText = "cannot hold the character NUL";
    const QString tooLong = Tarnwick::systemErrorText(ENAMETOOLONG);

    QTest::newRow("AddFolder blank") << "AddFolder"
                                     << "   "
                                     << ""
                                     << "Folder name cannot be blank!";
    QTest::newRow("AddFolder .") << "AddFolder"
                                 << "."
                                 << "" << notPlain;
    QTest::newRow("AddFolder ..") << "AddFolder"
                                  << " .. "
                                  << "" << notPlain;
    QTest::newRow("AddFolder a/b") << "AddFolder"
                                   << "a/b"
                                   << "" << notPlain;
    QTest::newRow("AddFolder ../escaped") << "AddFolder"
                                          << "../escaped"
                                          << "" << notPlain;
    QTest::newRow("AddFolder trailing /") << "AddFolder"
                                          << "new/"
                                          << "" << notPlain;
    QTest::newRow("AddFolder absolute") << "AddFolder" << d + "/elsewhere"
                                        << "" << notPlain;
    QTest::newRow("AddFolder NUL") << "AddFolder"
                                   << "a" + nul + "b"
                                   << "" << nulText;
    QTest::newRow("AddFolder very long") << "AddFolder" << longName << "" << tooLong;

    QTest::newRow("RenameFolder new blank") << "RenameFolder"
                                            << "  " << d + "/music"
                                            << "Folder name cannot be blank!";
    QTest::newRow("RenameFolder new .") << "RenameFolder"
                                        << "." << d + "/music" << notFull;
    QTest::newRow("RenameFolder new ..") << "RenameFolder"
                                         << ".." << d + "/music" << notFull;
    QTest::newRow("RenameFolder new relative") << "RenameFolder"
                                               << "tunes" << d + "/music" << notFull;
    QTest::newRow("RenameFolder new a/b") << "RenameFolder"
                                          << "a/b" << d + "/music" << notFull;
    QTest::newRow("RenameFolder new ../x") << "RenameFolder"
                                           << "../x" << d + "/music" << notFull;
    // The trailing "/" still names the existing docs, so the rename fails with EEXIST.
    QTest::newRow("RenameFolder new exists, trailing /")
        << "RenameFolder" << d + "/docs/" << d + "/music" << Tarnwick::systemErrorText(EEXIST);
    QTest::newRow("RenameFolder new NUL")
        << "RenameFolder" << d + "/x" + nul + "/y" << d + "/music" << nulText;
    QTest::newRow("RenameFolder new very long")
        << "RenameFolder" << longPath << d + "/music" << tooLong;
    QTest::newRow("RenameFolder old relative") << "RenameFolder" << d + "/x"
                                               << "music" << notFull;
    QTest::newRow("RenameFolder old ..") << "RenameFolder" << d + "/x"
                                         << ".." << notFull;
    QTest::newRow("RenameFolder old NUL")
        << "RenameFolder" << d + "/x" << d + "/music" + nul << nulText;

    QTest::newRow("DeleteFolder .") << "DeleteFolder"
                                    << "."
                                    << "" << notFull;
    QTest::newRow("DeleteFolder ..") << "DeleteFolder"
                                     << ".."
                                     << "" << notFull;
    QTest::newRow("DeleteFolder relative") << "DeleteFolder"
                                           << "Temp"
                                           << "" << notFull;
    QTest::newRow("DeleteFolder a/b") << "DeleteFolder"
                                      << "music/rock"
                                      << "" << notFull;
    QTest::newRow("DeleteFolder ../x") << "DeleteFolder"
                                       << "../Temp"
                                       << "" << notFull;
    // "@/" is the tree root, and "@/docs/.." cleans to the same path. Both hold the open folder,
    // docs.
    QTest::newRow("DeleteFolder parent with trailing /") << "DeleteFolder" << d + "/"
                                                         << ""
                                                         << "holds the open folder";
    QTest::newRow("DeleteFolder parent through ..") << "DeleteFolder" << d + "/docs/.."
                                                    << ""
                                                    << "holds the open folder";
    QTest::newRow("DeleteFolder /") << "DeleteFolder"
                                    << "/"
                                    << ""
                                    << "is the root folder";
    QTest::newRow("DeleteFolder NUL") << "DeleteFolder" << d + "/Temp" + nul + "x"
                                      << "" << nulText;
    QTest::newRow("DeleteFolder very long") << "DeleteFolder" << longPath << "" << tooLong;

    QTest::newRow("RenameFile name blank") << "RenameFile"
                                           << "  "
                                           << ""
                                           << "File name cannot be blank!";
    QTest::newRow("RenameFile name .") << "RenameFile"
                                       << "."
                                       << "" << notPlain;
    QTest::newRow("RenameFile name ..") << "RenameFile"
                                        << ".."
                                        << "" << notPlain;
    QTest::newRow("RenameFile name a/b") << "RenameFile"
                                         << "music/b.txt"
                                         << "" << notPlain;
    QTest::newRow("RenameFile name ../moved.txt") << "RenameFile"
                                                  << "../moved.txt"
                                                  << "" << notPlain;
    QTest::newRow("RenameFile name trailing /") << "RenameFile"
                                                << "b.txt/"
                                                << "" << notPlain;
    QTest::newRow("RenameFile name absolute") << "RenameFile" << d + "/moved.txt"
                                              << "" << notPlain;
    QTest::newRow("RenameFile name NUL") << "RenameFile"
                                         << "b" + nul + ".txt"
                                         << "" << nulText;
    QTest::newRow("RenameFile name very long") << "RenameFile" << longName << "" << tooLong;
    QTest::newRow("RenameFile new relative") << "RenameFile"
                                             << "b.txt" << d + "/docs/a.txt" << notFull;
    QTest::newRow("RenameFile new ../x") << "RenameFile"
                                         << "../x.txt" << d + "/docs/a.txt" << notFull;
    // A trailing "/" on a file's path is refused as "is not a file's path" instead of being
    // dropped.
    QTest::newRow("RenameFile new trailing /")
        << "RenameFile" << d + "/docs/b.txt/" << d + "/docs/a.txt"
        << "is not a file's path";
    // "docs/./c.txt" cleans to the existing c.txt, so the rename fails with EEXIST.
    QTest::newRow("RenameFile new exists")
        << "RenameFile" << d + "/docs/./c.txt" << d + "/docs/a.txt"
        << Tarnwick::systemErrorText(EEXIST);
    QTest::newRow("RenameFile old relative") << "RenameFile" << d + "/docs/b.txt"
                                             << "a.txt" << notFull;
    QTest::newRow("RenameFile old NUL")
        << "RenameFile" << d + "/docs/b.txt" << d + "/docs/a.txt" + nul + "x" << nulText;

    QTest::newRow("DeleteFile .") << "DeleteFile"
                                  << "."
                                  << "" << notFull;
    QTest::newRow("DeleteFile ..") << "DeleteFile"
                                   << ".."
                                   << "" << notFull;
    QTest::newRow("DeleteFile relative") << "DeleteFile"
                                         << "a.txt"
                                         << "" << notFull;
    QTest::newRow("DeleteFile ../x") << "DeleteFile"
                                     << "../TempX.txt"
                                     << "" << notFull;
    QTest::newRow("DeleteFile a/b") << "DeleteFile"
                                    << "docs/a.txt"
                                    << "" << notFull;
    QTest::newRow("DeleteFile trailing /") << "DeleteFile" << d + "/docs/a.txt/"
                                           << ""
                                           << "is not a file's path";
    // Temp is a folder, so DeleteFile fails with the system's EISDIR text.
    QTest::newRow("DeleteFile a folder") << "DeleteFile" << d + "/Temp"
                                         << "" << Tarnwick::systemErrorText(EISDIR);
    // Cut at the NUL, this path would name docs/a.txt, the highlighted file. The row expects it to
    // be refused as a whole.
    QTest::newRow("DeleteFile NUL before the rest")
        << "DeleteFile" << d + "/docs/a.txt" + nul + ".bak"
        << "" << nulText;
    QTest::newRow("DeleteFile very long") << "DeleteFile" << longPath << "" << tooLong;
}

void TestFolvix::namesAndPathsRefused()
{
    QFETCH(QString, method);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, error);
    // The "@" placeholder becomes the tree's real path only here, because the tree is made in
    // init, after the data function has run.
    first.replace("@", m_dir->path());
    second.replace("@", m_dir->path());
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    highlight("a.txt");
    const QStringList before = tree();
    m_events.clear();
    QString message;
    // Every call passes showErrorMsg as false, so no question is asked. The checks then show that
    // nothing on disk, no event, no folder and no highlight changed.
    if (method == "AddFolder")
        f->AddFolder(first, &message, false);
    else if (method == "RenameFolder")
        f->RenameFolder(first, second, &message, false);
    else if (method == "DeleteFolder")
        f->DeleteFolder(first, &message, false, false);
    else if (method == "RenameFile")
        f->RenameFile(first, second, &message, false);
    else
        f->DeleteFile(first, &message, false, false);
    QVERIFY2(message.contains(error), qPrintable(message));
    QCOMPARE(tree(), before);
    QVERIFY(m_events.isEmpty());
    QVERIFY(m_asker.asked.isEmpty());
    QCOMPARE(f->SelectedFolder(), path("docs"));
    QCOMPARE(f->SelectedFile(), path("docs/a.txt"));
}

void TestFolvix::fullPathsAreCleaned()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    m_events.clear();
    // Spaces, "./" and the trailing "/" are removed. "docs/../docs", "//" and "Temp/../docs" are
    // each cleaned, and every event carries the cleaned path. With the last flag false, no
    // confirmation is asked, as the empty question record shows.
    f->DeleteFolder(" " + path("music/./rock/") + " ", nullptr, true, false);
    QVERIFY(!QFileInfo::exists(path("music/rock")));
    f->RenameFile(path("docs/../docs/b.txt"), path("docs//a.txt"));
    QVERIFY(QFile::exists(path("docs/b.txt")));
    f->DeleteFile(path("Temp/../docs/b.txt"), nullptr, true, false);
    QVERIFY(!QFile::exists(path("docs/b.txt")));
    QCOMPARE(m_events, QStringList({"FolderDelete " + path("music/rock"),
                                    "FileRename " + path("docs/a.txt") + " " + path("docs/b.txt"),
                                    "FileDelete " + path("docs/b.txt")}));
    QVERIFY(m_asker.asked.isEmpty());
}

// A FolderName of spaces is the open folder: its files and it go, and the user lands on its
// parent.
void TestFolvix::blankFolderNameIsOpenFolder()
{
    Folvix *f = make();
    f->setSelectedFolder(path("Temp"));
    m_events.clear();
    // The confirmation is answered Yes from the script. TempX.txt survives, although its name
    // starts with the deleted folder's name.
    m_asker.buttonAnswers.enqueue(QMessageBox::Yes);
    f->DeleteFolder("   ");
    QCOMPARE(m_asker.asked.first().text,
             "Delete the folder '" + path("Temp") + "' and all the files in it - Are you sure?");
    QVERIFY(!QFileInfo::exists(path("Temp")));
    QVERIFY(QFile::exists(path("TempX.txt")));
    QCOMPARE(f->SelectedFolder(), m_dir->path());
    QCOMPARE(m_events,
             QStringList({"FolderChange " + m_dir->path(), "FolderDelete " + path("Temp")}));
}

void TestFolvix::deleteFolderNeverDeletes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("error");
    // HOME is m_home from initTestCase, and homelink leads to it, so the checks on the home
    // listing look at the temporary home.
    QTest::newRow("the home folder") << "HOME"
                                     << "is the home folder";
    QTest::newRow("the home folder through a link") << "HOME_LINK"
                                                    << "is the home folder";
    QTest::newRow("above the open folder") << "music"
                                           << "holds the open folder";
    QTest::newRow("a link to a folder") << "link"
                                        << "is a link, not a folder";
    // "Temp/inner/.." cleans to Temp, which holds the sub-folder inner.
    QTest::newRow("a folder with a sub-folder") << "Temp/inner/.."
                                                << "holds the folder 'inner'";
}

// Refused before any file is deleted, so every file stays.
void TestFolvix::deleteFolderNeverDeletes()
{
    QFETCH(QString, target);
    QFETCH(QString, error);
    // r.txt goes into rock, the open folder, and inner is made so that Temp has a sub-folder. The
    // two links lead to docs and to the home folder.
    touch("music/rock/r.txt");
    QVERIFY(QDir(m_dir->path()).mkdir("Temp/inner"));
    QVERIFY(QFile::link(path("docs"), path("link")));
    QVERIFY(QFile::link(QDir::homePath(), path("homelink")));
    Folvix *f = make();
    f->setSelectedFolder(path("music/rock"));
    if (target == "HOME")
        target = QDir::homePath();
    else if (target == "HOME_LINK")
        target = path("homelink");
    else
        target = path(target);
    const QStringList before = tree();
    // A listing of the home folder, taken before the call, so the check afterwards shows nothing
    // there was removed.
    const QStringList home = QDir(QDir::homePath()).entryList(QDir::AllEntries | QDir::Hidden);
    m_events.clear();
    QString message;
    f->DeleteFolder(target, &message, true, true);
    QVERIFY2(message.contains(error), qPrintable(message));
    // The refusal is shown once as a Folder Error with the same text as the out-parameter, and no
    // confirmation comes before it.
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().title, "Folder Error");
    QCOMPARE(m_asker.asked.first().text, message);
    QCOMPARE(tree(), before);
    QCOMPARE(QDir(QDir::homePath()).entryList(QDir::AllEntries | QDir::Hidden), home);
    QVERIFY(m_events.isEmpty());
}

// The folder is put aside and a link to another folder put in its place while the user reads
// the question: the deletion does not follow the link.
void TestFolvix::deleteFolderLinkSwappedWhileAsked()
{
    Folvix *f = make();
    f->setSelectedFolder(m_dir->path());
    const QString temp = path("Temp");
    // Runs during the confirmation: Temp is renamed to aside, and a link named Temp is put in its
    // place, pointing to docs. A failing QVERIFY in the lambda returns only from the lambda.
    m_asker.whileAsked = [&] {
        QVERIFY(QFile::rename(temp, path("aside")));
        QVERIFY(QFile::link(path("docs"), temp));
    };
    m_asker.buttonAnswers.enqueue(QMessageBox::Yes);
    const QStringList docs = QDir(path("docs")).entryList(QDir::Files);
    m_events.clear();
    QString message;
    f->DeleteFolder(temp, &message, false, true);
    // The path is checked again after the answer, and it is refused as a link. docs keeps its
    // files, and aside still holds t1.txt.
    QCOMPARE(message, "'" + temp + "' is a link, not a folder");
    QCOMPARE(QDir(path("docs")).entryList(QDir::Files), docs);
    QVERIFY(QFile::exists(path("aside/t1.txt")));
    QVERIFY(m_events.isEmpty());
}

void TestFolvix::renameNeverReplaces_data()
{
    QTest::addColumn<bool>("emulated");
    QTest::newRow("atomic") << false;
    QTest::newRow("emulated, as on file systems without it") << true;
}

void TestFolvix::renameNeverReplaces()
{
    QFETCH(bool, emulated);
    // Both rename functions return an errno value: 0 on success, EEXIST when the target exists (a
    // file, an empty folder, or a folder under a file's name), and ENOENT when the source is
    // missing.
    auto rename = emulated ? Tarnwick::renameNoReplaceEmulated : Tarnwick::renameNoReplace;
    QVERIFY(QDir(m_dir->path()).mkdir("empty"));
    const QStringList before = tree();
    QCOMPARE(rename(path("docs/a.txt"), path("docs/c.txt")), EEXIST);
    QCOMPARE(rename(path("music"), path("empty")), EEXIST);
    QCOMPARE(rename(path("docs/a.txt"), path("empty")), EEXIST);
    QCOMPARE(rename(path("nothing"), path("new")), ENOENT);
    QCOMPARE(tree(), before);

    QCOMPARE(rename(path("docs/a.txt"), path("music/a2.txt")), 0);
    QCOMPARE(rename(path("music"), path("Temp/music")), 0);
    // A folder with contents moves whole, so music/rock and the a2.txt moved into music are both
    // found under Temp/music.
    QVERIFY(QFile::exists(path("Temp/music/a2.txt")) && QFile::exists(path("Temp/music/rock")));
    QVERIFY(!QFileInfo::exists(path("docs/a.txt")) && !QFileInfo::exists(path("music")));
}

void TestFolvix::deleteFolderAnsweredNo()
{
    Folvix *f = make();
    f->setSelectedFolder(path("Temp"));
    m_events.clear();
    m_asker.buttonAnswers.enqueue(QMessageBox::No);
    // With no arguments, DeleteFolder asks about the open folder with a Question icon and the
    // title "Delete Folder". The answer No leaves every file and raises nothing.
    f->DeleteFolder();
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().text,
             "Delete the folder '" + path("Temp") + "' and all the files in it - Are you sure?");
    QCOMPARE(m_asker.asked.first().title, "Delete Folder");
    QCOMPARE(m_asker.asked.first().icon, QMessageBox::Question);
    QVERIFY(QFile::exists(path("Temp/t1.txt")));
    QVERIFY(m_events.isEmpty());
}

void TestFolvix::deleteFolderByNameLeavesLookAlikes()
{
    Folvix *f = make();
    f->setSelectedFolder(m_dir->path());
    m_events.clear();
    m_asker.buttonAnswers.enqueue(QMessageBox::Yes);
    // Surrounding spaces are trimmed. The open folder is the tree's root, Temp's parent, so only
    // FolderDelete is raised, and TempX.txt stays.
    f->DeleteFolder(" " + path("Temp") + " ");
    QVERIFY(!QFileInfo::exists(path("Temp")));
    QVERIFY(QFile::exists(path("TempX.txt")));
    QCOMPARE(f->SelectedFolder(), m_dir->path());
    QCOMPARE(m_events, QStringList{"FolderDelete " + path("Temp")});
}

void TestFolvix::deleteFolderWithSubFolder()
{
    Folvix *f = make();
    f->setSelectedFolder(path("music"));
    m_events.clear();
    QString error;
    f->DeleteFolder({}, &error, true, false);
    // The error is the system's ENOTEMPTY text, then the folder and the sub-folder it holds.
    // song.rtf is still there afterwards.
    QCOMPARE(error, Tarnwick::systemErrorText(ENOTEMPTY) + ": '" + path("music") +
                        "' holds the folder 'rock'");
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().title, "Folder Error");
    // Nothing is deleted when the folder cannot go.
    QVERIFY(QFile::exists(path("music/song.rtf")));
    QVERIFY(QFileInfo(path("music/rock")).isDir());
    QCOMPARE(f->SelectedFolder(), path("music"));
    QVERIFY(m_events.isEmpty());
}

void TestFolvix::deleteOpenFolder()
{
    Folvix *f = make();
    f->setSelectedFolder(path("Temp"));
    m_events.clear();
    // An empty name means the open folder. With the last flag false, nothing is asked. The user
    // lands on the parent, with FolderChange raised before FolderDelete.
    f->DeleteFolder({}, nullptr, true, false);
    QVERIFY(!QFileInfo::exists(path("Temp")));
    QCOMPARE(f->SelectedFolder(), m_dir->path());
    QCOMPARE(m_events,
             QStringList({"FolderChange " + m_dir->path(), "FolderDelete " + path("Temp")}));

    // A link to a folder is refused before any file behind it is touched.
    QVERIFY(QFile::link(path("docs"), path("link")));
    QString error;
    // A link is refused by path even with showErrorMsg false, and the files behind it stay.
    f->DeleteFolder(path("link"), &error, false, false);
    QCOMPARE(error, "'" + path("link") + "' is a link, not a folder");
    QVERIFY(QFile::exists(path("docs/a.txt")));
}

void TestFolvix::renameFile()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    highlight("a.txt");
    m_events.clear();
    // The one-argument form renames the highlighted file within the open folder. The name is
    // trimmed, the list is sorted again, and the highlight stays on the renamed file.
    f->RenameFile(" b.txt ");
    QVERIFY(QFile::exists(path("docs/b.txt")) && !QFile::exists(path("docs/a.txt")));
    QCOMPARE(m_events, QStringList{"FileRename " + path("docs/a.txt") + " " + path("docs/b.txt")});
    QCOMPARE(fileNames(), QStringList({"b.txt", "c.txt", "d.txt"}));
    // The selection follows the renamed file.
    QCOMPARE(f->SelectedFile(), path("docs/b.txt"));
    QCOMPARE(fileList()->currentItem()->text(), "b.txt");

    // With OldFile given, both are full paths; another file's rename keeps the highlight.
    m_events.clear();
    f->RenameFile(path("docs/e.txt"), path("docs/c.txt"));
    QVERIFY(QFile::exists(path("docs/e.txt")));
    QCOMPARE(m_events, QStringList{"FileRename " + path("docs/c.txt") + " " + path("docs/e.txt")});
    QCOMPARE(f->SelectedFile(), path("docs/b.txt"));

    // The highlighted file moved to another folder: nothing is selected.
    f->RenameFile(path("music/b.txt"), path("docs/b.txt"));
    QVERIFY(QFile::exists(path("music/b.txt")));
    QCOMPARE(f->SelectedFile(), QString());
    QVERIFY(fileList()->selectedItems().isEmpty());
}

void TestFolvix::renameFileNeedsHighlight()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    m_events.clear();
    QString error;
    // With no file highlighted, the call sets the error and shows it as a File Error, and raises
    // no event.
    f->RenameFile("b.txt", {}, &error);
    QCOMPARE(error, "You must select a file to rename first!");
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().title, "File Error");
    QVERIFY(m_events.isEmpty());
}

void TestFolvix::renameFileNeverOverwrites()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    highlight("a.txt");
    QString error;
    // c.txt exists, so the rename fails with EEXIST and both files remain.
    f->RenameFile("c.txt", {}, &error, false);
    QCOMPARE(error, Tarnwick::systemErrorText(EEXIST));
    QVERIFY(QFile::exists(path("docs/a.txt")) && QFile::exists(path("docs/c.txt")));
}

void TestFolvix::deleteFile()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    highlight("c.txt");
    m_events.clear();

    // The first call is answered No, so c.txt stays. The second call, with confirmation off,
    // deletes c.txt and clears the selection.
    m_asker.buttonAnswers.enqueue(QMessageBox::No);
    f->DeleteFile();
    QCOMPARE(m_asker.asked.first().text,
             "Delete the file '" + path("docs/c.txt") + "' - Are you sure?");
    QCOMPARE(m_asker.asked.first().title, "Delete File");
    QVERIFY(QFile::exists(path("docs/c.txt")));

    f->DeleteFile({}, nullptr, true, false);
    QVERIFY(!QFile::exists(path("docs/c.txt")));
    QCOMPARE(m_events, QStringList{"FileDelete " + path("docs/c.txt")});
    QCOMPARE(f->SelectedFile(), QString());

    m_events.clear();
    // highlight raises a FileClick, which is cleared before the next check.
    highlight("d.txt");
    m_events.clear();
    // Deleting another file by path keeps the highlight on d.txt. Deleting a.txt again then fails
    // with the system's ENOENT text.
    f->DeleteFile(path("docs/a.txt"), nullptr, true, false);
    QVERIFY(!QFile::exists(path("docs/a.txt")));
    QCOMPARE(m_events, QStringList{"FileDelete " + path("docs/a.txt")});
    QCOMPARE(fileNames(), QStringList{"d.txt"});
    QCOMPARE(f->SelectedFile(), path("docs/d.txt"));

    QString error;
    f->DeleteFile(path("docs/a.txt"), &error, false, false);
    QCOMPARE(error, Tarnwick::systemErrorText(ENOENT));
}

void TestFolvix::deleteFileNeedsHighlight()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    QString error;
    // With no highlight and showErrorMsg false, only the out-parameter is set; nothing is asked,
    // and all three files remain.
    f->DeleteFile({}, &error, false);
    QCOMPARE(error, "You must select a file to delete first!");
    QVERIFY(m_asker.asked.isEmpty());
    QCOMPARE(fileNames().size(), 3);
}

void TestFolvix::incrementFile()
{
    Folvix *f = make();
    f->setSelectedFolder(path("docs"));
    m_events.clear();
    // With no highlight, the first step lands on the first file. Each step raises a FileClick; a
    // step at the last file raises none and moves nothing.
    f->IncrementFile();
    QCOMPARE(f->SelectedFile(), path("docs/a.txt"));
    f->IncrementFile();
    f->IncrementFile();
    QCOMPARE(f->SelectedFile(), path("docs/d.txt"));
    QCOMPARE(m_events.size(), 3);
    QCOMPARE(m_events.last(), "FileClick d.txt " + path("docs") + " 1");

    // At the last file nothing changes.
    f->IncrementFile();
    QCOMPARE(f->SelectedFile(), path("docs/d.txt"));
    QCOMPARE(m_events.size(), 3);

    // With true, the highlight is cleared instead of moved, and the next plain call starts at the
    // first file again.
    f->IncrementFile(true);
    QVERIFY(fileList()->selectedItems().isEmpty());
    QCOMPARE(f->SelectedFile(), QString());
    f->IncrementFile();
    QCOMPARE(f->SelectedFile(), path("docs/a.txt"));
}

void TestFolvix::menus()
{
    Folvix *f = make();
    f->setMenuEnabled(true);
    f->setSelectedFolder(path("docs"));
    // Each action is found by object name and must exist and be enabled, which needs MenuEnabled;
    // a missing action fails the check and is not triggered.
    auto trigger = [f](const char *name) {
        QAction *action = f->findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY2(action && action->isEnabled(), name);
        action->trigger();
    };

    // A blank answer to the Add Folder prompt creates nothing. The next answer, " sub ", is
    // trimmed and creates docs/sub.
    m_asker.textAnswers.enqueue("  ");
    trigger("mnuFolderEditAddFolder");
    QCOMPARE(m_asker.asked.first().text, "Enter the new folder name");
    QCOMPARE(m_asker.asked.first().title, "Add Folder");
    QCOMPARE(QDir(path("docs")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    m_asker.textAnswers.enqueue(" sub ");
    trigger("mnuFolderEditAddFolder");
    QVERIFY(QFileInfo(path("docs/sub")).isDir());

    m_asker.asked.clear();
    // With no file highlighted, the rename action only says so, under the title "Select File", and
    // asks for no name.
    trigger("mnuFileEditEditFile");
    QCOMPARE(m_asker.asked.size(), 1);
    QCOMPARE(m_asker.asked.first().text, "You must select a file to rename first!");
    QCOMPARE(m_asker.asked.first().title, "Select File");

    highlight("a.txt");
    m_asker.asked.clear();
    m_asker.textAnswers.enqueue("z.txt");
    trigger("mnuFileEditEditFile");
    // The prompt offers the highlighted file's bare name as its default text.
    QCOMPARE(m_asker.asked.first().defaultText, "a.txt");
    QVERIFY(QFile::exists(path("docs/z.txt")));

    // The folder proposed for renaming is the highlighted one, and it is the one renamed.
    auto *folders = f->findChild<QTreeWidget *>("Folder");
    folders->setCurrentItem(folders->findItems("sub", Qt::MatchRecursive)[0]);
    m_asker.asked.clear();
    m_asker.textAnswers.enqueue(path("docs/renamed"));
    trigger("mnuFolderEditEditFolder");
    // The prompt offers the highlighted folder's full path, not the open folder's, and the
    // highlighted folder is the one renamed. The open folder stays docs.
    QCOMPARE(m_asker.asked.first().defaultText, path("docs/sub"));
    QVERIFY(QFileInfo(path("docs/renamed")).isDir());

    QCOMPARE(f->SelectedFolder(), path("docs"));

    // A right-click with menus on shows the menu and raises the click once it has closed.
    m_events.clear();
    // The zero-delay timer runs inside the menu's own event loop and closes the menu, so
    // mouseRelease returns. FolderClick with button 2 is raised only after the menu has closed.
    QTimer::singleShot(0, f, [f] {
        if (auto *menu = f->findChild<QMenu *>("mnuFolderEdit"); menu && menu->isVisible())
            menu->close();
    });
    QTest::mouseRelease(folders->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(m_events, QStringList{"FolderClick " + path("docs") + " 2"});
}

// QTEST_MAIN creates the application and runs every private slot of TestFolvix as a test.
QTEST_MAIN(TestFolvix)
#include "tst_folvix.moc"
