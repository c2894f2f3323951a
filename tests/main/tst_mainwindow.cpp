// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "ListFills.h"
#include "MainLayout.h"
#include "MainWindowFixture.h"
#include "MainWindowHelpers.h"
#include "ModalDriver.h"
#include "ProgramValues.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "Twips.h"
#include "frmExport.h"
#include "frmHelp.h"
#include "frmKeyboardShortcuts.h"
#include "frmPerform.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidgetAction>
#include <memory>

using namespace Qt::StringLiterals;

// The library of every test: two styles and seven songs, stored in this order, which is also
// their order by title.
//   1 AMAZING GRACE (HYMN)   2 ANCIENT WORDS (HYMN)   3 AWESOME GOD (WORSHIP)
//   4 BLESSED BE (WORSHIP)   5 QUIET PLACE (WORSHIP)  6 QUIETLY WE KNEEL (HYMN)
//   7 ZION (no style)
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filterByTabAndStyle_data();
    void filterByTabAndStyle();
    void tabAndStyleKeepEachOther();
    void deleteSong();
    void deleteKeyAsksOnce();
    void deleteFailureKeepsTheRow();
    void addCommandsRefuseDuplicates();
    void addOneSongKeepsRedRows();
    void moveRemoveAndClear();
    void choosingAStoredListLoadsIt();
    void saveListWithoutAChosenList();
    void saveListDeclinedOrUnnamed_data();
    void saveListDeclinedOrUnnamed();
    void saveListOnTheChosenList();
    void saveIntoANewListOfAnExistingName();
    void deleteActsOnTheLibraryOnly();
    void librarySortedByTitleOrColumn();
    void keyboardReachesEveryCommand();
    void startsWithTheLibraryFocused();
    void minimumSizeShowsEveryControl();
    void saveFailureIsReported();
    void songListCommands();
    void songListCommandFailures_data();
    void songListCommandFailures();
    void markColours();
    void resetClearsEveryMark();
    void performShowsTheSetList();
    void exportOpensOnTheSelectedSongs();
    void printCommandsOpenThePrintWindow();
    void printPreviewAndHelpCommands();
    void contextMenuOpensOverRows();
    void toolbarAndMenus();
    void layoutFollowsTheWindowSize();

private:
    // Ends the whole run with qFatal when no child has the name, rather than failing one test.
    // Every caller can therefore use the pointer without a check.
    template <typename T> T *child(const char *name)
    {
        T *found = window()->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    SongListView *songs() { return child<SongListView>("lvwSongs"); }
    SongListView *setList() { return child<SongListView>("lvwSongList"); }
    ComboBox *styles() { return child<ComboBox>("cboSongStyles"); }
    ComboBox *lists() { return child<ComboBox>("cboSongList"); }
    void click(const char *button) { child<QPushButton>(button)->click(); }
    void chooseStyle(const QString &text) { styles()->selectEntry(styles()->findText(text)); }
    void chooseTab(const QString &caption);
    QList<int> storedItems(int songListId);
    QStringList storedLists();
    frmPerform *window() const { return m_fixture->window(); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    // Owned by the fixture. Answers queued on it are taken by the window's questions, and cleanup
    // fails when any answer is left unused.
    ScriptedPrompter *m_prompter = nullptr;
};

void TestMainWindow::init()
{
    // A fresh fixture, database and window are made for each test function and each data row.
    m_fixture = std::make_unique<MainWindowFixture>();
    m_prompter = &m_fixture->prompter();
    QList<Song> library;
    // Style 0 means no style; 1 and 2 are HYMN and WORSHIP as made below. Songs get ids 1 to 7 in
    // this order, and later code uses those ids as tags and stored items.
    const std::pair<const char *, int> songs[] = {
        {"AMAZING GRACE", 1}, {"ANCIENT WORDS", 1},    {"AWESOME GOD", 2}, {"BLESSED BE", 2},
        {"QUIET PLACE", 2},   {"QUIETLY WE KNEEL", 1}, {"ZION", 0}};
    for (const auto &[title, style] : songs)
        library.append({.SongTitle = QLatin1String(title),
                        .SongKey = u"G Major"_s,
                        .Words = u"words"_s,
                        .Notes = u"notes of "_s + QLatin1String(title),
                        .SongStyleID = style});
    QVERIFY(m_fixture->makeDatabase({u"HYMN"_s, u"WORSHIP"_s}, library));
    QVERIFY(m_fixture->openWindow());
}

void TestMainWindow::cleanup()
{
    // The window first: its unloading may still ask.
    m_fixture->deleteWindow();
    // The count is taken before the reset and compared after it: a failing QCOMPARE returns at
    // once, and this order still releases the fixture first.
    const int unused = m_prompter->unusedAnswers();
    m_fixture.reset();
    QCOMPARE(unused, 0);
}

void TestMainWindow::chooseTab(const QString &caption)
{
    auto *tabs = child<QTabBar>("tabAlpha");
    // Selects every tab whose caption matches; the check after the loop fails the test when none
    // does.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == caption)
            tabs->setCurrentIndex(i);
    }
    QCOMPARE(tabs->tabText(tabs->currentIndex()), caption);
}

QList<int> TestMainWindow::storedItems(int songListId)
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    // Ordering by rowid gives the rows in the order they were inserted. A failed query returns an
    // empty list.
    query.prepare(u"SELECT SongID FROM SongListItems WHERE SongListID = ? ORDER BY rowid"_s);
    query.addBindValue(songListId);
    QList<int> ids;
    if (query.exec()) {
        while (query.next())
            ids << query.value(0).toInt();
    }
    return ids;
}

QStringList TestMainWindow::storedLists()
{
    // Ordering by SongListID returns the lists in the order they were created.
    QSqlQuery query(u"SELECT Description FROM SongLists ORDER BY SongListID"_s,
                    QSqlDatabase::database(mainConnectionName()));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

void TestMainWindow::filterByTabAndStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QStringList>("expected");
    const QStringList all = {u"AMAZING GRACE"_s, u"ANCIENT WORDS"_s, u"AWESOME GOD"_s,
                             u"BLESSED BE"_s,    u"QUIET PLACE"_s,   u"QUIETLY WE KNEEL"_s,
                             u"ZION"_s};
    // "-" is the tab for every title and "< ALL >" the entry for every style.
    QTest::newRow("every style, every title") << u"< ALL >"_s << u"-"_s << all;
    QTest::newRow("every style, A")
        << u"< ALL >"_s << u"A"_s
        << QStringList{u"AMAZING GRACE"_s, u"ANCIENT WORDS"_s, u"AWESOME GOD"_s};
    QTest::newRow("worship, every title")
        << u"WORSHIP"_s << u"-"_s
        << QStringList{u"AWESOME GOD"_s, u"BLESSED BE"_s, u"QUIET PLACE"_s};
    QTest::newRow("worship, Q") << u"WORSHIP"_s << u"Q"_s << QStringList{u"QUIET PLACE"_s};
    QTest::newRow("hymn, Q") << u"HYMN"_s << u"Q"_s << QStringList{u"QUIETLY WE KNEEL"_s};
    // No HYMN title starts with Z, so the list is expected to be empty.
    QTest::newRow("hymn, Z") << u"HYMN"_s << u"Z"_s << QStringList{};
}

