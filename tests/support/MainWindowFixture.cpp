// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "ProgramValues.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "frmPerform.h"

#include <QFile>
#include <QTest>

MainWindowFixture::MainWindowFixture()
{
    // Replaces the MELVANE_HOME set for the whole test program with this fixture's own temporary
    // folder, so each test starts from an empty data folder.
    qputenv("MELVANE_HOME", QFile::encodeName(m_home.path()));
    // Settings and program values are reset here so that nothing from an earlier test in the same
    // program leaks into this one.
    SettingsStore().clear();
    programValues() = ProgramValues{};
}

bool MainWindowFixture::makeDatabase(const QStringList &styles, const QList<Song> &songs)
{
    m_db = std::make_unique<TempDatabase>();
    if (!m_db->open())
        return false;
    for (const QString &style : styles) {
        if (!AddStyle(style))
            return false;
    }
    for (const Song &song : songs) {
        if (!SaveSong(song.SongTitle, song.SongKey, song.Words, song.Notes, song.SongStyleID, 0))
            return false;
    }
    // The settings name the database only after every style and song was saved, so a failed step
    // leaves no setting behind.
    return writeSetting(QStringLiteral("Database"), m_db->path());
}

frmPerform *MainWindowFixture::newWindow()
{
    // Resetting first deletes the old window before the new one is built; plain assignment would
    // build the new one while the old still exists.
    m_window.reset();
    m_window = std::make_unique<frmPerform>();
    return m_window.get();
}

bool MainWindowFixture::openWindow()
{
    frmPerform *window = newWindow();
    if (!window->load(frmPerform::AboutBox::Skip))
        return false;
    window->show();
    window->activateWindow();
    // Waits until the window is active and returns false if that never happens.
    return QTest::qWaitForWindowActive(window);
}
