#pragma once

#include "MainLayout.h"

#include <QKeySequence>
#include <QMainWindow>

class AlphaTabBar;
class ComboBox;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class SongListView;

// The main window: the song library, the set list, the used marks and the stored song lists.
class frmPerform : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmPerform(QWidget *parent = nullptr);

    enum class AboutBox
    {
        Show,
        Skip
    };
    // The start-up sequence. Returns false when the program is to end at once: the window
    // must then not be shown.
    bool load(AboutBox about = AboutBox::Show);
    // The shutdown steps: stores the zoom, the marks and the automatic-marking switch.
    void unload();

    // The size the window takes when it is not maximised, inside the screen's free area.
    static QSize restoredSize(const QSize &available);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Handler = void (frmPerform::*)();
    // One entry of the toolbar, a menu or the context menu. A caption "-" is a separator; an
    // entry without a handler is not built yet and shows disabled.
    struct Command
    {
        const char *name;
        QString caption;
        QString tooltip;
        QKeySequence shortcut;
        Handler handler;
    };
    static const QList<Command> &toolbarCommands();

    void buildControls(QWidget *inner);
    void buildToolbar(QWidget *inner);
    void buildMenus();
    QAction *addCommand(QWidget *menu, const Command &command);
    QKeySequence shortcutOf(Handler handler) const;
    void setTabOrder();
    void applyLayout();
    bool startUp(AboutBox about);
    // Opens the library, sets the caption and fills styles, library and stored lists.
    bool openLibrary(const QString &path);
    void showAbout();
    void setCaption();

    // Library browser.
    void refillLibrary();
    void deleteCurrentSong();
    void previewCurrentSong();
    // Set list.
    void appendToSetList(int libraryRow);
    void addCurrentSong();
    void cmdAdd_Click();
    void cmdAddAll_Click();
    void cmdRemove_Click();
    void cmdRemoveAll_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdPerform_Click();
    void exchangeSetListRows(int from, int to);
    void cboSongList_Click();
    void saveSongList();
    void reportSave(bool saved);
    // Marks.
    void cmdMarkUsed_Click();
    void cmdClearUsed_Click();
    void cmdUsedReset_Click();
    // Stored song lists.
    void addSongList();
    void editSongList();
    void deleteSongList();
    // Chooses the stored list without loading its songs into the set list.
    void chooseSongList(int songListId);
    // Adds a stored list and chooses it; its id, or 0 after telling the user adding failed.
    int addAndChooseSongList(const QString &name);

    void tbButtons_ButtonClick(const QString &key);
    void mnFileExit_Click();
    void mnFileExport_Click();

    QToolBar *m_tbButtons;
    QFrame *m_frmBorder;
    QLabel *m_Label1; // "Song Style"
    ComboBox *m_cboSongStyles;
    QLabel *m_lblSongList;
    ComboBox *m_cboSongList;
    AlphaTabBar *m_tabAlpha;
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
    QList<std::pair<QAction *, Handler>> m_menuCommands;

    MainLayout m_layout;
    bool m_loaded = false;
};
