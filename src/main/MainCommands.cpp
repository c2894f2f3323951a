// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainCommands.h"

#include "ToolbarIcons.h"
#include "frmPerform.h"

#include <QMenu>
#include <QToolBar>

// Built once, on the first call, and kept for the run. The rows' order is the buttons' order. Each
// name is the button's key for toolbarIcon, tbButtons_ButtonClick and runToolbarCommand, so names
// must stay distinct. No row has a shortcut of its own: showShortcutsInTooltips takes the key from
// the menu entry with the same handler. The "editor" row has an empty caption, so its action gets
// no text.
const QList<MainCommand> &toolbarCommands()
{
    static const QList<MainCommand> commands = {
        {"add",
         QStringLiteral("Add Song"),
         QStringLiteral("Add New Song to Database"),
         {},
         &frmPerform::addSong},
        {"edit",
         QStringLiteral("Edit Song"),
         QStringLiteral("Edit Song in Database"),
         {},
         &frmPerform::editCurrentSong},
        {"delete",
         QStringLiteral("Del Song"),
         QStringLiteral("Delete Song from Database"),
         {},
         &frmPerform::deleteCurrentSong},
        {"view",
         QStringLiteral("Preview"),
         QStringLiteral("Preview Song from Database"),
         {},
         &frmPerform::previewCurrentSong},
        {"addsonglist",
         QStringLiteral("Add List"),
         QStringLiteral("Create New Song List"),
         {},
         &frmPerform::addSongList},
        {"editsonglist",
         QStringLiteral("Edit List"),
         QStringLiteral("Edit Song List"),
         {},
         &frmPerform::editSongList},
        {"deletesonglist",
         QStringLiteral("Del List"),
         QStringLiteral("Delete Song List"),
         {},
         &frmPerform::deleteSongList},
        {"save",
         QStringLiteral("Save List"),
         QStringLiteral("Save Current Song List"),
         {},
         &frmPerform::saveSongList},
        {"editor", QString(), QStringLiteral("Song Editor"), {}, &frmPerform::showSongEditor},
        {"print",
         QStringLiteral("Print"),
         QStringLiteral("Print Song List"),
         {},
         &frmPerform::mnFilePrint_Click},
    };
    // A reference to the static table, valid for the whole run.
    return commands;
}

