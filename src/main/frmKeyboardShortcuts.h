// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QTableWidget;

// One key of the program, as Help > Keyboard Shortcuts lists it.
struct ShortcutEntry
{
    QString window; // "Main Window" or "Song View"
    QString keys;
    QString action;
};

// The keys the song view answers to, in the order its key handling (frmShowSong) takes them.
const QList<ShortcutEntry> &songViewKeys();

// Every key of the program: each main-window menu entry with a key, from the command table (its
// menu and caption: "File > Print"), then the song view's keys.
QList<ShortcutEntry> keyboardShortcuts();

// "Keyboard Shortcuts": a table of keyboardShortcuts().
class frmKeyboardShortcuts : public QDialog
{
    Q_OBJECT
public:
    explicit frmKeyboardShortcuts(QWidget *parent = nullptr);

    QTableWidget *grdKeys() const { return m_grdKeys; }

private:
    QTableWidget *m_grdKeys;
};
