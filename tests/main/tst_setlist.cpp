// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "ListFills.h"
#include "MainWindowFixture.h"
#include "MainWindowHelpers.h"
#include "Marks.h"
#include "ModalDriver.h"
#include "ProgramValues.h"
#include "SetListDraft.h"
#include "Settings.h"
#include "frmAbout.h"
#include "frmEditSong.h"
#include "frmSongs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Returns the first visible top-level window of type T, or nullptr. Hidden windows of that type,
// such as one closed but not yet deleted, are skipped.
template <typename T> T *shownWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (auto *window = qobject_cast<T *>(w); window && w->isVisible())
            return window;
    }
    return nullptr;
}

// Rows of these songs, each sung in its own key.
QList<SetListItem> own(std::initializer_list<int> songIds)
{
    // The braces leave each item's key part default. The class comment reads this as each song
    // being sung in its own key.
    QList<SetListItem> items;
    for (const int id : songIds)
        items.append(SetListItem{id, {}});
    return items;
}

} // namespace

// The set list as work of its own: what counts as unsaved, the questions before unsaved rows are
// thrown away, the draft that outlives the window, and the rows' own commands (Delete, drag and
// drop, titles kept current).
//
// The library: 1 AMAZING GRACE (HYMN), 2 BLESSED BE (WORSHIP), 3 COME THOU FOUNT (HYMN),
// 4 ZION (no style); the stored list EVENING holds 3 and 1, in this order.
class TestSetList : public QObject
{
    Q_OBJECT
private slots:
    // init builds the library described above and opens a window on it. cleanup also deletes the
    // windows that a switch made.
    void init();
    void cleanup();

    void unsavedRule_data();
    void unsavedRule();
    void draftText_data();
    void draftText();

    void discardingAsksFirst_data();
    void discardingAsksFirst();
    void savedRowsGoWithoutAQuestion();
    void closeBoxAsksAndTheNextStartOffersTheDraft();
    void draftOutlivesAKilledWindow();
    void switchToTheLibraryWindowAndBack();

    void deleteKeyRemovesSelectedRows();
    void dropFromTheLibraryAndWithinTheSetList();
    void rowsFollowAnEdit();

private:
    frmPerform *window() const { return m_fixture->window(); }
    template <typename T> T *child(const char *name) const
    {
        // A missing child aborts the whole run with its name, instead of crashing later on a null
        // pointer.
        T *found = window()->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    SongListView *songs() const { return child<SongListView>("lvwSongs"); }
    // lvwSongs is the library and lvwSongList is the set list. Rows in both are counted from 1.
    SongListView *setList() const { return child<SongListView>("lvwSongList"); }
    ComboBox *lists() const { return child<ComboBox>("cboSongList"); }
    void click(const char *name) const { child<QPushButton>(name)->click(); }
    void chooseList(const QString &name) const { lists()->selectEntry(lists()->findText(name)); }
    // Drops what data carries on the set list at row (one past the last: below the rows), on
    // the row's upper half.
    void dropOnSetList(QMimeData *data, int row);
    // The question of the last message asked.
    const ScriptedPrompter::Question &lastQuestion() const
    {
        return m_fixture->prompter().asked().last();
    }

    // m_evening holds the id AddSongList gave to EVENING in init.
    std::unique_ptr<MainWindowFixture> m_fixture;
    int m_evening = 0;
};

void TestSetList::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    QList<Song> library;
    // Songs get ids 1 to 4 in this order. The style numbers index the style list given below, 1
    // for HYMN and 2 for WORSHIP, and 0 means no style.
    const std::pair<const char *, int> songs[] = {
        {"AMAZING GRACE", 1}, {"BLESSED BE", 2}, {"COME THOU FOUNT", 1}, {"ZION", 0}};
    for (const auto &[title, style] : songs)
        library.append({.SongTitle = QLatin1String(title),
                        .SongKey = u"G Major"_s,
                        .Words = u"{\\rtf1 words}"_s,
                        .Notes = {},
                        .SongStyleID = style});
    QVERIFY(m_fixture->makeDatabase({u"HYMN"_s, u"WORSHIP"_s}, library));
    m_evening = AddSongList(u"EVENING"_s);
    // EVENING holds song 3, then song 1.
    QVERIFY(saveSongListItems(m_evening, {3, 1}));
    QVERIFY(m_fixture->openWindow());
}

