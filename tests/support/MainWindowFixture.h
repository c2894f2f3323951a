// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedPrompter.h"
#include "SongDatabase.h"
#include "TempDatabase.h"
#include "frmPerform.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The world of one main-window test: a data folder of its own (MELVANE_HOME), an empty settings
// store, fresh program values and a scripted prompter; on request a song database the settings
// name, and the main window itself. Make one in init() and destroy it in cleanup(); the window
// goes first.
//
//     m_fixture = std::make_unique<MainWindowFixture>();
//     QVERIFY(m_fixture->makeDatabase({u"HYMN"_s}, {song}));
//     QVERIFY(m_fixture->openWindow());
class MainWindowFixture
{
public:
    MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // A database holding these styles (ids from 1, in this order) and songs (each with its
    // SongStyleID; the database gives the SongID, from 1 in this order), open as the main
    // database and named in the settings. False when any step failed.
    bool makeDatabase(const QStringList &styles, const QList<Song> &songs);
    // A new main window, not loaded; any earlier one is deleted first.
    frmPerform *newWindow();
    // A new main window loaded without the about box, shown and active (shortcuts reach only the
    // active window). False when it did not load or did not become active.
    bool openWindow();
    // Deletes the window as it is: unloaded only if the test closed it.
    void deleteWindow() { m_window.reset(); }

    frmPerform *window() const { return m_window.get(); }
    ScriptedPrompter &prompter() { return m_prompter; }
    // The data folder.
    QString home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    ScriptedPrompter m_prompter;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<frmPerform> m_window;
};