// Each menu is its objectName, its caption and its entries, built once like the toolbar table.
// Several handlers appear in more than one place. deleteCurrentSong runs from the toolbar, the
// Edit menu and the context menu, but only the Edit entry has a key, Delete, and that is the key
// the toolbar tooltip then names.
const QList<MainMenu> &menuBarMenus()
{
    // Standard keys such as QKeySequence::Open resolve per platform. Exit is Ctrl+Q, built
    // directly, and Delete, F2, F4 and F5 are single keys.
    static const QList<MainMenu> menus = {
        {"mnFile",
         QStringLiteral("&File"),
         {{"mnFileOpen",
           QStringLiteral("&Open Database..."),
           {},
           QKeySequence::Open,
           &frmPerform::mnFileOpen_Click},
          {"mnFileOpenServer",
           QStringLiteral("Open Server &Library..."),
           {},
           {},
           &frmPerform::mnFileOpenServer_Click},
          {"mnFileNew",
           QStringLiteral("&New Database..."),
           {},
           QKeySequence::New,
           &frmPerform::mnFileNew_Click},
          {"mnbar3", QStringLiteral("-"), {}, {}, nullptr},
          {"mnFileImport",
           QStringLiteral("&Import Songs..."),
           {},
           {},
           &frmPerform::mnFileImport_Click},
          {"mnFileImportSongFiles",
           QStringLiteral("Import Song &Files..."),
           {},
           {},
           &frmPerform::mnFileImportSongFiles_Click},
          {"mnFileImportFolder",
           QStringLiteral("Import a Fol&der..."),
           {},
           {},
           &frmPerform::mnFileImportFolder_Click},
          {"mnFileExport",
           QStringLiteral("&Export Songs..."),
           {},
           {},
           &frmPerform::mnFileExport_Click},
          {"mnFileExportSetList",
           QStringLiteral("Export Se&t List..."),
           {},
           {},
           &frmPerform::mnFileExportSetList_Click},
          {"mnFileSaveRepairedCopy",
           QStringLiteral("Save a &Repaired Copy..."),
           {},
           {},
           &frmPerform::mnFileSaveRepairedCopy_Click},
          {"mnbar1", QStringLiteral("-"), {}, {}, nullptr},
          {"mnFilePrintSetup",
           QStringLiteral("Printer &Setup..."),
           {},
           {},
           &frmPerform::mnFilePrintSetup_Click},
          {"mnFilePrint",
           QStringLiteral("&Print..."),
           {},
           QKeySequence::Print,
           &frmPerform::mnFilePrint_Click},
          {"mnFilePrintPreview",
           QStringLiteral("Print Pre&view..."),
           {},
           {},
           &frmPerform::mnFilePrintPreview_Click},
          {"mnbar4", QStringLiteral("-"), {}, {}, nullptr},
          {"mnFileExit",
           QStringLiteral("E&xit"),
           {},
           QKeySequence(Qt::CTRL | Qt::Key_Q),
           &frmPerform::mnFileExit_Click}}},
        {"mnEdit",
         QStringLiteral("&Edit"),
         {{"mnEditAdd", QStringLiteral("&Create New Song..."), {}, {}, &frmPerform::addSong},
          {"mnEditEdit", QStringLiteral("&Edit Song..."), {}, {}, &frmPerform::editCurrentSong},
          {"mnEditDelete",
           QStringLiteral("&Delete Song..."),
           {},
           QKeySequence(Qt::Key_Delete),
           &frmPerform::deleteCurrentSong},
          {"mnEditPreview",
           QStringLiteral("Pre&view Song"),
           {},
           QKeySequence(Qt::Key_F4),
           &frmPerform::previewCurrentSong},
          {"mnEditSongEditor", QStringLiteral("Song Edi&tor"), {}, {}, &frmPerform::showSongEditor},
          {"mnbar6", QStringLiteral("-"), {}, {}, nullptr},
          {"mnEditSongStyles",
           QStringLiteral("Song &Styles..."),
           {},
           {},
           &frmPerform::mnEditSongStyles_Click}}},
        {"mnList",
         QStringLiteral("Song &List"),
         {{"mnListAdd", QStringLiteral("&Add Song List..."), {}, {}, &frmPerform::addSongList},
          {"mnListEdit",
           QStringLiteral("&Edit Song List..."),
           {},
           QKeySequence(Qt::Key_F2),
           &frmPerform::editSongList},
          {"mnListDelete",
           QStringLiteral("&Delete Song List..."),
           {},
           {},
           &frmPerform::deleteSongList},
          {"mnListSave",
           QStringLiteral("&Save Song List"),
           {},
           QKeySequence::Save,
           &frmPerform::saveSongList},
          {"mnListBar1", QStringLiteral("-"), {}, {}, nullptr},
          {"mnListPerform",
           QStringLiteral("&Perform"),
           {},
           QKeySequence(Qt::Key_F5),
           &frmPerform::cmdPerform_Click}}},
        {"mnOptions",
         QStringLiteral("&Options"),
         {{"mnOptionsSettings",
           QStringLiteral("Colour &Settings..."),
           {},
           {},
           &frmPerform::mnOptionsSettings_Click},
          {"mnOptionsPedalToNext",
           QStringLiteral("&Pedal goes to the next song"),
           {},
           {},
           &frmPerform::mnOptionsPedalToNext_Click},
          {"mnOptionsCapo",
           QStringLiteral("&Capo for Song..."),
           {},
           {},
           &frmPerform::mnOptionsCapo_Click},
          {"mnOptionsCapoShowsSounding",
           QStringLiteral("Show Sounding Chords &with Capo"),
           {},
           {},
           &frmPerform::mnOptionsCapoShowsSounding_Click},
          {"mnOptionsSongViewScreen",
           QStringLiteral("Song View Screen"),
           {},
           {},
           &frmPerform::mnOptionsSongViewScreen_Click},
          {"mnOptionsBandView",
           QStringLiteral("&Band View on the Network"),
           {},
           {},
           &frmPerform::mnOptionsBandView_Click},
          {"mnOptionsBandJoin",
           QStringLiteral("Band View &Address..."),
           {},
           {},
           &frmPerform::mnOptionsBandJoin_Click},
          {"mnOptionsBar1", QStringLiteral("-"), {}, {}, nullptr},
          {"mnOptionsUsageReport",
           QStringLiteral("&Usage Report..."),
           {},
           {},
           &frmPerform::mnOptionsUsageReport_Click}}},
        {"mnHelp",
         QStringLiteral("&Help"),
         {{"mnHelpContents",
           QStringLiteral("&Contents"),
           {},
           QKeySequence::HelpContents,
           &frmPerform::mnHelpContents_Click},
          {"mnHelpShortcuts",
           QStringLiteral("&Keyboard Shortcuts"),
           {},
           {},
           &frmPerform::mnHelpShortcuts_Click},
          {"mnHelpBar1", QStringLiteral("-"), {}, {}, nullptr},
          {"mnHelpAbout", QStringLiteral("&About..."), {}, {}, &frmPerform::showAbout}}},
    };
    // Same lifetime as the toolbar table.
    return menus;
}