// Windows made by a switch are not owned by the fixture, so they are gathered first. Each is held
// by a QPointer, which goes null when deleting one window also deletes another. Deleting a null
// pointer does nothing.
void TestSetList::cleanup()
{
    m_fixture->deleteWindow();
    // Windows a switch made for itself; deleting one may delete another it owns.
    QList<QPointer<QWidget>> made;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (qobject_cast<frmPerform *>(w) || qobject_cast<frmSongs *>(w))
            made.append(w);
    }
    for (const QPointer<QWidget> &w : made)
        delete w.data();
    // As in init's pair, the count is read before reset destroys the prompter.
    const int unused = m_fixture->prompter().unusedAnswers();
    m_fixture.reset();
    QCOMPARE(unused, 0);
}

// An empty set list counts as saved, with or without a list. Rows with no list (id 0), or with a
// stored list that could not be read, count as unsaved. Otherwise they are unsaved when they
// differ from the stored rows in order, count, key or capo.
void TestSetList::unsavedRule_data()
{
    using Items = QList<SetListItem>;
    QTest::addColumn<Items>("items");
    QTest::addColumn<int>("songListId");
    QTest::addColumn<std::optional<Items>>("stored");
    QTest::addColumn<bool>("unsaved");

    // An empty optional stands for a stored list that could not be read.
    const std::optional<Items> unreadable;
    const std::optional<Items> threeOne = own({3, 1});
    // Song 3 is stored in D Major with -1 as its capo part. The last row differs from this only by
    // a capo of 2.
    const std::optional<Items> threeInD = Items{{3, {u"D Major"_s, -1}}, {1, {}}};
    // songListId 0 means no list was chosen, so there are no stored rows to compare with.
    QTest::newRow("empty, no list") << Items() << 0 << std::optional<Items>() << false;
    QTest::newRow("empty, a stored list") << Items() << 5 << threeOne << false;
    QTest::newRow("rows, no list") << own({1}) << 0 << std::optional<Items>() << true;
    QTest::newRow("as stored") << own({3, 1}) << 5 << threeOne << false;
    QTest::newRow("other order") << own({1, 3}) << 5 << threeOne << true;
    QTest::newRow("one more") << own({3, 1, 2}) << 5 << threeOne << true;
    QTest::newRow("one less") << own({3}) << 5 << threeOne << true;
    QTest::newRow("list unreadable") << own({3, 1}) << 5 << unreadable << true;
    QTest::newRow("in another key") << *threeInD << 5 << threeOne << true;
    // Going back to the song's own key is a change too, when the stored row has a key of its own.
    QTest::newRow("back in its own key") << own({3, 1}) << 5 << threeInD << true;
    QTest::newRow("key as stored") << *threeInD << 5 << threeInD << false;
    QTest::newRow("a capo of its own")
        << Items{{3, {u"D Major"_s, 2}}, {1, {}}} << 5 << threeInD << true;
}

void TestSetList::unsavedRule()
{
    QFETCH(QList<SetListItem>, items);
    QFETCH(int, songListId);
    QFETCH(std::optional<QList<SetListItem>>, stored);
    QFETCH(bool, unsaved);
    QCOMPARE(isUnsavedSetList(items, songListId, stored), unsaved);
}

// A draft is three lines: list id, songs, library path. Everything after the second line break is
// the path, so a path with a line break survives. A song is an id alone or id;key;capo. Capo 11 is
// taken and 12 is refused, a key without a capo is refused, and song id 0 is refused.
void TestSetList::draftText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("songs of a list") << u"5\n3,1,2\n/home/a/melvane.mdb"_s << true;
    QTest::newRow("no list, no songs") << u"0\n\n/x.mdb"_s << true;
    QTest::newRow("library with a line break") << u"0\n4\n/odd\nname.mdb"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("no library") << u"0\n1\n"_s << false;
    QTest::newRow("list not a number") << u"x\n1\n/a.mdb"_s << false;
    QTest::newRow("song not a number") << u"0\n1,b\n/a.mdb"_s << false;
    QTest::newRow("song id 0") << u"0\n0\n/a.mdb"_s << false;
    QTest::newRow("two lines") << u"0\n1"_s << false;
    // The row reads as song 3 in D Major capo -1, song 1 alone, the form 2;;0, and song 4 in Bb
    // Minor capo 11. All of these must write back exactly as given.
    QTest::newRow("rows in keys of their own")
        << u"5\n3;D Major;-1,1,2;;0,4;Bb Minor;11\n/a.mdb"_s << true;
    QTest::newRow("a key without its capo") << u"0\n3;D Major\n/a.mdb"_s << false;
    QTest::newRow("capo past the last fret") << u"0\n3;D Major;12\n/a.mdb"_s << false;
}

