#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class frmPerform;

// One entry of the main window's toolbar, menu bar or context menu. A caption "-" is a
// separator; an entry without a handler is a command not built yet and shows disabled.
// A new command is a handler of frmPerform and a row here.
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