// The context menu's entries, built once. None has a shortcut, so a menu filled from them adds
// nothing that shortcutOf can return.
const QList<MainCommand> &contextMenuCommands()
{
    static const QList<MainCommand> commands = {
        {"mnContextAddToSongList",
         QStringLiteral("Add to Song List >"),
         {},
         {},
         &frmPerform::addCurrentSong},
        {"mnContextBar10", QStringLiteral("-"), {}, {}, nullptr},
        {"mnContextAddSong", QStringLiteral("Create New Song..."), {}, {}, &frmPerform::addSong},
        {"mnContextEditSong", QStringLiteral("Edit Song..."), {}, {}, &frmPerform::editCurrentSong},
        {"mnContextDeleteSong",
         QStringLiteral("Delete Song..."),
         {},
         {},
         &frmPerform::deleteCurrentSong},
        {"mnbarcontext2", QStringLiteral("-"), {}, {}, nullptr},
        {"mnContextMarkUsed",
         QStringLiteral("Mark as Used"),
         {},
         {},
         &frmPerform::cmdMarkUsed_Click},
        {"mnContextMarkUnused",
         QStringLiteral("Mark as Unused"),
         {},
         {},
         &frmPerform::cmdClearUsed_Click},
        {"mnContextBar20", QStringLiteral("-"), {}, {}, nullptr},
        {"mnContextPrint", QStringLiteral("Print..."), {}, {}, &frmPerform::mnFilePrint_Click},
    };
    return commands;
}

void MainActions::fillToolbar(QToolBar *toolbar)
{
    // One action per table row, in table order.
    for (const MainCommand &command : toolbarCommands()) {
        // The key is kept three ways: as the objectName, as the action's data (which
        // showShortcutsInTooltips matches against the table), and inside the lambda.
        const QString key = QLatin1String(command.name);
        // The icon is chosen by the same key as the command.
        QAction *action = toolbar->addAction(toolbarIcon(key), command.caption);
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(command.tooltip);
        // The lambda holds the window and the key by value and nothing of this MainActions. With
        // the window as context, the connection ends when the window is destroyed.
        frmPerform *window = m_window;
        QObject::connect(action, &QAction::triggered, window,
                         [window, key] { window->tbButtons_ButtonClick(key); });
    }
}

// Rows whose caption is "-" become separators that get only their objectName: no shortcut, no
// connection, no record. Every other row becomes an action with its shortcut, connected to its
// handler and recorded for shortcutOf. Filling a menu twice records its entries twice, which
// shortcutOf tolerates because it stops at the first match.
void MainActions::fillMenu(QMenu *menu, const QList<MainCommand> &entries)
{
    for (const MainCommand &command : entries) {
        QAction *action = nullptr;
        if (command.caption == u"-") {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(command.caption);
            // An empty QKeySequence leaves the action without a key.
            action->setShortcut(command.shortcut);
            frmPerform *window = m_window;
            const Handler handler = command.handler;
            // The pointer to member is called on the window; for example,
            // &frmPerform::saveSongList runs window->saveSongList().
            QObject::connect(action, &QAction::triggered, window,
                             [window, handler] { (window->*handler)(); });
            m_menuCommands.append({action, handler});
        }
        action->setObjectName(QLatin1String(command.name));
    }
}

// Looks through the menu actions in the order fillMenu made them and returns the first key found
// for handler. The key is read from the action at call time, so a key set on the action later is
// seen. Example: editSongList is recorded for mnListEdit with F2 and gives F2, while addSong,
// whose entries have no key, gives an empty sequence. Menus not yet filled do not count.
QKeySequence MainActions::shortcutOf(Handler handler) const
{
    for (const auto &[action, h] : m_menuCommands) {
        if (h == handler && !action->shortcut().isEmpty())
            return action->shortcut();
    }
    return {};
}

// For each action on the toolbar, finds the table row whose name equals the action's data and
// rebuilds the tooltip from that row's tooltip, not from the action's current one, so a second
// call does not add the key twice. An action whose data matches no row keeps its tooltip. Run this
// after the menus are filled, or no key is found.
void MainActions::showShortcutsInTooltips(QToolBar *toolbar) const
{
    const auto actions = toolbar->actions();
    for (QAction *action : actions) {
        for (const MainCommand &command : toolbarCommands()) {
            if (action->data().toString() == QLatin1String(command.name))
                action->setToolTip(withShortcut(command.tooltip, shortcutOf(command.handler)));
        }
    }
}

void runToolbarCommand(frmPerform *window, const QString &key)
{
    // Every row whose name equals key runs its handler; the table's names are distinct, so at most
    // one does.
    for (const MainCommand &command : toolbarCommands()) {
        if (key == QLatin1String(command.name))
            (window->*command.handler)();
    }
}

// Example: "Print Song List" with Ctrl+P reads "Print Song List (Ctrl+P)" where Ctrl+P is the
// print key. NativeText writes the key as the platform names it.
QString withShortcut(const QString &tooltip, const QKeySequence &shortcut)
{
    // With no key, the tooltip is returned unchanged.
    if (shortcut.isEmpty())
        return tooltip;
    return tooltip + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) +
           QLatin1Char(')');
}