void TestMainWindow::filterByTabAndStyle()
{
    QFETCH(QString, style);
    QFETCH(QString, tab);
    QFETCH(QStringList, expected);
    chooseStyle(style);
    chooseTab(tab);
    QCOMPARE(titles(songs()), expected);
    // The rows carry their key, style text and notes; a song without a style shows "< None >".
    if (expected.contains(u"ZION"_s)) {
        // indexOf is 0-based and view rows are 1-based, hence the + 1. Columns 1 to 3 are the key,
        // the style and the notes.
        const int row = expected.indexOf(u"ZION"_s) + 1;
        QCOMPARE(songs()->subItem(row, 1), u"G Major"_s);
        QCOMPARE(songs()->subItem(row, 2), u"< None >"_s);
        QCOMPARE(songs()->subItem(row, 3), u"notes of ZION"_s);
    }
}

void TestMainWindow::tabAndStyleKeepEachOther()
{
    // Each filter is applied on top of the other, not in place of it. A then WORSHIP leaves only
    // AWESOME GOD, and going back to "-" keeps HYMN.
    chooseTab(u"A"_s);
    chooseStyle(u"WORSHIP"_s);
    QCOMPARE(titles(songs()), QStringList{u"AWESOME GOD"_s});
    chooseStyle(u"< ALL >"_s);
    // A with every style again: AMAZING GRACE, ANCIENT WORDS and AWESOME GOD.
    QCOMPARE(songs()->rowCount(), 3);
    chooseStyle(u"HYMN"_s);
    chooseTab(u"-"_s);
    QCOMPARE(titles(songs()),
             (QStringList{u"AMAZING GRACE"_s, u"ANCIENT WORDS"_s, u"QUIETLY WE KNEEL"_s}));
    QCOMPARE(styles()->currentText(), u"HYMN"_s);
}

