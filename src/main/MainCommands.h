// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QToolBar;
class frmPerform;

// One entry of the main window's toolbar, menu bar or context menu. A caption "-" is a
// separator, without a handler. A new command is a handler of frmPerform and a row here.
struct MainCommand
{
    const char *name; // the objectName; for a toolbar button, its key
    QString caption;
    QString tooltip;
    QKeySequence shortcut;
    void (frmPerform::*handler)();
};

struct MainMenu
{
    const char *name;
    QString caption;
    QList<MainCommand> entries;
};

const QList<MainCommand> &toolbarCommands();
const QList<MainMenu> &menuBarMenus();
const QList<MainCommand> &contextMenuCommands();

// The actions the tables make for one main window, each connected to its handler. Toolbar
// buttons run the window's tbButtons_ButtonClick with their key.
class MainActions
{
public:
    using Handler = void (frmPerform::*)();

    explicit MainActions(frmPerform *window) : m_window(window) {}

    void fillToolbar(QToolBar *toolbar);
    void fillMenu(QMenu *menu, const QList<MainCommand> &entries);
    // The key of the menu entry that runs handler; empty when none has one.
    QKeySequence shortcutOf(Handler handler) const;
    // Each working toolbar button's tooltip names the key of the menu entry running its command.
    void showShortcutsInTooltips(QToolBar *toolbar) const;

private:
    frmPerform *m_window;
    QList<std::pair<QAction *, Handler>> m_menuCommands;
};

// The handler of a toolbar key, run on window; a key without one does nothing.
void runToolbarCommand(frmPerform *window, const QString &key);
// The tooltip with " (key)" added when there is a key.
QString withShortcut(const QString &tooltip, const QKeySequence &shortcut);