void TestSetList::draftText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // A valid text must parse and write back unchanged, so each draft has a single spelling.
    const std::optional<SetListDraft> draft = setListDraftFromText(text);
    QCOMPARE(draft.has_value(), valid);
    if (draft)
        QCOMPARE(setListDraftText(*draft), text);
}

// Every question starts with the same sentence because the added rows come from no stored list.
// The rest of the question names what the command would do.
void TestSetList::discardingAsksFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("question");
    const QString notSaved = u"The set list is not saved as a song list. "_s;
    QTest::newRow("clear") << u"clear"_s << notSaved + u"Clear it anyway?"_s;
    QTest::newRow("another stored list")
        << u"choose"_s << notSaved + u"Load the Song List EVENING in its place?"_s;
    QTest::newRow("open") << u"open"_s
                          << notSaved + u"Opening another library empties it. Go on?"_s;
    QTest::newRow("new") << u"new"_s << notSaved + u"Opening another library empties it. Go on?"_s;
    QTest::newRow("exit") << u"exit"_s
                          << notSaved + u"Close Melvane anyway? The set list is kept and offered "
                                        "again at the next start."_s;
    QTest::newRow("performed to its end")
        << u"perform"_s << notSaved + u"It has been performed to its end: clear it anyway?"_s;
}

// Each command that would throw unsaved rows away asks, No by default; No keeps the rows (and
// the list chosen), Yes goes on.
void TestSetList::discardingAsksFirst()
{
    QFETCH(QString, command);
    QFETCH(QString, question);
    ScriptedPrompter &prompter = m_fixture->prompter();
    // Songs 2 and 4 (BLESSED BE, ZION) are added with no list chosen, so the set list is unsaved.
    selectRows(songs(), {2, 4});
    click("cmdAdd");
    const QStringList rows = titles(setList());
    // The same command runs twice: first answered No, then Yes.
    const auto run = [&] {
        if (command == u"clear") {
            click("cmdRemoveAll");
        } else if (command == u"choose") {
            chooseList(u"EVENING"_s);
        } else if (command == u"open") {
            TRIGGER(window(), "mnFileOpen");
        } else if (command == u"new") {
            TRIGGER(window(), "mnFileNew");
        } else if (command == u"exit") {
            TRIGGER(window(), "mnFileExit");
        } else {
            // With chkAutoUsed checked, two Next clicks for the two rows take the performance to
            // its end, which is where the question comes.
            child<QCheckBox>("chkAutoUsed")->setChecked(true);
            const auto next = [](QWidget *w) {
                w->findChild<QPushButton *>(u"cmdNext"_s)->click();
            };
            ModalDriver driver({next, next});
            click("cmdPerform");
            QVERIFY(driver.done());
        }
    };

    // The No answer is queued before the command runs, because the question comes while the
    // command is still running.
    prompter.answerMessage(QMessageBox::No);
    run();
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(lastQuestion().text, question);
    QCOMPARE(lastQuestion().title, u"Set List Not Saved"_s);
    QCOMPARE(lastQuestion().icon, Prompter::Icon::Question);
    QCOMPARE(lastQuestion().defaultButton, QMessageBox::No);
    QCOMPARE(titles(setList()), rows);
    // Index 0 after the choose command shows that No also undid the choice of EVENING.
    QCOMPARE(lists()->currentIndex(), 0);
    QVERIFY(window()->isVisible());

    // After Yes, open and new show their own dialogs. These are answered with empty values, which
    // cancels them.
    prompter.answerMessage(QMessageBox::Yes);
    // What comes after the question: the dialog of the command, cancelled.
    if (command == u"open")
        prompter.answerOpenFile({});
    else if (command == u"new")
        prompter.answerInput({});
    run();
    // Clear and a finished performance empty the list. Choose loads EVENING as stored (3, then 1).
    // Exit hides the window.
    if (command == u"clear" || command == u"perform")
        QCOMPARE(setList()->rowCount(), 0);
    else if (command == u"choose")
        QCOMPARE(titles(setList()), (QStringList{u"COME THOU FOUNT"_s, u"AMAZING GRACE"_s}));
    else if (command == u"exit")
        QVERIFY(!window()->isVisible());
}