void TestMainWindow::deleteSong()
{
    // Song 4 in the set list, both used and selected.
    selectRows(songs(), {4});
    click("cmdAdd");
    click("cmdMarkUsed");
    selectRows(songs(), {1});
    click("cmdAdd");
    // Only song 4 is marked used; song 1 is only in the set list.
    QCOMPARE(programValues().UsedMarks, u"4"_s);

    selectRows(songs(), {4});
    // The toolbar's "delete" asks the question; answering No leaves the library and the set list
    // as they were.
    m_prompter->answerMessage(QMessageBox::No);
    TRIGGER(window(), "delete");
    QVERIFY(m_prompter->askedMessage(
        u"Delete Song: BLESSED BE - Are you sure you want to permanently delete this song?"_s,
        Prompter::Icon::Question, u"Delete Song"_s, QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(songs()->rowCount(), 7);
    QCOMPARE(setList()->rowCount(), 2);

    m_prompter->answerMessage(QMessageBox::Yes);
    // Yes removes the song from the library, the set list, the used marks and the Selected
    // setting. Selected keeps an empty entry where 4 stood ahead of 1.
    TRIGGER(window(), "mnEditDelete");
    QCOMPARE(songs()->rowCount(), 6);
    QVERIFY(!titles(songs()).contains(u"BLESSED BE"_s));
    QCOMPARE(titles(setList()), QStringList{u"AMAZING GRACE"_s});
    QCOMPARE(programValues().UsedMarks, QString());
    QCOMPARE(readSetting(u"Selected"_s), u",1"_s);
    Song gone;
    // FindSong returns 0 when no song has that id.
    QCOMPARE(FindSong(4, gone), 0);

    // Nothing to delete: nothing is asked.
    chooseTab(u"X"_s);
    TRIGGER(window(), "mnContextDeleteSong");
    // There are still only the two questions answered above.
    QCOMPARE(m_prompter->asked().size(), 2);
}

void TestMainWindow::deleteKeyAsksOnce()
{
    selectRows(songs(), {7});
    songs()->setFocus();
    m_prompter->answerMessage(QMessageBox::Yes);
    // One Yes answers one question, and ZION goes.
    QTest::keyClick(songs(), Qt::Key_Delete);
    QCOMPARE(m_prompter->asked().size(), 1);
    QCOMPARE(songs()->rowCount(), 6);
    QVERIFY(!titles(songs()).contains(u"ZION"_s));
}

void TestMainWindow::deleteFailureKeepsTheRow()
{
    // A database trigger refuses deletes from Songs with the message "kept". The delete then
    // reports an error made of LastErrorNumber() and that text.
    QVERIFY(execute(refusingTrigger(u"DELETE ON Songs"_s, {}, u"kept"_s)));
    selectRows(songs(), {2});
    click("cmdAdd");
    m_prompter->answerMessage(QMessageBox::Yes);
    // The answers are queued in the order the questions come: Yes for the confirmation, Ok for the
    // error box.
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "delete");
    QVERIFY(m_prompter->askedMessage(u"The selected song could not be deleted! Error: "_s +
                                         QString::number(LastErrorNumber()) + u" - kept"_s,
                                     Prompter::Icon::Exclamation, u"Delete Error"_s));
    QCOMPARE(songs()->rowCount(), 7);
    QCOMPARE(setList()->rowCount(), 1);
    // The row keeps 16711680, the colour it got when it was added to the set list.
    QCOMPARE(songs()->rowColour(2), 16711680);
}

void TestMainWindow::addCommandsRefuseDuplicates()
{
    selectRows(songs(), {3});
    click("cmdAdd");
    QCOMPARE(titles(setList()), QStringList{u"AWESOME GOD"_s});
    // The set list shows the library row's title, the key it is sung in and the style, no notes.
    QCOMPARE(setList()->tag(1), 3);
    QCOMPARE(setList()->subItem(1, 1), u"G Major"_s);
    QCOMPARE(setList()->subItem(1, 2), u"WORSHIP"_s);
    QVERIFY(setList()->subItem(1, 3).isEmpty());

    // Three selected, one of them present: the other two follow in library order.
    selectRows(songs(), {5, 3, 1});
    click("cmdAdd");
    QCOMPARE(titles(setList()),
             (QStringList{u"AWESOME GOD"_s, u"AMAZING GRACE"_s, u"QUIET PLACE"_s}));
    // Rows 1, 3 and 5 carry 16711680, the set-list colour. Selected lists the song ids in set-list
    // order.
    QCOMPARE(colours(songs()), (QList<int>{16711680, 0, 16711680, 0, 16711680, 0, 0}));
    QCOMPARE(readSetting(u"Selected"_s), u"3,1,5"_s);

    // A second Add of a present song changes nothing, not even a colour set by hand.
    selectRows(songs(), {3});
    // Marking used turns row 3 to 255; the second Add must not set it back.
    click("cmdMarkUsed");
    click("cmdAdd");
    QCOMPARE(setList()->rowCount(), 3);
    QCOMPARE(songs()->rowColour(3), 255);

    // Add All appends the four songs still missing, in library order.
    click("cmdAddAll");
    QCOMPARE(titles(setList()),
             (QStringList{u"AWESOME GOD"_s, u"AMAZING GRACE"_s, u"QUIET PLACE"_s,
                          u"ANCIENT WORDS"_s, u"BLESSED BE"_s, u"QUIETLY WE KNEEL"_s, u"ZION"_s}));
    // Add All paints every row it added blue; present rows keep their colour.
    QCOMPARE(colours(songs()),
             (QList<int>{16711680, 16711680, 255, 16711680, 16711680, 16711680, 16711680}));
    // Repeating Add All adds nothing.
    click("cmdAddAll");
    QCOMPARE(setList()->rowCount(), 7);
}

void TestMainWindow::addOneSongKeepsRedRows()
{
    selectRows(songs(), {2});
    // The song is marked used first, so the add through the context menu leaves 255 instead of
    // giving 16711680.
    click("cmdMarkUsed");
    TRIGGER(window(), "mnContextAddToSongList");
    QCOMPARE(titles(setList()), QStringList{u"ANCIENT WORDS"_s});
    QCOMPARE(songs()->rowColour(2), 255);

    // Double-click a black row: it turns blue; twice gives one row.
    selectRows(songs(), {6});
    // index(5, 0) is 0-based: it is row 6, QUIETLY WE KNEEL.
    const QModelIndex index = songs()->model()->index(5, 0);
    emit songs()->doubleClicked(index);
    emit songs()->doubleClicked(index);
    QCOMPARE(titles(setList()), (QStringList{u"ANCIENT WORDS"_s, u"QUIETLY WE KNEEL"_s}));
    QCOMPARE(songs()->rowColour(6), 16711680);

    // The current row must also be selected.
    selectRows(songs(), {7});
    // Clearing the selection keeps row 7 current but selects nothing, so the add does nothing.
    songs()->selectionModel()->clearSelection();
    TRIGGER(window(), "mnContextAddToSongList");
    QCOMPARE(setList()->rowCount(), 2);
}

void TestMainWindow::moveRemoveAndClear()
{
    click("cmdAddAll");
    QCOMPARE(setList()->rowCount(), 7);

    // Up on the first row and Down on the last do nothing.
    selectRows(setList(), {1});
    click("cmdMoveUp");
    selectRows(setList(), {7});
    click("cmdMoveDown");
    // Both ends kept their songs.
    QCOMPARE(setList()->text(1), u"AMAZING GRACE"_s);
    QCOMPARE(setList()->text(7), u"ZION"_s);

    // The moved song stays selected and can go on moving.
    selectRows(setList(), {2});
    click("cmdMoveDown");
    click("cmdMoveDown");
    // Two moves take ANCIENT WORDS from row 2 to row 4, and its tag and style move with it.
    QCOMPARE(setList()->text(4), u"ANCIENT WORDS"_s);
    QCOMPARE(setList()->tag(4), 2);
    QCOMPARE(setList()->subItem(4, 2), u"HYMN"_s);
    QCOMPARE(setList()->selectedRows(), QList<int>{4});
    QCOMPARE(setList()->currentRow(), 4);
    click("cmdMoveUp");
    QCOMPARE(setList()->text(3), u"ANCIENT WORDS"_s);
    QCOMPARE(setList()->selectedRows(), QList<int>{3});

    // Rows 2 and 4 go; the others keep their order.
    selectRows(setList(), {2, 4});
    // The rows are now AMAZING GRACE, AWESOME GOD, ANCIENT WORDS and BLESSED BE, followed by the
    // last three. Rows 2 and 4 are AWESOME GOD and BLESSED BE.
    click("cmdRemove");
    QCOMPARE(titles(setList()), (QStringList{u"AMAZING GRACE"_s, u"ANCIENT WORDS"_s,
                                             u"QUIET PLACE"_s, u"QUIETLY WE KNEEL"_s, u"ZION"_s}));
    // Marks stay.
    QCOMPARE(songs()->rowColour(3), 16711680);

    // Clear empties the rows (unsaved: after a question) and chooses "< None >"; the stored lists
    // stay.
    QVERIFY(AddSongList(u"KEEP"_s));
    // Choosing KEEP while rows are unsaved asks first. Yes replaces the rows with KEEP's stored
    // songs, of which there are none.
    m_prompter->answerMessage(QMessageBox::Yes);
    QVERIFY(FillSongListCombo(lists(), -1, u"KEEP"_s));
    QCOMPARE(setList()->rowCount(), 0);
    click("cmdAddAll");
    // The rows from the new Add All are unsaved, so Remove All asks too.
    m_prompter->answerMessage(QMessageBox::Yes);
    click("cmdRemoveAll");
    QCOMPARE(setList()->rowCount(), 0);
    QCOMPARE(lists()->currentIndex(), 0);
    QCOMPARE(storedLists(), QStringList{u"KEEP"_s});

    // Nothing to act on: nothing happens.
    click("cmdRemoveAll");
    click("cmdMoveUp");
    click("cmdRemove");
    QCOMPARE(setList()->rowCount(), 0);
}

void TestMainWindow::choosingAStoredListLoadsIt()
{
    QVERIFY(AddSongList(u"EVENING"_s));
    // A standalone view only carries song ids 5 and 2 to SaveSongListItems for list 1, EVENING.
    SongListView stored;
    stored.addRow(5, {}, {}, {}, {});
    stored.addRow(2, {}, {}, {}, {});
    QVERIFY(SaveSongListItems(&stored, 1));
    QVERIFY(FillSongListCombo(lists(), 0, {}));

    // Unsaved rows are replaced after a question; key and notes come along.
    click("cmdAddAll");
    // The one Yes answers the question about replacing the unsaved rows from Add All.
    m_prompter->answerMessage(QMessageBox::Yes);
    lists()->selectEntry(lists()->findText(u"EVENING"_s));
    // The stored order is kept, 5 then 2, not library order.
    QCOMPARE(titles(setList()), (QStringList{u"QUIET PLACE"_s, u"ANCIENT WORDS"_s}));
    QCOMPARE(setList()->subItem(1, 1), u"G Major"_s);
    QCOMPARE(setList()->subItem(1, 3), u"notes of QUIET PLACE"_s);
    // Loading leaves the marks alone.
    QCOMPARE(songs()->rowColour(1), 16711680);

    // "< None >" loads nothing.
    lists()->selectEntry(0);
    QCOMPARE(setList()->rowCount(), 2);
    // Still only the one question from choosing EVENING.
    QCOMPARE(m_prompter->asked().size(), 1);
}

void TestMainWindow::saveListWithoutAChosenList()
{
    // Songs selected as 4, 1 are added in library order, so the list stores 1 then 4.
    selectRows(songs(), {4, 1});
    click("cmdAdd");
    m_prompter->answerMessage(QMessageBox::Yes);
    // The spaces around the name and the apostrophe are dropped and the rest is upper-cased,
    // giving SUNDAYS SONGS.
    m_prompter->answerInput(u" Sunday's Songs "_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "save");

    QVERIFY(m_prompter->askedMessage(u"There is no song list selected! Do you wish to create a "
                                     "new song list name to save the songs to?"_s,
                                     Prompter::Icon::Question, u"Save Song List"_s,
                                     QMessageBox::Yes | QMessageBox::No));
    // asked()[1] is the second question: the name prompt between the two messages.
    const ScriptedPrompter::Question &prompt = m_prompter->asked()[1];
    QCOMPARE(prompt.kind, ScriptedPrompter::Kind::Input);
    QCOMPARE(prompt.text, u"Song List Description"_s);
    QCOMPARE(prompt.title, u"Add Song List"_s);
    QVERIFY(prompt.defaultText.isEmpty());
    QVERIFY(m_prompter->askedMessage(u"Song List saved successfully!"_s,
                                     Prompter::Icon::Information, u"Song List Saved"_s));

    QCOMPARE(storedLists(), QStringList{u"SUNDAYS SONGS"_s});
    QCOMPARE(lists()->currentText(), u"SUNDAYS SONGS"_s);
    // entryData of the chosen entry is the list's id.
    QCOMPARE(storedItems(lists()->entryData(lists()->currentIndex())), (QList<int>{1, 4}));
    // The rows are kept as they were, not reloaded (which would show the notes).
    QCOMPARE(titles(setList()), (QStringList{u"AMAZING GRACE"_s, u"BLESSED BE"_s}));
    QVERIFY(setList()->subItem(1, 3).isEmpty());
}

void TestMainWindow::saveListDeclinedOrUnnamed_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("name");
    QTest::newRow("declined") << false << QString();
    QTest::newRow("prompt cancelled") << true << QString();
    // A name of only blanks and apostrophes is empty once they are stripped, so nothing is stored.
    QTest::newRow("only blanks and apostrophes") << true << u" ' '' "_s;
}

