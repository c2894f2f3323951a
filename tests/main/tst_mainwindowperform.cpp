// SPDX-License-Identifier: GPL-3.0-or-later
#include "Children.h"
#include "ComboBox.h"
#include "ListFills.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "ProgramSettings.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmShowSong.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <memory>

// The song view opened from the main window itself: its Perform button and its Preview command.
class TestMainWindowPerform : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts from a new fixture whose database holds three songs, all in G Major with
    // the same RTF words, and an open main window whose library list must show all three.
    void init();
    // Dropping the fixture after every test means the next init builds its database and window
    // from nothing.
    void cleanup();
    void performButtonRunsTheSetList();
    void previewShowsTheCurrentSongUnzoomed();
    void finishedRunLeavesNoListChosen();
    void startFromTheSelectionNotTheFocus();
    void previewJumpOffersTheSetList();
    void capoAndSwitchesFromTheOptionsMenu();
    void songViewScreenIsChosenInTheOptionsMenu();

private:
    // Calls the global child helper on the fixture's window; the leading :: keeps the call from
    // resolving back to this member template.
    template <typename T> T *child(const char *name)
    {
        return ::child<T>(m_fixture->window(), name);
    }

    // Created in init and destroyed in cleanup, so it is only valid while a test runs.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TestMainWindowPerform::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    QList<Song> songs;
    // In the words, \fs20 is an RTF size in half-points, which is 10 pt; the preview test expects
    // exactly that size.
    for (const char *title : {"AMAZING GRACE", "BE STILL", "COME THOU FOUNT"})
        songs.append({.SongTitle = QLatin1String(title),
                      .SongKey = QStringLiteral("G Major"),
                      .Words = QStringLiteral("{\\rtf1\\ansi\\fs20 Words\\par}"),
                      .Notes = QStringLiteral("Notes")});
    QVERIFY(m_fixture->makeDatabase({}, songs));
    QVERIFY(m_fixture->openWindow());
    QCOMPARE(child<SongListView>("lvwSongs")->rowCount(), 3);
}

void TestMainWindowPerform::cleanup()
{
    m_fixture.reset();
}

void TestMainWindowPerform::performButtonRunsTheSetList()
{
    child<QPushButton>("cmdAddAll")->click();
    child<QCheckBox>("chkAutoUsed")->setChecked(true);
    QCOMPARE(child<SongListView>("lvwSongList")->rowCount(), 3);
    QStringList nextLines;
    // Reads the next-song label, fires the used-timer ten times, then presses Next; with auto-used
    // checked this should be enough to mark the song.
    const auto nextAfterTenSeconds = [&](QWidget *w) {
        auto *view = qobject_cast<frmShowSong *>(w);
        QVERIFY(view);
        nextLines << view->findChild<QLabel *>(QStringLiteral("lblNextSong"))->text();
        for (int tick = 0; tick < 10; ++tick)
            view->tmrUsed_Timer();
        view->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
    };
    // One handler per song in the three-row set list, run in turn as each modal song view appears.
    ModalDriver driver({nextAfterTenSeconds, nextAfterTenSeconds, nextAfterTenSeconds});
    // The set list is not stored: it is cleared after a question.
    m_fixture->prompter().answerMessage(QMessageBox::Yes);
    // The Yes answer is queued before the click because the question comes up while the perform
    // call is still running.
    child<QPushButton>("cmdPerform")->click();
    QVERIFY(driver.done());
    QCOMPARE(nextLines.last(), QStringLiteral("Next Song: None"));
    QCOMPARE(child<SongListView>("lvwSongList")->rowCount(), 0);
    auto *library = child<SongListView>("lvwSongs");
    // Rows here are numbered from 1; after ten ticks each, all three library rows end with colour
    // 255.
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(library->rowColour(row), 255);
}

