// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmKeyboardShortcuts.h"

#include "MainCommands.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The names shown in the table's first column; entries are grouped under them.
const QString MainWindow = QStringLiteral("Main Window");
const QString SongView = QStringLiteral("Song View");
const QString SetList = QStringLiteral("Set List");

// A menu caption as it reads: without its access-key marks and its "...".
QString plainCaption(QString caption)
{
    // Every '&' goes and only a trailing "..." is cut: "&Print..." reads "Print".
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return caption;
}

} // namespace

const QList<ShortcutEntry> &songViewKeys()
{
    // A function-local static, built once on the first call; the returned reference stays valid
    // for the rest of the program.
    static const QList<ShortcutEntry> keys = {
        {SongView, QStringLiteral("Enter"), QStringLiteral("Next song")},
        {SongView, QStringLiteral("Esc"), QStringLiteral("Close the song view")},
        {SongView, QStringLiteral("L"), QStringLiteral("Jump to a song of the list")},
        {SongView, QStringLiteral("S"), QStringLiteral("Start or stop autoscroll")},
        {SongView, QStringLiteral("+ or ="),
         QStringLiteral("Autoscroll: 10 seconds longer (kept with the song)")},
        {SongView, QStringLiteral("\u2212"),
         QStringLiteral("Autoscroll: 10 seconds shorter (kept with the song)")},
        {SongView, QStringLiteral("PgDown or Right (pedal)"),
         QStringLiteral("Next page; its first lines repeat the last of the page before")},
        {SongView, QStringLiteral("PgDown, Right or Down, twice at the end of a song"),
         QStringLiteral("The first press shows the next song, the second goes to it (Options > "
                        "Pedal goes to the next song)")},
        {SongView, QStringLiteral("PgUp, Left or Up"), QStringLiteral("Page back")},
        {SongView, QStringLiteral("PgUp, Left or Up, twice at the top of a song"),
         QStringLiteral("The first press shows the previous song, the second goes back to it")},
        {SongView, QStringLiteral("P"), QStringLiteral("Previous song")},
        {SongView, QStringLiteral("Down, Up"),
         QStringLiteral("Scroll a line; at Fit to Screen, turn a page")},
    };
    return keys;
}

QList<ShortcutEntry> keyboardShortcuts()
{
    QList<ShortcutEntry> entries;
    for (const MainMenu &menu : menuBarMenus()) {
        for (const MainCommand &command : menu.entries) {
            // Commands without a key are left out of the table.
            if (command.shortcut.isEmpty())
                continue;
            // NativeText spells the key the way the platform shows it. A File menu entry
            // "&Print..." on Ctrl+P gives keys "Ctrl+P" and action "File > Print".
            entries.append({MainWindow, command.shortcut.toString(QKeySequence::NativeText),
                            plainCaption(menu.caption) + QStringLiteral(" > ") +
                                plainCaption(command.caption)});
        }
    }
    // Typed in the set list, on its selected rows; the stored songs stay as they are.
    entries.append({
        {SetList, QStringLiteral("+"), QStringLiteral("Sing a semitone higher")},
        {SetList, QStringLiteral("\u2212"), QStringLiteral("Sing a semitone lower")},
        {SetList, QStringLiteral("L"),
         QStringLiteral("Sing in the key offered: the one the song was last sung in")},
    });
    // The song view's keys come last, in the order songViewKeys gives them.
    entries.append(songViewKeys());
    return entries;
}

frmKeyboardShortcuts::frmKeyboardShortcuts(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKeyboardShortcuts"));
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    const QList<ShortcutEntry> entries = keyboardShortcuts();
    // One row per entry and three columns: window, keys, action, filled below in list order.
    m_grdKeys = new QTableWidget(int(entries.size()), 3, this);
    m_grdKeys->setObjectName(QStringLiteral("grdKeys"));
    m_grdKeys->setHorizontalHeaderLabels(
        {QStringLiteral("Window"), QStringLiteral("Keys"), QStringLiteral("Does")});
    m_grdKeys->verticalHeader()->hide();
    // The table is read-only: no trigger opens an editor.
    m_grdKeys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdKeys->setWordWrap(true);
    for (int row = 0; row < entries.size(); ++row) {
        const ShortcutEntry &entry = entries.at(row);
        m_grdKeys->setItem(row, 0, new QTableWidgetItem(entry.window));
        m_grdKeys->setItem(row, 1, new QTableWidgetItem(entry.keys));
        m_grdKeys->setItem(row, 2, new QTableWidgetItem(entry.action));
    }
    // The first two columns fit their contents; the last stretches over the remaining width and
    // wraps.
    m_grdKeys->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grdKeys->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_grdKeys->horizontalHeader()->setStretchLastSection(true);
    // Called after every item is set, so each row gets the height its wrapped text needs.
    m_grdKeys->resizeRowsToContents();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close emits rejected, which closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grdKeys);
    layout->addWidget(buttons);
    resize(760, 520);
}
