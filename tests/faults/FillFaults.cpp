// SPDX-License-Identifier: GPL-3.0-or-later
#include "FillFaults.h"

#include "ComboBox.h"
#include "LockHolder.h"
#include "ScriptedPrompter.h"
#include "SearchField.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmPerform.h"
#include "frmSongs.h"

#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

// Declaring std::function as a metatype lets failedFillIsTold_data put a fill action in a data
// column and QFETCH read it back.
Q_DECLARE_METATYPE(std::function<void(frmPerform *)>)

namespace {

// The engine waits this long for a lock here; the product's own wait is kept where a test says so.
void shortenBusyWait()
{
    QSqlQuery(QSqlDatabase::database(mainConnectionName())).exec(u"PRAGMA busy_timeout = 200"_s);
}

// Each stored row is given by its tag. A read that returns no value counts as an empty list, so a
// later comparison fails instead of dereferencing nothing.
QList<int> storedSongs(int songListId)
{
    QList<int> ids;
    for (const SongRow &row : songListRows(songListId).value_or(QList<SongRow>{}))
        ids.append(row.tag);
    return ids;
}

} // namespace

// Runs before each test: a fresh fixture with four songs, then list SUNDAY holding songs 2, 3 and
// 4. All of this is stored before openWindow.
void FillFaults::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    const QList<Song> songs = {{0, u"AMAZING GRACE"_s, u"G"_s, {}, {}, 1},
                               {0, u"BLESSED BE"_s, u"A"_s, {}, {}, 0},
                               {0, u"HOLY GROUND"_s, u"D"_s, {}, {}, 1},
                               {0, u"ZION"_s, u"E"_s, {}, {}, 0}};
    QVERIFY(m_fixture->makeDatabase({u"HYMN"_s}, songs));
    const int sunday = AddSongList(u"SUNDAY"_s);
    // The tests look the list up by id 1 in both storedSongs and findEntryData, so the first list
    // must get that id.
    QCOMPARE(sunday, 1);
    QVERIFY(saveSongListItems(sunday, {2, 3, 4}));
    QVERIFY(m_fixture->openWindow());
}

void FillFaults::cleanup()
{
    // Dropping the fixture after each test means the next init builds its database and window from
    // nothing.
    m_fixture.reset();
}