void TestSetList::savedRowsGoWithoutAQuestion()
{
    // Loaded as stored, the rows match EVENING, so it counts as saved.
    chooseList(u"EVENING"_s);
    QCOMPARE(setList()->rowCount(), 2);
    // Loaded as stored: choosing again, Clear and the end of a performance ask nothing.
    chooseList(u"EVENING"_s);
    click("cmdRemoveAll");
    QVERIFY(m_fixture->prompter().asked().isEmpty());

    // Another order is a change of its own.
    chooseList(u"EVENING"_s);
    // Moving row 2 up turns 3, 1 into 1, 3. The question then names the list the rows differ from.
    selectRows(setList(), {2});
    click("cmdMoveUp");
    m_fixture->prompter().answerMessage(QMessageBox::No);
    click("cmdRemoveAll");
    QCOMPARE(lastQuestion().text, u"The set list has changes not saved to the Song List EVENING. "
                                  "Clear it anyway?"_s);
    // Saved, it goes again without a question.
    m_fixture->prompter().answerMessage(QMessageBox::Yes);
    m_fixture->prompter().answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "save");
    click("cmdRemoveAll");
    QCOMPARE(m_fixture->prompter().asked().size(), 3);
    QCOMPARE(setList()->rowCount(), 0);
}

void TestSetList::closeBoxAsksAndTheNextStartOffersTheDraft()
{
    ScriptedPrompter &prompter = m_fixture->prompter();
    chooseList(u"EVENING"_s);
    selectRows(songs(), {4});
    click("cmdAdd");

    // No keeps the window open.
    prompter.answerMessage(QMessageBox::No);
    window()->close();
    QVERIFY(window()->isVisible());
    QCOMPARE(lastQuestion().text,
             u"The set list has changes not saved to the Song List EVENING. Close Melvane anyway? "
             "The set list is kept and offered again at the next start."_s);
    QCOMPARE(lastQuestion().defaultButton, QMessageBox::No);

    prompter.answerMessage(QMessageBox::Yes);
    window()->close();
    QVERIFY(!window()->isVisible());
    // The draft keeps the library path, EVENING's id, and the rows 3, 1 and the added 4, each in
    // its own key.
    const SetListDraft kept{programValues().DatabasePath, m_evening, own({3, 1, 4})};
    QCOMPARE(storedSetListDraft(), std::optional(kept));

    // The next start offers it; Yes brings back the rows and the list they were loaded from.
    prompter.answerMessage(QMessageBox::Yes);
    QVERIFY(m_fixture->openWindow());
    QCOMPARE(lastQuestion().text, u"The set list of the last session (3 songs) was not saved as a "
                                  "song list. Bring it back?"_s);
    QCOMPARE(lastQuestion().defaultButton, QMessageBox::Yes);
    QCOMPARE(titles(setList()), (QStringList{u"COME THOU FOUNT"_s, u"AMAZING GRACE"_s, u"ZION"_s}));
    // Row 1 is COME THOU FOUNT, whose style comes back as HYMN from the library.
    QCOMPARE(setList()->subItem(1, SongListView::StyleSubItem), u"HYMN"_s);
    QCOMPARE(lists()->currentText(), u"EVENING"_s);

    // Saved now: the draft is dropped, and the next close asks nothing.
    prompter.answerMessage(QMessageBox::Yes);
    prompter.answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "save");
    // The draft is dropped some time after the save rather than before the trigger returns, so the
    // check retries.
    QTRY_VERIFY(!storedSetListDraft());
    window()->close();
    QVERIFY(!window()->isVisible());
    // Five questions in all: the No to closing, the Yes to closing, the offer at start, and the
    // two of the save.
    QCOMPARE(prompter.asked().size(), 5);
}

// A window that ends without its shutdown (a crash, a kill) has kept its draft all along.
void TestSetList::draftOutlivesAKilledWindow()
{
    ScriptedPrompter &prompter = m_fixture->prompter();
    selectRows(songs(), {1, 2});
    // Adding songs 1 and 2 with no list stores the draft while working. The retry allows for it
    // being written after the click returns.
    click("cmdAdd");
    QTRY_COMPARE(storedSetListDraft(),
                 std::optional(SetListDraft{programValues().DatabasePath, 0, own({1, 2})}));
    // Deleting the window skips its close, so no question is asked and the draft stays as stored.
    m_fixture->deleteWindow();

    // A draft of another library is not offered, and stays.
    const QString library = readSetting(u"Database"_s);
    // A draft made for another library is neither offered nor dropped.
    storeSetListDraft({u"/elsewhere.mdb"_s, 0, own({1})});
    QVERIFY(m_fixture->openWindow());
    QVERIFY(prompter.asked().isEmpty());
    QVERIFY(storedSetListDraft());
    m_fixture->deleteWindow();

    // No drops it for good.
    storeSetListDraft({library, 0, own({1, 2})});
    // No drops the draft for good. The next window, opened right after, asks nothing, and the
    // count of questions stays at 1.
    prompter.answerMessage(QMessageBox::No);
    QVERIFY(m_fixture->openWindow());
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(setList()->rowCount(), 0);
    QVERIFY(!storedSetListDraft());
    QVERIFY(m_fixture->openWindow());
    QCOMPARE(prompter.asked().size(), 1);
}