void TestMainWindowPerform::previewShowsTheCurrentSongUnzoomed()
{
    auto *library = child<SongListView>("lvwSongs");
    library->setCurrentRow(2);
    auto *zoom = child<ComboBox>("cboFontZoom");
    // A zoom of 3 pt is chosen, yet the preview is expected to keep the 10 pt size from the words.
    zoom->selectEntry(zoom->findText(QStringLiteral("+ 3 pt")));
    QString title;
    bool jumpShown = true;
    qreal size = 0;
    ModalDriver driver({[&](QWidget *w) {
        auto *view = qobject_cast<frmShowSong *>(w);
        QVERIFY(view);
        title = view->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
        jumpShown = view->findChild<QPushButton *>(QStringLiteral("cmdJump"))->isVisible();
        QTextCursor c(view->rtfWords()->document());
        // charFormat gives the format of the character before the cursor, so position 1 reads the
        // first character of the words.
        c.setPosition(1);
        size = c.charFormat().fontPointSize();
        // The same ten ticks as in a performance, but this row's colour is expected to stay 0
        // because the song is only previewed.
        for (int tick = 0; tick < 10; ++tick)
            view->tmrUsed_Timer();
        view->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
    }});
    // The Preview command is the action named "view"; it must be enabled once a library row is
    // current.
    QAction *preview = m_fixture->window()->findChild<QAction *>(QStringLiteral("view"));
    QVERIFY(preview && preview->isEnabled());
    preview->trigger();
    QVERIFY(driver.done());
    // A song without a style: the title line leaves the style out.
    QCOMPARE(library->subItem(2, 2), QStringLiteral("< None >"));
    // With no style, the title is the song text followed by " (in G Major)", with nothing between.
    QCOMPARE(title, library->text(2) + QStringLiteral(" (in G Major)"));
    QVERIFY(!jumpShown);
    QCOMPARE(size, 10.0);
    QCOMPARE(library->rowColour(2), 0);
}

void TestMainWindowPerform::finishedRunLeavesNoListChosen()
{
    child<QPushButton>("cmdAddAll")->click();
    // The set list is stored under SUNDAY and that list is then chosen in the combo, so this run
    // starts from a saved list.
    const int sunday = AddSongList(QStringLiteral("SUNDAY"));
    QVERIFY(SaveSongListItems(child<SongListView>("lvwSongList"), sunday));
    auto *lists = child<ComboBox>("cboSongList");
    QVERIFY(FillSongListCombo(lists, sunday, {}));
    child<QCheckBox>("chkAutoUsed")->setChecked(true);

    // A quick run-through: nothing shown long enough to be marked.
    const auto next = [](QWidget *w) {
        w->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
    };
    // These handlers press Next without firing the timer, so no song is marked as used.
    ModalDriver driver({next, next, next});
    child<QPushButton>("cmdPerform")->click();
    QVERIFY(driver.done());
    QCOMPARE(child<SongListView>("lvwSongList")->rowCount(), 0);
    // After the run, index 0 is current in the combo, so no saved list stays chosen.
    QCOMPARE(lists->currentIndex(), 0);

    // Save List now asks for a new list: the stored one cannot be emptied by Enter.
    m_fixture->prompter().answerMessage(QMessageBox::No);
    m_fixture->window()->findChild<QAction *>(QStringLiteral("save"))->trigger();
    QVERIFY(m_fixture->prompter().askedMessage(
        QStringLiteral("There is no song list selected! Do you wish to create a new song list "
                       "name to save the songs to?")));
    SongListView stored;
    // Reading SUNDAY back into a separate view shows that its three songs survived the cleared set
    // list.
    QVERIFY(FillSongListItems(&stored, sunday));
    QCOMPARE(stored.rowCount(), 3);
}

void TestMainWindowPerform::startFromTheSelectionNotTheFocus()
{
    child<QPushButton>("cmdAddAll")->click();
    child<QCheckBox>("chkStartFrom")->setChecked(true);
    auto *setList = child<SongListView>("lvwSongList");
    QStringList titles;
    const auto close = [&](QWidget *w) {
        titles << w->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
        w->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    };

    // Row 3 has the focus mark only: the run starts at the top.
    setList->selectionModel()->clearSelection();
    // NoUpdate moves the focus to index(2, 0), which is row 3, without selecting it.
    setList->selectionModel()->setCurrentIndex(setList->model()->index(2, 0),
                                               QItemSelectionModel::NoUpdate);
    {
        ModalDriver first({close});
        child<QPushButton>("cmdPerform")->click();
        QVERIFY(first.done());
    }
    // startsWith is used because the title carries more text after the song name.
    QVERIFY(titles.last().startsWith(setList->text(1)));

    // Selecting row 3 here, unlike the focus-only mark above, makes the run start at that song.
    setList->setCurrentRow(3);
    ModalDriver second({close});
    child<QPushButton>("cmdPerform")->click();
    QVERIFY(second.done());
    QVERIFY(titles.last().startsWith(setList->text(3)));
}