// Another program writes while the list is chosen: the load fails (after the product's own wait),
// and Save List must not replace the stored 2, 3, 4 by what the empty-looking set list holds.
void FillFaults::failedLoadIsNotSavedOverTheStoredList()
{
    frmPerform *window = m_fixture->window();
    ScriptedPrompter &prompter = m_fixture->prompter();
    auto *lists = window->findChild<ComboBox *>(u"cboSongList"_s);
    auto *library = window->findChild<SongListView *>(u"lvwSongs"_s);
    auto *setList = window->findChild<SongListView *>(u"lvwSongList"_s);
    // Entry 0 is the one that later makes Save List ask for a new name, so SUNDAY has to sit at a
    // higher index.
    const int sundayEntry = lists->findEntryData(1);
    QVERIFY(sundayEntry > 0);

    {
        // The lock lasts only for this block, so the steps after it run with the file free.
        LockHolder holder(openDatabaseFile());
        QVERIFY2(holder.holds(), "the second process could not lock the library");
        prompter.answerMessage(QMessageBox::Ok);
        lists->selectEntry(sundayEntry);
        QCOMPARE(prompter.asked().size(), 1);
        const ScriptedPrompter::Question told = prompter.asked().constLast();
        QCOMPARE(told.title, u"Song List Not Loaded"_s);
        QCOMPARE(told.icon, Prompter::Icon::Exclamation);
        QVERIFY2(told.text.contains(u"SUNDAY"_s) && told.text.contains(u"database is locked"_s),
                 qPrintable(told.text));
        // A load that failed leaves the set list empty, which is exactly what a careless save
        // would write over 2, 3, 4.
        QCOMPARE(setList->rowCount(), 0);
    }

    // The lock is gone; the user adds a song and saves over the chosen list.
    library->setCurrentRow(1);
    window->cmdAdd_Click();
    QCOMPARE(setList->rowCount(), 1);
    // Set-list rows are numbered from 1, so row 1 is the only row added.
    const int added = setList->tag(1);
    prompter.reset();
    prompter.answerMessage(QMessageBox::Ok);
    // The list whose load failed refuses the save with one message, whatever the set list now
    // holds.
    window->saveSongList();
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(prompter.asked().constFirst().title, u"Song List Not Saved"_s);
    QCOMPARE(storedSongs(1), (QList<int>{2, 3, 4}));

    // Under a new name the set list is saved; the refused list is still as it was.
    prompter.reset();
    lists->selectEntry(0);
    // The answers are used in order: Yes to the prompt, "rescued" as the name, then Ok to the
    // success message.
    prompter.answerMessage(QMessageBox::Yes);
    prompter.answerInput(u"rescued"_s);
    prompter.answerMessage(QMessageBox::Ok);
    window->saveSongList();
    QVERIFY(prompter.askedMessage(u"Song List saved successfully!"_s));
    const int rescued = lists->entryData(lists->currentIndex());
    QCOMPARE(storedSongs(rescued), QList<int>{added});
    QCOMPARE(storedSongs(1), (QList<int>{2, 3, 4}));

    // Once the list has loaded, saving into it works again.
    prompter.reset();
    lists->selectEntry(sundayEntry);
    QCOMPARE(setList->rowCount(), 3);
    // With rows 1 to 3 holding songs 2, 3 and 4, removing row 3 should leave {2, 3} stored.
    setList->setCurrentRow(3);
    window->cmdRemove_Click();
    prompter.answerMessage(QMessageBox::Yes);
    prompter.answerMessage(QMessageBox::Ok);
    window->saveSongList();
    QVERIFY(prompter.askedMessage(u"Song List saved successfully!"_s));
    QCOMPARE(storedSongs(1), (QList<int>{2, 3}));
    // Zero means every queued answer was used, so no expected question went unasked.
    QCOMPARE(prompter.unusedAnswers(), 0);
}

void FillFaults::failedFillIsTold_data()
{
    using Fill = std::function<void(frmPerform *)>;
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("library list, by its tab") << Fill([](frmPerform *window) {
        window->findChild<QTabBar *>(u"tabAlpha"_s)->setCurrentIndex(1);
    }) << QStringList{u"Song Library Not Read"_s};
    QTest::newRow("library list, by its search")
        << Fill([](frmPerform *window) { window->findChild<SearchField *>()->setText(u"grace"_s); })
        << QStringList{u"Song Library Not Read"_s};
    QTest::newRow("style filter") << Fill([](frmPerform *window) {
        window->rebuildStyleFilter(0, {});
    }) << QStringList{u"Song Styles Not Read"_s};
    // The library window reads the styles first and then the library, so its row expects both
    // titles in that order.
    QTest::newRow("library window") << Fill([](frmPerform *) {
        frmSongs songs([] {});
        songs.findChild<SearchField *>()->setText(u"grace"_s);
    }) << QStringList{u"Song Styles Not Read"_s, u"Song Library Not Read"_s};
}

void FillFaults::failedFillIsTold()
{
    QFETCH(std::function<void(frmPerform *)>, fill);
    QFETCH(QStringList, titles);
    ScriptedPrompter &prompter = m_fixture->prompter();
    shortenBusyWait();
    LockHolder holder(openDatabaseFile());
    QVERIFY2(holder.holds(), "the second process could not lock the library");
    // One Ok is queued for each expected message, so every message the fill raises gets an answer.
    for (qsizetype i = 0; i < titles.size(); ++i)
        prompter.answerMessage(QMessageBox::Ok);
    fill(m_fixture->window());
    QStringList told;
    for (const ScriptedPrompter::Question &question : prompter.asked()) {
        told.append(question.title);
        QVERIFY2(question.text.contains(u"database is locked"_s), qPrintable(question.text));
    }
    // The titles must match in count and in order, so a missing or extra message fails the test.
    QCOMPARE(told, titles);
}
