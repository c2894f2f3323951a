// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LibraryOpening.h"
#include "LibraryWindow.h"
#include "MainCommands.h"
#include "MainLayout.h"
#include "SetListDraft.h"
#include "ShownSong.h"
#include "frmPrint.h"

#include <QKeySequence>
#include <QMainWindow>
#include <memory>
#include <optional>

class AlphaTabBar;
class ComboBox;
class DatabaseFiles;
class IntegrityCheck;
class QAction;
class QCheckBox;
class QDropEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class SearchField;
class LibraryBrowser;
class SetListBuilder;
class SongListCommands;
class SongListView;
class SongViewScreenMenu;

// The main window: the song library, the set list, the used marks and the stored song lists.
class frmPerform : public QMainWindow, public LibraryWindow
{
    Q_OBJECT
public:
    explicit frmPerform(QWidget *parent = nullptr);
    ~frmPerform() override;

    enum class AboutBox
    {
        Show,
        Skip
    };
    // The start-up sequence. Returns false when the program is to end at once: the window
    // must then not be shown. carried: the set list this window had when it handed over to the
    // library window, shown again as it was; without it an unsaved set list kept from the last
    // run is offered.
    bool load(AboutBox about = AboutBox::Show, const std::optional<SetListDraft> &carried = {});
    // The shutdown steps: stores the zoom, the marks and the automatic-marking switch.
    void unload();

    // The commands of the toolbar, the menus and the buttons (see MainCommands).
    void addSong();
    void editCurrentSong();
    void deleteCurrentSong();
    void previewCurrentSong();
    void addCurrentSong();
    void cmdAdd_Click();
    void cmdAddAll_Click();
    void cmdRemove_Click();
    void cmdRemoveAll_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdPerform_Click();
    void cmdMarkUsed_Click();
    void cmdClearUsed_Click();
    void cmdUsedReset_Click();
    void addSongList();
    void editSongList();
    void deleteSongList();
    void saveSongList();
    void showAbout();
    void mnHelpContents_Click();
    void mnHelpShortcuts_Click();
    void mnFileOpen_Click();
    // Opens a library on a PostgreSQL server in place of the open one.
    void mnFileOpenServer_Click();
    void mnFileNew_Click();
    void mnFileImport_Click();
    void mnFileImportSongFiles_Click();
    // Every song file of a folder and its subfolders (OpenSong's data folder with its sets).
    void mnFileImportFolder_Click();
    // Writes what can be read of the open library into a new one (for a damaged library).
    void mnFileSaveRepairedCopy_Click();
    // Previews the songs of these files and imports them when the user agrees; the library list
    // is refilled when any went in. Files dropped onto the library list come here too.
    void importSongFiles(const QStringList &paths);
    void mnFileExit_Click();
    void mnFileExport_Click();
    // The set list's songs, each in the key it is sung in.
    void mnFileExportSetList_Click();
    void mnFilePrint_Click();
    // The print preview of what the print window would print with its last choices.
    void mnFilePrintPreview_Click();
    void mnFilePrintSetup_Click();
    void mnEditSongStyles_Click();
    void mnOptionsSettings_Click();
    void mnOptionsPedalToNext_Click();
    void mnOptionsCapo_Click();
    void mnOptionsCapoShowsSounding_Click();
    // Opens the choice of the song view's screen, the Options menu's submenu, under the menu bar.
    void mnOptionsSongViewScreen_Click();
    void mnOptionsUsageReport_Click();
    // Turns the band view on or off; a failure to start shows the band view's dialog with it.
    void mnOptionsBandView_Click();
    void mnOptionsBandJoin_Click();
    void tbButtons_ButtonClick(const QString &key);
    // Unloads this window and shows the song library window in its place.
    void showSongEditor();

    void showAllSongs() override;
    void rebuildStyleFilter(int selectId, const QString &selectText) override;

    // The damage check of the open library starts a moment after the library is opened, so that
    // the window is drawn first. Whether it is waiting to start; starting it at once (a test's
    // hook in place of the wait).
    bool libraryCheckPending() const;
    void startLibraryCheck();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Handler = void (frmPerform::*)();