void TestSetList::switchToTheLibraryWindowAndBack()
{
    // A window as the program makes it: it deletes itself when closed.
    m_fixture->deleteWindow();
    // WA_DeleteOnClose makes the window delete itself once the switch closes it. The QPointer goes
    // null then, which the retry below waits for.
    auto *main = new frmPerform;
    main->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(main->load(frmPerform::AboutBox::Skip));
    main->show();
    auto *lists = main->findChild<ComboBox *>(u"cboSongList"_s);
    // EVENING plus song 2 makes the rows the switch must carry over.
    lists->selectEntry(lists->findText(u"EVENING"_s));
    selectRows(main->findChild<SongListView *>(u"lvwSongs"_s), {2});
    main->findChild<QPushButton *>(u"cmdAdd"_s)->click();
    QPointer<frmPerform> closing(main);
    TRIGGER(main, "editor");
    QTRY_VERIFY(!closing);

    frmSongs *library = shownWindow<frmSongs>();
    QVERIFY(library);
    // A song renamed meanwhile comes back under its new title.
    QVERIFY(SaveSong(u"BLESSED BE NOW"_s, u"G Major"_s, {}, {}, 2, 2));
    // Going back shows the about box. The driver closes it so the switch can finish.
    ModalDriver driver({[](QWidget *w) {
        QVERIFY(qobject_cast<frmAbout *>(w));
        w->close();
    }});
    TRIGGER(library, "perform");
    QVERIFY(driver.done());
    frmPerform *back = shownWindow<frmPerform>();
    QVERIFY(back);
    // Rows and the list they stand for come back as they were, without a question.
    QCOMPARE(titles(back->findChild<SongListView *>(u"lvwSongList"_s)),
             (QStringList{u"COME THOU FOUNT"_s, u"AMAZING GRACE"_s, u"BLESSED BE NOW"_s}));
    QCOMPARE(back->findChild<ComboBox *>(u"cboSongList"_s)->currentText(), u"EVENING"_s);
    QVERIFY(m_fixture->prompter().asked().isEmpty());
}

void TestSetList::deleteKeyRemovesSelectedRows()
{
    // All four songs are added in library order. Deleting rows 1 and 3 leaves BLESSED BE and ZION.
    click("cmdAddAll");
    selectRows(setList(), {1, 3});
    setList()->setFocus();
    QTest::keyClick(setList(), Qt::Key_Delete);
    QCOMPARE(titles(setList()), (QStringList{u"BLESSED BE"_s, u"ZION"_s}));
    // The library keeps its songs, and nothing was asked.
    QCOMPARE(songs()->rowCount(), 4);
    QVERIFY(m_fixture->prompter().asked().isEmpty());
}