void TestMainWindow::saveListDeclinedOrUnnamed()
{
    QFETCH(bool, yes);
    QFETCH(QString, name);
    click("cmdAddAll");
    m_prompter->answerMessage(yes ? QMessageBox::Yes : QMessageBox::No);
    if (yes)
        m_prompter->answerInput(name);
    TRIGGER(window(), "save");
    // Only the Yes/No question and, after Yes, the name prompt are asked; no success or error box
    // follows.
    QCOMPARE(m_prompter->asked().size(), yes ? 2 : 1);
    QVERIFY(storedLists().isEmpty());
    QCOMPARE(lists()->currentIndex(), 0);
}

void TestMainWindow::saveListOnTheChosenList()
{
    QVERIFY(AddSongList(u"MORNING"_s));
    QVERIFY(FillSongListCombo(lists(), -1, u"MORNING"_s));
    selectRows(songs(), {6, 2});
    click("cmdAdd");
    // Library order gives ANCIENT WORDS, then QUIETLY WE KNEEL; moving row 2 up makes the stored
    // order 6, 2.
    selectRows(setList(), {2});
    click("cmdMoveUp");

    m_prompter->answerMessage(QMessageBox::No);
    TRIGGER(window(), "save");
    QVERIFY(m_prompter->askedMessage(u"Save songs to Song List: MORNING - Are you sure?"_s,
                                     Prompter::Icon::Question, u"Save Song List"_s,
                                     QMessageBox::Yes | QMessageBox::No));
    QVERIFY(storedItems(1).isEmpty());

    m_prompter->answerMessage(QMessageBox::Yes);
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "save");
    QCOMPARE(storedItems(1), (QList<int>{6, 2}));
    QCOMPARE(m_prompter->asked().size(), 3);
    QCOMPARE(m_prompter->asked().last().text, u"Song List saved successfully!"_s);

    // The first question, the one answered No, has No as its default.
    QCOMPARE(m_prompter->asked()[0].defaultButton, QMessageBox::No);

    // Saving an empty set list over stored songs asks its own question, No by default.
    selectRows(setList(), {1, 2});
    click("cmdRemove");
    m_prompter->answerMessage(QMessageBox::No);
    TRIGGER(window(), "save");
    QVERIFY(m_prompter->askedMessage(u"The set list is empty. Saving it removes every song from "
                                     "the Song List: MORNING - Are you sure?"_s,
                                     Prompter::Icon::Question, u"Save Song List"_s));
    QCOMPARE(m_prompter->asked().last().defaultButton, QMessageBox::No);
    QCOMPARE(storedItems(1), (QList<int>{6, 2}));
    m_prompter->answerMessage(QMessageBox::Yes);
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "save");
    QVERIFY(storedItems(1).isEmpty());
}

void TestMainWindow::saveIntoANewListOfAnExistingName()
{
    const int sunday = AddSongList(u"SUNDAY"_s);
    SongListView stored;
    stored.addRow(1, {}, {}, {}, {});
    stored.addRow(2, {}, {}, {}, {});
    QVERIFY(SaveSongListItems(&stored, sunday));

    selectRows(songs(), {3});
    click("cmdAdd");
    m_prompter->answerMessage(QMessageBox::Yes);
    // "sunday" upper-cases to the existing SUNDAY, yet the save still creates a second list rather
    // than writing into the first.
    m_prompter->answerInput(u"sunday"_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "save");
    // Both lists keep their own songs; the new one is chosen.
    const int added = lists()->entryData(lists()->currentIndex());
    QVERIFY(added != sunday);
    QCOMPARE(storedItems(sunday), (QList<int>{1, 2}));
    QCOMPARE(storedItems(added), QList<int>{3});
}

void TestMainWindow::deleteActsOnTheLibraryOnly()
{
    // The set list has the focus: Delete does not touch the library.
    selectRows(songs(), {7});
    // Nothing is selected in the set list, while ZION stays selected in the library.
    selectRows(setList(), {});
    setList()->setFocus();
    QTest::keyClick(setList(), Qt::Key_Delete);
    QVERIFY(m_prompter->asked().isEmpty());
    QCOMPARE(songs()->rowCount(), 7);

    // In the library it asks, and Enter (the default) keeps the song.
    songs()->setFocus();
    m_prompter->answerMessage(QMessageBox::No);
    QTest::keyClick(songs(), Qt::Key_Delete);
    QCOMPARE(m_prompter->asked().size(), 1);
    QCOMPARE(m_prompter->asked()[0].defaultButton, QMessageBox::No);
    QCOMPARE(songs()->rowCount(), 7);
}