    // What the print window prints from.
    PrintSources printSources() const;
    void buildControls(QWidget *inner);
    void buildToolbar(QWidget *inner);
    void buildMenus();
    void setTabOrder();
    void applyLayout();
    bool startUp(AboutBox about, const std::optional<SetListDraft> &carried);
    // Opens the library (asking for a server's password), sets the caption and fills styles,
    // library and stored lists.
    LibraryOpen openLibrary(const QString &path);
    void setCaption(const QString &path);
    enum class SetListOnSwitch
    {
        Clear,
        // A repaired copy keeps the ids of songs and lists: the set list still means them.
        Keep
    };
    // Shows the library just switched to: caption, style filter with "< ALL >", and no stored list
    // chosen and an empty set list, whose songs belonged to the library before (or the set list
    // as it was).
    void showSwitchedLibrary(const QString &path, SetListOnSwitch setList = SetListOnSwitch::Clear);
    // Shows a library File > Open switched to, with the zoom and the marking switch as stored.
    void showOpenedLibrary(const QString &path);
    void cboSongList_Click();
    SetListDraft currentSetList() const;
    // Keeps the set list in the settings store while it holds unsaved work, and drops what is kept
    // of this library once it holds none.
    void keepSetListDraft();
    // Asks whether to bring back the unsaved set list kept of this library; No drops it.
    void offerSetListDraft();
    void showSetList(const SetListDraft &draft);
    // Library rows dropped on the set list join it there; set-list rows dropped on it move there.
    // False for a drag of anything else.
    bool setListDragEvent(QDropEvent *event);
    // A key typed in the set list that changes its rows' keys; true when it was one.
    bool setListKey(QKeyEvent *key);
    // The check of the library at path found these problems (none: it is sound). A damaged
    // library still open becomes read-only, and the user is told and offered a repaired copy.
    void libraryChecked(const QString &path, const QStringList &problems);
    bool optionSwitch(const char *entry) const;
    // How a performance and a preview show songs: the settings, and the capo option as ticked.
    SongViewLook shownLook() const;
    // Stores every Options switch's state.
    void storeOptionSwitches();

    QToolBar *m_tbButtons;
    QFrame *m_frmBorder;
    QLabel *m_Label1; // "Song Style"
    ComboBox *m_cboSongStyles;
    QLabel *m_lblSongList;
    ComboBox *m_cboSongList;
    AlphaTabBar *m_tabAlpha;
    SearchField *m_txtSearch;
    QLabel *m_lblSearchCount; // how many songs the search finds
    SongListView *m_lvwSongs;
    SongListView *m_lvwSongList;
    QPushButton *m_cmdAdd;
    QPushButton *m_cmdAddAll;
    QPushButton *m_cmdMarkUsed;
    QPushButton *m_cmdClearUsed;
    QPushButton *m_cmdUsedReset;
    QPushButton *m_cmdMoveUp;
    QPushButton *m_cmdMoveDown;
    QPushButton *m_cmdRemove;
    QPushButton *m_cmdRemoveAll;
    QPushButton *m_cmdPerform;
    QCheckBox *m_chkAutoUsed;
    QCheckBox *m_chkStartFrom;
    QLabel *m_lblZoom;
    ComboBox *m_cboFontZoom;
    QMenu *m_mnContext;
    QMenu *m_mnSetListContext;
    SongViewScreenMenu *m_songViewScreens;
    std::unique_ptr<MainActions> m_actions;
    std::unique_ptr<LibraryBrowser> m_library;
    std::unique_ptr<SetListBuilder> m_setListBuilder;
    std::unique_ptr<SongListCommands> m_songListCommands;
    std::unique_ptr<DatabaseFiles> m_databaseFiles;
    // Checks each library opened here for damage, while the window goes on; it starts once the
    // window is up, so that the check's reading does not slow the start.
    IntegrityCheck *m_libraryCheck;
    QTimer *m_libraryCheckDelay;
    // The set list is kept once the command that changed it is over, not at each of its rows.
    QTimer *m_setListDraftDelay;

    MainLayout m_layout;
    bool m_loaded = false;
    // Closing asks nothing more: the user agreed to it, or the window hands over to the library
    // window.
    bool m_leaving = false;
};