void TestSetList::dropOnSetList(QMimeData *data, int row)
{
    // For a row within the list, the point lies 1 pixel inside the top of that row, found through
    // model index row - 1 because the model counts from 0. For one past the last row, the point
    // lies 2 pixels above the viewport's bottom. With 3 rows, row 4 takes that second branch.
    QWidget *viewport = setList()->viewport();
    const QPoint at =
        row <= setList()->rowCount()
            ? setList()->visualRect(setList()->model()->index(row - 1, 0)).topLeft() + QPoint(2, 1)
            : QPoint(2, viewport->height() - 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    // A view takes a drop only after it accepted the enter, so both must be accepted.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    // The events do not take ownership of the data, so it is deleted here.
    delete data;
}

void TestSetList::dropFromTheLibraryAndWithinTheSetList()
{
    // Both views must allow dragging, and library rows must carry the drag flag.
    QVERIFY(songs()->dragEnabled());
    QVERIFY(setList()->dragEnabled());
    QVERIFY(songs()->model()->flags(songs()->model()->index(0, 0)) & Qt::ItemIsDragEnabled);
    selectRows(songs(), {4});
    click("cmdAdd");

    // Library rows dropped above ZION; one already there is not added twice.
    selectRows(songs(), {1, 3, 4});
    // Songs 1, 3 and 4 are dropped on row 1, above ZION. Only 1 and 3 are inserted, because ZION
    // is already there. The selected marks then read 4,1,3, the order in which the songs reached
    // the set list.
    dropOnSetList(songs()->selectedRowsData(), 1);
    QCOMPARE(titles(setList()), (QStringList{u"AMAZING GRACE"_s, u"COME THOU FOUNT"_s, u"ZION"_s}));
    QCOMPARE(colours(songs()),
             (QList<int>{SelectedColour, NoMarkColour, SelectedColour, SelectedColour}));
    QCOMPARE(programValues().SelectedMarks, u"4,1,3"_s);
    // Below the rows: at the end.
    selectRows(songs(), {2});
    // With 3 rows, row 4 drops below them, so BLESSED BE becomes row 4.
    dropOnSetList(songs()->selectedRowsData(), 4);
    QCOMPARE(setList()->text(4), u"BLESSED BE"_s);

    // Set-list rows dropped within it move there together and stay selected.
    selectRows(setList(), {3, 4});
    // Rows 3 and 4 (ZION, BLESSED BE) are moved to the top together and become rows 1 and 2, still
    // selected.
    dropOnSetList(setList()->selectedRowsData(), 1);
    QCOMPARE(titles(setList()),
             (QStringList{u"ZION"_s, u"BLESSED BE"_s, u"AMAZING GRACE"_s, u"COME THOU FOUNT"_s}));
    QCOMPARE(setList()->selectedRows(), (QList<int>{1, 2}));
    selectRows(setList(), {1});
    // With 4 rows, row 5 drops below them, so ZION ends up last.
    dropOnSetList(setList()->selectedRowsData(), 5);
    QCOMPARE(setList()->text(4), u"ZION"_s);

    // Rows that changed since the drag began, or another view's rows, drop nothing.
    QMimeData *stale = setList()->selectedRowsData();
    setList()->clearRows();
    QWidget *viewport = setList()->viewport();
    QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, stale, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(!enter.isAccepted());
    delete stale;
    SongListView elsewhere;
    elsewhere.addRow(1, u"AMAZING GRACE"_s, {}, {}, {});
    elsewhere.setCurrentRow(1);
    std::unique_ptr<QMimeData> foreign(elsewhere.selectedRowsData());
    // Data from an unrelated view yields no rows in either window view.
    QVERIFY(setList()->rowsDraggedFrom(foreign.get()).isEmpty());
    QVERIFY(songs()->rowsDraggedFrom(foreign.get()).isEmpty());
}

void TestSetList::rowsFollowAnEdit()
{
    // EVENING gives COME THOU FOUNT and AMAZING GRACE, and ZION is added as row 3.
    chooseList(u"EVENING"_s);
    selectRows(songs(), {4});
    click("cmdAdd");
    selectRows(songs(), {1});
    ModalDriver driver({[](QWidget *w) {
        auto *editor = qobject_cast<frmEditSong *>(w);
        QVERIFY(editor);
        // The title is typed in lower case. The set list shows it in upper case after the edit.
        editor->findChild<QLineEdit *>(u"txtTitle"_s)->setText(u"amazing grace (new)"_s);
        auto *style = editor->findChild<ComboBox *>(u"cboSongStyles"_s);
        QVERIFY(style);
        style->selectEntry(style->findText(u"WORSHIP"_s));
        editor->findChild<QPushButton *>(u"cmdOK"_s)->click();
    }});
    TRIGGER(window(), "edit");
    QVERIFY(driver.done());
    QCOMPARE(titles(setList()),
             (QStringList{u"COME THOU FOUNT"_s, u"AMAZING GRACE (NEW)"_s, u"ZION"_s}));
    // Row 2 follows the new style, and it still shows the key G Major.
    QCOMPARE(setList()->subItem(2, SongListView::StyleSubItem), u"WORSHIP"_s);
    QCOMPARE(setList()->subItem(2, SongListView::KeySubItem), u"G Major"_s);
    // A row added from the library shows the key it is sung in too, but no notes.
    QCOMPARE(setList()->subItem(3, SongListView::KeySubItem), u"G Major"_s);
    QCOMPARE(setList()->subItem(3, SongListView::NotesSubItem), QString());
}

QTEST_MAIN(TestSetList)
#include "tst_setlist.moc"