void TestMainWindow::saveFailureIsReported()
{
    QVERIFY(AddSongList(u"MORNING"_s));
    QVERIFY(FillSongListCombo(lists(), -1, u"MORNING"_s));
    // Inserts into SongListItems are refused with the message "full", so the save fails.
    QVERIFY(execute(refusingTrigger(u"INSERT ON SongListItems"_s, {}, u"full"_s)));
    click("cmdAddAll");
    m_prompter->answerMessage(QMessageBox::Yes);
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "save");
    QVERIFY(m_prompter->askedMessage(u"Could not save the songs to the Song List! Error: "_s +
                                         QString::number(LastErrorNumber()) + u" - full"_s,
                                     Prompter::Icon::Exclamation, u"Save Error"_s));
    // The failed save leaves all seven rows in the set list.
    QCOMPARE(setList()->rowCount(), 7);
}

void TestMainWindow::songListCommands()
{
    click("cmdAddAll");
    // Renaming and deleting need a chosen list.
    TRIGGER(window(), "editsonglist");
    TRIGGER(window(), "deletesonglist");
    // With no chosen list neither command asks anything.
    QVERIFY(m_prompter->asked().isEmpty());

    // The leading space is dropped and the name upper-cased. The set list rows stay as they are,
    // unsaved.
    m_prompter->answerInput(u" Easter 2024"_s);
    TRIGGER(window(), "addsonglist");
    QCOMPARE(m_prompter->asked()[0].text, u"Song List Name"_s);
    QCOMPARE(m_prompter->asked()[0].title, u"Create Song List"_s);
    QCOMPARE(storedLists(), QStringList{u"EASTER 2024"_s});
    QCOMPARE(lists()->currentText(), u"EASTER 2024"_s);
    QCOMPARE(setList()->rowCount(), 7);

    // A second list of the same name is a list of its own, and the new one is chosen.
    m_prompter->answerInput(u"easter 2024"_s);
    TRIGGER(window(), "addsonglist");
    QCOMPARE(storedLists().size(), 2);
    // The second list gets id 2 even though its name is the same as the first.
    QCOMPARE(lists()->entryData(lists()->currentIndex()), 2);

    // Renaming offers the old name and keeps the set list's rows, saved or not.
    SongListView stored;
    stored.addRow(7, {}, {}, {}, {});
    // List 2 holds song 7 in the database while the set list shows seven other unsaved rows;
    // renaming must not load the stored song.
    QVERIFY(SaveSongListItems(&stored, 2));
    m_prompter->answerInput(u"Good Friday's"_s);
    TRIGGER(window(), "editsonglist");
    const ScriptedPrompter::Question &rename = m_prompter->asked().last();
    QCOMPARE(rename.text, u"Song List Description"_s);
    QCOMPARE(rename.title, u"Edit Song List"_s);
    QCOMPARE(rename.defaultText, u"EASTER 2024"_s);
    QCOMPARE(storedLists(), (QStringList{u"EASTER 2024"_s, u"GOOD FRIDAYS"_s}));
    QCOMPARE(lists()->currentText(), u"GOOD FRIDAYS"_s);
    QCOMPARE(setList()->rowCount(), 7);

    // An empty new name changes nothing.
    m_prompter->answerInput({});
    TRIGGER(window(), "editsonglist");
    QCOMPARE(storedLists(), (QStringList{u"EASTER 2024"_s, u"GOOD FRIDAYS"_s}));

    // Deleting asks with No as the default, keeps the rows and chooses "< None >".
    m_prompter->answerMessage(QMessageBox::No);
    TRIGGER(window(), "deletesonglist");
    QVERIFY(m_prompter->askedMessage(u"Delete Song List: GOOD FRIDAYS - Are you sure?"_s,
                                     Prompter::Icon::Question, u"Delete Song List"_s,
                                     QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(m_prompter->asked().last().defaultButton, QMessageBox::No);
    QCOMPARE(storedLists().size(), 2);
    m_prompter->answerMessage(QMessageBox::Yes);
    TRIGGER(window(), "deletesonglist");
    QCOMPARE(storedLists(), QStringList{u"EASTER 2024"_s});
    // Deleting the list removes its stored items too.
    QVERIFY(storedItems(2).isEmpty());
    QCOMPARE(lists()->currentIndex(), 0);
    QCOMPARE(setList()->rowCount(), 7);
}

void TestMainWindow::songListCommandFailures_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // Held as an int and cast back to Prompter::Icon where it is compared.
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::newRow("add") << u"INSERT"_s << u"addsonglist"_s << u"Could not add Song List! Error: "_s
                         << int(Prompter::Icon::Exclamation) << u"Error Adding Song List"_s;
    // Rename and delete failures show no icon and a different title from the add failure.
    QTest::newRow("rename") << u"UPDATE"_s << u"editsonglist"_s
                            << u"Could not edit Song List! Error: "_s << int(Prompter::Icon::None)
                            << u"Melvane"_s;
    QTest::newRow("delete") << u"DELETE"_s << u"deletesonglist"_s
                            << u"Could not delete Song List! Error: "_s << int(Prompter::Icon::None)
                            << u"Melvane"_s;
    // Saving with no chosen list goes through adding a list, so it fails with the same message as
    // add.
    QTest::newRow("save into a new list")
        << u"INSERT"_s << u"save"_s << u"Could not add Song List! Error: "_s
        << int(Prompter::Icon::Exclamation) << u"Error Adding Song List"_s;
}

void TestMainWindow::songListCommandFailures()
{
    QFETCH(QString, refused);
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QVERIFY(AddSongList(u"OLD"_s));
    // For save the combo stays on "< None >", so the save asks to create a list.
    if (command != u"save")
        QVERIFY(FillSongListCombo(lists(), -1, u"OLD"_s));
    // Each row names the refused statement on SongLists: INSERT, UPDATE or DELETE.
    QVERIFY(execute(refusingTrigger(refused + u" ON SongLists"_s, {}, u"no"_s)));
    const int chosen = lists()->currentIndex();

    // Delete and save ask Yes/No first, every command but delete asks for a name, and each one
    // ends with the error box.
    if (command == u"deletesonglist" || command == u"save")
        m_prompter->answerMessage(QMessageBox::Yes);
    if (command != u"deletesonglist")
        m_prompter->answerInput(u"new"_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    QAction *action = window()->findChild<QAction *>(command);
    // The action is checked for being enabled because trigger() does nothing on a disabled
    // QAction.
    QVERIFY(action && action->isEnabled());
    action->trigger();

    QVERIFY(m_prompter->askedMessage(message + QString::number(LastErrorNumber()) + u" - no"_s,
                                     Prompter::Icon(icon), title, QMessageBox::Ok));
    // The failed command leaves the stored names and the combo's choice as they were.
    QCOMPARE(storedLists(), QStringList{u"OLD"_s});
    QCOMPARE(lists()->currentIndex(), chosen);
}

void TestMainWindow::markColours()
{
    // Used on a blue row turns it red, and a refill keeps it red.
    selectRows(songs(), {1, 2});
    click("cmdAdd");
    selectRows(songs(), {2, 3});
    click("cmdMarkUsed");
    // Row 1 is only in the set list (16711680). Rows 2 and 3 are used (255), row 2 even though it
    // is also in the set list.
    QCOMPARE(colours(songs()), (QList<int>{16711680, 255, 255, 0, 0, 0, 0}));
    QCOMPARE(readSetting(u"Used"_s), u"2,3"_s);
    chooseTab(u"A"_s);
    QCOMPARE(colours(songs()), (QList<int>{16711680, 255, 255}));

    // Unused on a red row that is in the set list: black, and black after a refill.
    selectRows(songs(), {2});
    TRIGGER(window(), "mnContextMarkUnused");
    // Row 2 drops to 0, not back to 16711680, though it stays in the set list. Used and Selected
    // each keep an empty entry where 2 stood.
    QCOMPARE(colours(songs()), (QList<int>{16711680, 0, 255}));
    QCOMPARE(readSetting(u"Used"_s), u",3"_s);
    QCOMPARE(readSetting(u"Selected"_s), u"1,"_s);
    chooseTab(u"-"_s);
    // After the refill row 2 is still 0, while the set list still holds ANCIENT WORDS.
    QCOMPARE(colours(songs()), (QList<int>{16711680, 0, 255, 0, 0, 0, 0}));
    QCOMPARE(titles(setList()), (QStringList{u"AMAZING GRACE"_s, u"ANCIENT WORDS"_s}));

    selectRows(songs(), {7});
    TRIGGER(window(), "mnContextMarkUsed");
    QCOMPARE(songs()->rowColour(7), 255);

    // Nothing selected: nothing changes.
    songs()->selectionModel()->clearSelection();
    // Clear Used acts only on selected rows.
    click("cmdClearUsed");
    QCOMPARE(colours(songs()), (QList<int>{16711680, 0, 255, 0, 0, 0, 255}));
}

void TestMainWindow::resetClearsEveryMark()
{
    click("cmdAddAll");
    selectRows(songs(), {1, 5});
    click("cmdMarkUsed");
    // Reset asks nothing and empties both the Used and the Selected settings.
    click("cmdUsedReset");
    QVERIFY(m_prompter->asked().isEmpty());
    QCOMPARE(colours(songs()), QList<int>(7, 0));
    QCOMPARE(readSetting(u"Used"_s), QString());
    QCOMPARE(readSetting(u"Selected"_s), QString());

    // A restart shows every row black (the unsaved set list kept then is not brought back).
    m_prompter->answerMessage(QMessageBox::Yes);
    window()->close();
    m_prompter->answerMessage(QMessageBox::No);
    QVERIFY(m_fixture->newWindow()->load(frmPerform::AboutBox::Skip));
    QCOMPARE(colours(songs()), QList<int>(7, 0));
    QCOMPARE(setList()->rowCount(), 0);
}

void TestMainWindow::performShowsTheSetList()
{
    selectRows(songs(), {7, 2});
    click("cmdAdd");
    // Every song view that comes up is moved on at once.
    QStringList shown;
    // Records the title up to " (" and clicks Next, so each song view moves on at once.
    const auto next = [&shown](QWidget *view) {
        shown << view->findChild<QLabel *>(u"lblTitle"_s)->text().section(u" ("_s, 0, 0);
        view->findChild<QPushButton *>(u"cmdNext"_s)->click();
    };
    // Two steps, one for each set-list song.
    ModalDriver driver({next, next});
    // Answers the question asked before the unsaved set list is cleared at the end of the run.
    m_prompter->answerMessage(QMessageBox::Yes);
    click("cmdPerform");
    QVERIFY(driver.done());
    // The songs play in set-list order, which for songs 7 and 2 is library order.
    QCOMPARE(shown, (QStringList{u"ANCIENT WORDS"_s, u"ZION"_s}));
    // With automatic marking on, a run that reached the end clears the set list (unsaved: after
    // a question).
    QCOMPARE(setList()->rowCount(), 0);
}

void TestMainWindow::exportOpensOnTheSelectedSongs()
{
    selectRows(songs(), {2});
    QTemporaryDir exportDir;
    QString caption;
    ModalDriver driver({[&](QWidget *w) {
        auto *dialog = qobject_cast<frmExport *>(w);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        // Plain text into a folder of the test's own.
        dialog->optExport(1)->click();
        dialog->findChild<QLineEdit *>(u"txtExportPath"_s)->setText(exportDir.path());
        m_prompter->answerMessage(QMessageBox::Ok);
        // The Ok is queued before the export runs, so the message the export raises finds its
        // answer.
        dialog->cmdOK_Click();
    }});
    TRIGGER(window(), "mnFileExport");
    QVERIFY(driver.done());
    QCOMPARE(caption, u"Export Songs"_s);
    const QStringList written = QDir(exportDir.path()).entryList(QDir::Files);
    // One text file, named after the selected song's title.
    QCOMPARE(written, QStringList{songs()->text(2) + u".txt"_s});
}

void TestMainWindow::printCommandsOpenThePrintWindow()
{
    // The toolbar, the File menu and the context menu open the same window.
    QStringList captions;
    const ModalDriver::Step cancel = [&](QWidget *w) {
        captions << w->windowTitle();
        // Escape cancels each print window so that the next trigger can open its own.
        QTest::keyClick(w, Qt::Key_Escape);
    };
    ModalDriver driver({cancel, cancel, cancel});
    TRIGGER(window(), "print");
    TRIGGER(window(), "mnFilePrint");
    TRIGGER(window(), "mnContextPrint");
    QVERIFY(driver.done());
    QCOMPARE(captions, (QStringList{u"Print"_s, u"Print"_s, u"Print"_s}));
    QCOMPARE(child<QAction>("mnFilePrint")->shortcut(), QKeySequence(QKeySequence::Print));

    // QSKIP ends the test here; the three print windows above have already been checked.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("This machine has printers: printer setup would show the system's dialog");
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "mnFilePrintSetup");
    QVERIFY(m_prompter->askedMessage(
        u"No printer is installed. Printouts are saved as PDF files in your documents folder "
        "instead."_s,
        Prompter::Icon::Information, u"Printer Setup"_s));
}

void TestMainWindow::printPreviewAndHelpCommands()
{
    QStringList shown;
    const ModalDriver::Step close = [&](QWidget *w) {
        // The class name tells the preview dialog apart from the shortcuts window.
        shown << QString::fromLatin1(w->metaObject()->className());
        w->close();
    };
    ModalDriver driver({close, close});
    selectRows(songs(), {1});
    TRIGGER(window(), "mnFilePrintPreview");
    TRIGGER(window(), "mnHelpShortcuts");
    QVERIFY(driver.done());
    QCOMPARE(shown, (QStringList{u"QPrintPreviewDialog"_s, u"frmKeyboardShortcuts"_s}));

    // Help opens without blocking, so it is looked up as a child and closed by hand.
    TRIGGER(window(), "mnHelpContents");
    auto *help = window()->findChild<frmHelp *>();
    QVERIFY(help && help->isVisible());
    help->close();
}

void TestMainWindow::contextMenuOpensOverRows()
{
    auto *menu = child<QMenu>("mnContext");
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << (a->isSeparator() ? u"-"_s : a->text());
    QCOMPARE(captions,
             (QStringList{u"Add to Song List >"_s, u"-"_s, u"Create New Song..."_s,
                          u"Edit Song..."_s, u"Delete Song..."_s, u"-"_s, u"Mark as Used"_s,
                          u"Mark as Unused"_s, u"-"_s, u"Print..."_s}));

    QWidget *viewport = songs()->viewport();
    // The right button is released near the top of the viewport, where the first row is. QTRY
    // waits for the menu to show.
    QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(20, 10));
    QTRY_VERIFY(menu->isVisible());
    menu->close();

    chooseTab(u"X"_s);
    // Tab X has no songs, so the same point lies on no row and the menu stays closed.
    QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(20, 10));
    QVERIFY(!menu->isVisible());
}