void TestMainWindowPerform::previewJumpOffersTheSetList()
{
    child<QPushButton>("cmdAddAll")->click();
    child<SongListView>("lvwSongs")->setCurrentRow(1);
    int offered = -1;
    // "L" opens the jump dialog from inside the view's step; the view closes once it returns.
    const auto openJump = [](QWidget *view) {
        // The key goes to the Next button; the jump dialog it opens is the second handler, so this
        // call returns only after that dialog is cancelled.
        QTest::keyClick(view->findChild<QPushButton *>(QStringLiteral("cmdNext")), Qt::Key_L);
        view->close();
    };
    const auto countAndCancel = [&](QWidget *jump) {
        // Although the dialog is opened from a preview, it lists all three entries of the set
        // list.
        offered = jump->findChild<SongListView *>(QStringLiteral("lvwSongList"))->rowCount();
        jump->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    };
    ModalDriver driver({openJump, countAndCancel});
    m_fixture->window()->findChild<QAction *>(QStringLiteral("view"))->trigger();
    QVERIFY(driver.done());
    QCOMPARE(offered, 3);
}

void TestMainWindowPerform::capoAndSwitchesFromTheOptionsMenu()
{
    auto *library = child<SongListView>("lvwSongs");
    library->setCurrentRow(2);
    // The tag of the current row is the song id used to read its stored capo.
    const int songId = library->tag(2);
    m_fixture->prompter().answerInput(QStringLiteral("2"));
    child<QAction>("mnOptionsCapo")->trigger();
    QCOMPARE(songStage(songId).Capo, 2);
    // Beyond the frets, or not a number: nothing changes.
    m_fixture->prompter().answerInput(QStringLiteral("12"));
    child<QAction>("mnOptionsCapo")->trigger();
    m_fixture->prompter().answerInput(QStringLiteral("two"));
    child<QAction>("mnOptionsCapo")->trigger();
    QCOMPARE(songStage(songId).Capo, 2);

    QAction *pedal = child<QAction>("mnOptionsPedalToNext");
    // Pedal-to-next starts checked; triggering it clears it and stores "0".
    QVERIFY(pedal->isChecked());
    pedal->trigger();
    QCOMPARE(readSetting(SettingKey::PedalToNext), QStringLiteral("0"));
    child<QAction>("mnOptionsCapoShowsSounding")->trigger();
    QCOMPARE(readSetting(SettingKey::CapoShowsSounding), QStringLiteral("1"));

    // The set list now holds one song, so one handler is enough; its title should end with two
    // spaces and "Capo 2".
    child<QPushButton>("cmdAdd")->click();
    QString title;
    ModalDriver driver({[&](QWidget *w) {
        title = w->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
        w->close();
    }});
    child<QPushButton>("cmdPerform")->click();
    QVERIFY(driver.done());
    QVERIFY2(title.endsWith(QStringLiteral("  Capo 2")), qPrintable(title));
}

void TestMainWindowPerform::songViewScreenIsChosenInTheOptionsMenu()
{
    // A submenu of Options, where the entry is, not a menu of its own at the mouse pointer.
    QAction *entry = child<QAction>("mnOptionsSongViewScreen");
    QVERIFY(child<QMenu>("mnOptions")->actions().contains(entry));
    QMenu *screens = entry->menu();
    QVERIFY(screens);
    // A screen that is gone stays chosen, and no connected one is ticked.
    writeSetting(SettingKey::SongViewScreen, QStringLiteral("HDMI-GONE"));
    // The screen entries are read only after popup, since the choices are built when the menu
    // opens.
    screens->popup(QPoint());
    const QList<QAction *> choices = screens->actions();
    // One fixed entry comes first, then one entry for each connected screen.
    QCOMPARE(choices.size(), 1 + QGuiApplication::screens().size());
    QCOMPARE(choices.at(0)->text(), QStringLiteral("Same as Main Window"));
    for (const QAction *choice : choices)
        QVERIFY(!choice->isChecked());
    choices.at(0)->trigger();
    screens->hide();
    // Choosing "Same as Main Window" stores an empty value.
    QCOMPARE(readSetting(SettingKey::SongViewScreen), QString());
    // Opened again, the list is made afresh with the choice ticked.
    screens->popup(QPoint());
    QVERIFY(screens->actions().at(0)->isChecked());
    screens->hide();
    // The empty value is written again so the stored choice stays empty.
    writeSetting(SettingKey::SongViewScreen, {});
}

// QTEST_MAIN supplies main, which runs each private slot with init before it and cleanup after it.
QTEST_MAIN(TestMainWindowPerform)
#include "tst_mainwindowperform.moc"