void TestMainWindow::toolbarAndMenus()
{
    auto *toolbar = child<QToolBar>("tbButtons");
    QStringList keys, captions, tips;
    for (QAction *a : toolbar->actions()) {
        if (qobject_cast<QWidgetAction *>(a))
            continue; // the search field and its spacer
        keys << a->data().toString();
        captions << a->text();
        tips << a->toolTip();
    }
    QCOMPARE(keys, (QStringList{u"add"_s, u"edit"_s, u"delete"_s, u"view"_s, u"addsonglist"_s,
                                u"editsonglist"_s, u"deletesonglist"_s, u"save"_s, u"editor"_s,
                                u"print"_s}));
    QCOMPARE(captions,
             (QStringList{u"Add Song"_s, u"Edit Song"_s, u"Del Song"_s, u"Preview"_s, u"Add List"_s,
                          u"Edit List"_s, u"Del List"_s, u"Save List"_s, QString(), u"Print"_s}));
    QCOMPARE(tips, (QStringList{u"Add New Song to Database"_s, u"Edit Song in Database"_s,
                                u"Delete Song from Database (Del)"_s,
                                u"Preview Song from Database (F4)"_s, u"Create New Song List"_s,
                                u"Edit Song List (F2)"_s, u"Delete Song List"_s,
                                u"Save Current Song List (Ctrl+S)"_s, u"Song Editor"_s,
                                u"Print Song List (Ctrl+P)"_s}));
    // Every button that is not a widget action must have an icon; the key in data() names any that
    // fails.
    for (QAction *a : toolbar->actions())
        QVERIFY2(qobject_cast<QWidgetAction *>(a) || !a->icon().isNull(),
                 qPrintable(a->data().toString()));

    QStringList menus;
    for (QAction *a : window()->menuBar()->actions()) {
        menus << a->text() + u":"_s;
        for (QAction *entry : a->menu()->actions())
            menus << (entry->isSeparator() ? u"-"_s : entry->text());
    }
    QCOMPARE(menus, (QStringList{u"&File:"_s,
                                 u"&Open Database..."_s,
                                 u"Open Server &Library..."_s,
                                 u"&New Database..."_s,
                                 u"-"_s,
                                 u"&Import Songs..."_s,
                                 u"Import Song &Files..."_s,
                                 u"Import a Fol&der..."_s,
                                 u"&Export Songs..."_s,
                                 u"Export Se&t List..."_s,
                                 u"Save a &Repaired Copy..."_s,
                                 u"-"_s,
                                 u"Printer &Setup..."_s,
                                 u"&Print..."_s,
                                 u"Print Pre&view..."_s,
                                 u"-"_s,
                                 u"E&xit"_s,
                                 u"&Edit:"_s,
                                 u"&Create New Song..."_s,
                                 u"&Edit Song..."_s,
                                 u"&Delete Song..."_s,
                                 u"Pre&view Song"_s,
                                 u"Song Edi&tor"_s,
                                 u"-"_s,
                                 u"Song &Styles..."_s,
                                 u"Song &List:"_s,
                                 u"&Add Song List..."_s,
                                 u"&Edit Song List..."_s,
                                 u"&Delete Song List..."_s,
                                 u"&Save Song List"_s,
                                 u"-"_s,
                                 u"&Perform"_s,
                                 u"&Options:"_s,
                                 u"Colour &Settings..."_s,
                                 u"&Pedal goes to the next song"_s,
                                 u"&Capo for Song..."_s,
                                 u"Show Sounding Chords &with Capo"_s,
                                 u"Song View Screen"_s,
                                 u"&Band View on the Network"_s,
                                 u"Band View &Address..."_s,
                                 u"-"_s,
                                 u"&Usage Report..."_s,
                                 u"&Help:"_s,
                                 u"&Contents"_s,
                                 u"&Keyboard Shortcuts"_s,
                                 u"-"_s,
                                 u"&About..."_s}));
    QCOMPARE(child<QAction>("mnEditDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
    // These actions are looked up by name and must be separators.
    for (const char *name : {"mnbar3", "mnbar1", "mnbar4", "mnbar6", "mnContextBar10",
                             "mnbarcontext2", "mnContextBar20", "mnHelpBar1"})
        QVERIFY2(child<QAction>(name)->isSeparator(), name);
}

void TestMainWindow::librarySortedByTitleOrColumn()
{
    // Saved lower-case and accented, the titles show that the order ignores case and puts é with
    // e. So amen falls between AMAZING GRACE and ANCIENT WORDS, and église after BLESSED BE.
    QVERIFY(SaveSong(u"\u00e9glise"_s, u"C Major"_s, {}, {}, 2, 0));
    QVERIFY(SaveSong(u"amen"_s, u"C Major"_s, {}, {}, 1, 0));
    chooseStyle(u"< ALL >"_s);
    QCOMPARE(titles(songs()), (QStringList{u"AMAZING GRACE"_s, u"amen"_s, u"ANCIENT WORDS"_s,
                                           u"AWESOME GOD"_s, u"BLESSED BE"_s, u"\u00e9glise"_s,
                                           u"QUIET PLACE"_s, u"QUIETLY WE KNEEL"_s, u"ZION"_s}));

    // A click on the Style heading sorts by style; equal styles keep the title order.
    selectRows(songs(), {4});
    QHeaderView *header = songs()->header();
    // Clicks inside section 2, the style column. Selected row 4, AWESOME GOD, becomes row 6 after
    // the sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    // Songs with no style come first, then HYMN, then WORSHIP, each group in title order.
    QCOMPARE(titles(songs()),
             (QStringList{u"ZION"_s, u"AMAZING GRACE"_s, u"amen"_s, u"ANCIENT WORDS"_s,
                          u"QUIETLY WE KNEEL"_s, u"AWESOME GOD"_s, u"BLESSED BE"_s,
                          u"\u00e9glise"_s, u"QUIET PLACE"_s}));
    // The selection follows its song.
    QCOMPARE(songs()->selectedRows(), QList<int>{6});
    // A refill keeps the chosen order.
    chooseTab(u"Q"_s);
    // Style order still holds: QUIETLY WE KNEEL is HYMN and QUIET PLACE is WORSHIP.
    QCOMPARE(titles(songs()), (QStringList{u"QUIETLY WE KNEEL"_s, u"QUIET PLACE"_s}));

    // The set list keeps the order songs were added in.
    chooseTab(u"-"_s);
    // Still sorted by style, row 9 is QUIET PLACE and row 1 is ZION.
    selectRows(songs(), {9});
    click("cmdAdd");
    selectRows(songs(), {1});
    click("cmdAdd");
    QCOMPARE(titles(setList()), (QStringList{u"QUIET PLACE"_s, u"ZION"_s}));
}

void TestMainWindow::keyboardReachesEveryCommand()
{
    // Every toolbar command that works has a menu entry too, in the menu bar.
    const std::pair<const char *, const char *> entries[] = {
        {"add", "mnEditAdd"},           {"edit", "mnEditEdit"},
        {"editor", "mnEditSongEditor"}, {"delete", "mnEditDelete"},
        {"view", "mnEditPreview"},      {"addsonglist", "mnListAdd"},
        {"editsonglist", "mnListEdit"}, {"deletesonglist", "mnListDelete"},
        {"save", "mnListSave"},         {"print", "mnFilePrint"}};
    // Counts the enabled toolbar commands, leaving out widget actions; each true bool adds 1.
    int working = 0;
    for (QAction *button : child<QToolBar>("tbButtons")->actions())
        working += button->isEnabled() && !qobject_cast<QWidgetAction *>(button);
    // Every working button must appear in the table, which pairs it with its menu entry.
    QCOMPARE(working, int(std::size(entries)));
    for (const auto &[button, entry] : entries) {
        QVERIFY2(child<QAction>(button)->isEnabled(), button);
        QVERIFY2(child<QAction>(entry)->isEnabled(), entry);
    }

    // Ctrl+S saves the set list; F5 performs it.
    selectRows(songs(), {1});
    click("cmdAdd");
    // Ctrl+S reaches the save command. With no list chosen it asks to create one, and No ends it
    // there.
    m_prompter->answerMessage(QMessageBox::No);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_prompter->askedMessage(u"There is no song list selected! Do you wish to create a "
                                     "new song list name to save the songs to?"_s));
    QCOMPARE(child<QAction>("mnListPerform")->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(child<QPushButton>("cmdPerform")->toolTip(), u"Perform this Song List (F5)"_s);
}

void TestMainWindow::startsWithTheLibraryFocused()
{
    // QTRY because focus settles only once the event loop runs.
    QTRY_COMPARE(QApplication::focusWidget(), songs());
    // Tab follows the screen from the library to the set list and the right-hand column.
    QStringList order;
    QWidget *w = child<QWidget>("cboSongStyles");
    // Walks 18 focus stops, skipping controls that take no focus, are hidden, have no name, or are
    // Qt's own qt_ parts.
    for (int i = 0; i < 18; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->objectName().isEmpty() ||
               w->objectName().startsWith(u"qt_"_s))
            w = w->nextInFocusChain();
    }
    QCOMPARE(order,
             (QStringList{u"cboSongStyles"_s, u"tabAlpha"_s, u"lvwSongs"_s, u"cmdAdd"_s,
                          u"cmdAddAll"_s, u"cmdMarkUsed"_s, u"cmdClearUsed"_s, u"cmdUsedReset"_s,
                          u"cboSongList"_s, u"lvwSongList"_s, u"cmdMoveUp"_s, u"cmdMoveDown"_s,
                          u"cmdRemove"_s, u"cmdRemoveAll"_s, u"cmdPerform"_s, u"chkAutoUsed"_s,
                          u"chkStartFrom"_s, u"cboFontZoom"_s}));
}

void TestMainWindow::minimumSizeShowsEveryControl()
{
    // Asking for less than the minimum leaves the central widget at its minimum size.
    window()->resize(300, 200);
    QWidget *inner = window()->centralWidget();
    QTRY_COMPARE(inner->size(), inner->minimumSize());
    const QRect area = inner->rect();
    for (QWidget *control : inner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible())
            QVERIFY2(area.contains(control->geometry()),
                     qPrintable(control->objectName() + u" "_s +
                                QDebug::toString(control->geometry()) + u" outside "_s +
                                QDebug::toString(area)));
    }
    // Every letter tab shows, above the lists' lower edge.
    auto *tabs = child<QTabBar>("tabAlpha");
    const QRect last = tabs->tabRect(tabs->count() - 1);
    // The last letter tab's lower-left corner, mapped into the central widget, must not lie below
    // the library's bottom edge.
    QVERIFY(tabs->mapTo(inner, last.bottomLeft()).y() <= songs()->geometry().bottom());

    // Restored from maximised, the window fits inside the screen's free area.
    const QSize available(1280, 760);
    // The restored window must be smaller than the free area in both directions.
    const QSize restored = restoredWindowSize(available);
    QVERIFY(restored.width() < available.width() && restored.height() < available.height());
}

void TestMainWindow::layoutFollowsTheWindowSize()
{
    // A window too low for the bands keeps the widths it had.
    MainLayout expected = designLayout();
    // expected is carried from one size to the next, since arrangeMainWindow starts from the
    // layout it is given.
    for (const QSize size : {QSize(1100, 800), QSize(1000, 720)}) {
        window()->resize(size);
        QWidget *inner = window()->centralWidget();
        // QTRY waits until the resize has been applied.
        QTRY_COMPARE(window()->size(), size);
        // The central widget's pixel size is turned into twips for arranging, and the result back
        // into pixels to compare with the widgets.
        expected = arrangeMainWindow(expected, pixelsToTwipsX(inner->width()),
                                     pixelsToTwipsY(inner->height()));
        QCOMPARE(songs()->geometry(), twipsToPixels(expected.lvwSongs));
        QCOMPARE(setList()->geometry(), twipsToPixels(expected.lvwSongList));
        QCOMPARE(child<QPushButton>("cmdPerform")->geometry(),
                 twipsToPixels(expected.rightButtons[4]));
        QCOMPARE(child<ComboBox>("cboSongList")->geometry(), twipsToPixels(expected.cboSongList));
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
