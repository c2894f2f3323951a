// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "MainWindowHelpers.h"
#include "Marks.h"
#include "ModalDriver.h"
#include "ProgramValues.h"
#include "RichTextBox.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "TempDatabase.h"
#include "Twips.h"
#include "frmAbout.h"
#include "frmEditSong.h"
#include "frmPerform.h"
#include "frmShowSong.h"
#include "frmSongs.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Collects the visible top-level windows of type T; the windows the switch makes are found this
// way because the test holds no pointer to them.
template <typename T> QList<T *> visibleWindows()
{
    QList<T *> found;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (auto *t = qobject_cast<T *>(w); t && w->isVisible())
            found.append(t);
    }
    return found;
}

// TRIGGER for a name held in a variable.
void trigger(QWidget *window, const char *name)
{
    // A failed check here returns from this helper only; QTest records the failure but the calling
    // test goes on.
    QAction *action = window->findChild<QAction *>(QLatin1String(name));
    QVERIFY2(action, name);
    QVERIFY2(action->isEnabled(), name);
    action->trigger();
}

// Closes the editor that came up, after checking which song it shows.
ModalDriver::Step expectEditor(const QString &title, bool *reached)
{
    // The step sets *reached before its checks, so the caller learns the editor came up even when
    // the title differs; Cancel closes the modal editor so the command that opened it can return.
    return [title, reached](QWidget *w) {
        auto *editor = qobject_cast<frmEditSong *>(w);
        QVERIFY(editor);
        *reached = true;
        QCOMPARE(editor->findChild<QLineEdit *>(u"txtTitle"_s)->text(), title);
        editor->findChild<QPushButton *>(u"cmdCancel"_s)->click();
    };
}

} // namespace

// Styles 1 HYMN, 2 WORSHIP, 3 EMPTY; songs 1 AMAZING GRACE (HYMN), 2 BLESSED BE (WORSHIP),
// 3 ZION (no style).
class TestSongLibrary : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadShowsEverySongAndFilters();
    void searchFiltersWithTheStyle();
    void deleteAsksAndRemovesTheRow();
    void deleteFailureKeepsTheRow();
    void viewShowsTheSelectedSong();
    void viewReportsAMissingSong();
    void editAndAddOpenTheEditor();
    void listResizesWithTheWindow();
    void keyboardReachesEveryCommand();
    void mainWindowOpensTheEditor();
    void mainWindowRefreshedAfterASave();
    void switchToTheLibraryAndBack();

private:
    // Each call replaces the previous library window; the callback stands in for the switch to the
    // performer and only counts how often it is asked for.
    frmSongs *library()
    {
        m_songs = std::make_unique<frmSongs>([this] { ++m_performCalls; });
        m_songs->show();
        return m_songs.get();
    }
    SongListView *rows() { return m_songs->findChild<SongListView *>(u"lvwSongs"_s); }
    ComboBox *filter() { return m_songs->findChild<ComboBox *>(u"cboSongStyles"_s); }
    void selectTitle(const QString &title) { selectTitles(rows(), {title}); }
    // Only valid once at least one question has been asked.
    const ScriptedPrompter::Question &lastQuestion() { return m_prompter->asked().last(); }

    // A fresh temporary directory per test; init points MELVANE_HOME at it, so settings written by
    // one test do not reach the next.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TempDatabase> m_db;
    // Answers for message boxes and input prompts are queued on it before the command that asks;
    // cleanup checks that every answer was used.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<frmSongs> m_songs;
    // Counts calls of the callback handed to frmSongs, which F5 and the perform command reach.
    int m_performCalls = 0;
};

void TestSongLibrary::searchFiltersWithTheStyle()
{
    // "slow" is in no title; only AMAZING GRACE was saved with it, so the search looks beyond
    // titles.
    library();
    auto *search = m_songs->findChild<QLineEdit *>(u"txtSearch"_s);
    QVERIFY(search);
    // A search begun looks in every style: a HYMN song is found under WORSHIP.
    filter()->selectEntry(filter()->findText(u"WORSHIP"_s));
    QTest::keyClicks(search, u"slow"_s);
    QCOMPARE(filter()->currentText(), u"< ALL >"_s);
    QCOMPARE(rows()->rowCount(), 1);
    // Rows of SongListView are counted from 1 in text and subItem.
    QCOMPARE(rows()->text(1), u"AMAZING GRACE"_s);
    // "b" is only in BLESSED BE, so one row.
    search->setText(u"b"_s);
    QCOMPARE(rows()->rowCount(), 1);
    // findEntryData(1) picks the style with id 1, HYMN; search and style filter then apply
    // together and BLESSED BE, a WORSHIP song, drops out.
    filter()->selectEntry(filter()->findEntryData(1));
    QCOMPARE(rows()->rowCount(), 0);
    // Escape clears the search but keeps the HYMN filter, leaving AMAZING GRACE.
    QTest::keyClick(search, Qt::Key_Escape);
    QCOMPARE(rows()->rowCount(), 1);
    QCOMPARE(rows()->text(1), u"AMAZING GRACE"_s);
}

void TestSongLibrary::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("MELVANE_HOME", m_home->path().toUtf8());
    SettingsStore().clear();
    // Program values go back to their defaults so state left by an earlier test cannot leak in.
    programValues() = ProgramValues{};
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    for (const auto &style : {u"HYMN"_s, u"WORSHIP"_s, u"EMPTY"_s})
        QVERIFY(AddStyle(style));
    // The second-last argument is the style id; 0 leaves ZION without a style, which the list
    // shows as "< None >".
    QVERIFY(SaveSong(u"AMAZING GRACE"_s, u"G Major"_s, u"{\\rtf1 Amazing}"_s, u"slow"_s, 1, 0));
    QVERIFY(SaveSong(u"BLESSED BE"_s, u"A Major"_s, u"{\\rtf1 Blessed}"_s, {}, 2, 0));
    QVERIFY(SaveSong(u"ZION"_s, u"D Minor"_s, u"{\\rtf1 Zion}"_s, {}, 0, 0));
    // This setting lets the frmPerform windows in later tests load the same temporary database.
    writeSetting(u"Database"_s, m_db->path());
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_performCalls = 0;
}

void TestSongLibrary::cleanup()
{
    // The library window goes first, before the windows the switch made are looked up.
    m_songs.reset();
    // Windows the switch made for itself.
    QList<QPointer<QWidget>> made;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (qobject_cast<frmPerform *>(w) || qobject_cast<frmSongs *>(w))
            made.append(w);
    }
    // Deleting one may delete another it owns.
    for (const QPointer<QWidget> &w : made)
        delete w.data();
    // A leftover answer means a command asked fewer questions than the test expected.
    QCOMPARE(m_prompter->unusedAnswers(), 0);
    m_prompter.reset();
    // The database goes last, once every window that might use it is gone.
    m_db.reset();
}

void TestSongLibrary::loadShowsEverySongAndFilters()
{
    library();
    QCOMPARE(m_songs->windowTitle(), u"Song Editor"_s);
    QCOMPARE(filter()->currentText(), u"< ALL >"_s);
    QCOMPARE(titles(rows()), (QStringList{u"AMAZING GRACE"_s, u"BLESSED BE"_s, u"ZION"_s}));
    // Column 2 holds the style.
    QCOMPARE(rows()->subItem(1, 2), u"HYMN"_s);
    QCOMPARE(rows()->subItem(3, 2), u"< None >"_s);

    // Each tooltip names the command's key.
    const QList<std::pair<const char *, QString>> buttons = {
        {"perform", u"Goto Song Performer (F5)"_s},
        {"add", u"Add New Song ("_s + QKeySequence(QKeySequence::New).toString() + u')'},
        {"edit", u"Edit Song (F2)"_s},
        {"delete", u"Delete Song (Del)"_s},
        {"view", u"View Song (F4)"_s},
        {"print", u"Print Song"_s}};
    for (const auto &[key, tooltip] : buttons) {
        auto *action = m_songs->findChild<QAction *>(QLatin1String(key));
        QVERIFY2(action, key);
        QCOMPARE(action->toolTip(), tooltip);
    }

    filter()->selectEntry(filter()->findText(u"WORSHIP"_s));
    QCOMPARE(titles(rows()), QStringList{u"BLESSED BE"_s});
    filter()->selectEntry(filter()->findText(u"EMPTY"_s));
    QCOMPARE(rows()->rowCount(), 0);
    // Nothing to act on: no question, no window.
    for (const QString &key : {u"edit"_s, u"view"_s, u"delete"_s})
        m_songs->tbButtons_ButtonClick(key);
    QVERIFY(m_prompter->asked().isEmpty());
}

void TestSongLibrary::deleteAsksAndRemovesTheRow()
{
    library();
    selectTitle(u"BLESSED BE"_s);
    // No declines; the question also defaults to No, so Enter alone would not delete.
    m_prompter->answerMessage(QMessageBox::No);
    TRIGGER(m_songs.get(), "delete");
    QVERIFY(m_prompter->askedMessage(
        u"Delete Song: BLESSED BE - Are you sure you want to permanently delete this song?"_s,
        Prompter::Icon::Question, u"Delete Song"_s, QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(lastQuestion().defaultButton, QMessageBox::No);
    QCOMPARE(rows()->rowCount(), 3);

    // Each pass deletes row 1 and the count falls 2, 1, 0.
    for (int left = 2; left >= 0; --left) {
        selectRows(rows(), {1});
        m_prompter->answerMessage(QMessageBox::Yes);
        TRIGGER(m_songs.get(), "delete");
        QCOMPARE(rows()->rowCount(), left);
    }
    Song song;
    // FindSong returns 0 for the first song's id, so it is gone from the database and not only
    // from the list.
    QCOMPARE(FindSong(1, song), 0);
    const qsizetype asked = m_prompter->asked().size();
    // With no rows left, delete asks nothing more.
    TRIGGER(m_songs.get(), "delete");
    QCOMPARE(m_prompter->asked().size(), asked);
}

void TestSongLibrary::deleteFailureKeepsTheRow()
{
    library();
    // The trigger makes every DELETE on Songs fail with the message "kept"; the row must stay and
    // the error text end with that message.
    QVERIFY(execute(refusingTrigger(u"DELETE ON Songs"_s, {}, u"kept"_s)));
    selectTitle(u"ZION"_s);
    // Two answers in order: Yes to the confirmation, then Ok to the error box.
    m_prompter->answerMessage(QMessageBox::Yes);
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(m_songs.get(), "delete");
    QVERIFY2(lastQuestion().text.startsWith(u"The selected song could not be deleted! Error: "_s),
             qPrintable(lastQuestion().text));
    QVERIFY(lastQuestion().text.endsWith(u"kept"_s));
    QCOMPARE(lastQuestion().title, u"Delete Error"_s);
    QCOMPARE(rows()->rowCount(), 3);
}

void TestSongLibrary::viewShowsTheSelectedSong()
{
    library();
    selectTitle(u"AMAZING GRACE"_s);
    QStringList shown;
    // Each capture records the title label and the plain words as "title|words" and closes the
    // view.
    const auto capture = [&shown](QWidget *w) {
        auto *view = qobject_cast<frmShowSong *>(w);
        QVERIFY(view);
        shown << view->findChild<QLabel *>(u"lblTitle"_s)->text() + u"|"_s +
                     view->rtfWords()->Text();
        w->close();
    };
    // Two steps: one view from the command, one from the keys sent to the list.
    ModalDriver driver({capture, capture});
    TRIGGER(m_songs.get(), "view");
    QTest::keyClick(rows(), Qt::Key_A);
    QTest::keyClick(rows(), Qt::Key_Space);
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(shown.size(), 2);
    for (const QString &s : shown) {
        QVERIFY2(s.startsWith(u"AMAZING GRACE"_s), qPrintable(s));
        // HYMN can only come from the title label, since the words are just "Amazing".
        QVERIFY2(s.contains(u"HYMN"_s), qPrintable(s));
        QVERIFY2(s.endsWith(u"|Amazing"_s), qPrintable(s));
    }
}

void TestSongLibrary::viewReportsAMissingSong()
{
    library();
    selectTitle(u"ZION"_s);
    // The song is deleted behind the list's back, so the view command finds the row but not the
    // song.
    QVERIFY(DeleteSong(3));
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(m_songs.get(), "view");
    QVERIFY(m_prompter->askedMessage(u"Could not find selected song!"_s,
                                     Prompter::Icon::Exclamation, u"Song Not Found"_s));
}

void TestSongLibrary::editAndAddOpenTheEditor()
{
    library();
    selectTitle(u"BLESSED BE"_s);
    bool reached = false;
    {
        // Edit by the command and by a double-click open the same editor on the selected song.
        ModalDriver driver({expectEditor(u"BLESSED BE"_s, &reached)});
        TRIGGER(m_songs.get(), "edit");
        QVERIFY(reached);
    }
    reached = false;
    {
        ModalDriver driver({expectEditor(u"BLESSED BE"_s, &reached)});
        m_songs->lvwSongs_DblClick();
        QVERIFY(reached);
    }
    // A song saved from the editor shows here at once, with every style.
    filter()->selectEntry(filter()->findText(u"HYMN"_s));
    ModalDriver driver({[](QWidget *w) {
        auto *editor = qobject_cast<frmEditSong *>(w);
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), u"Add New Song"_s);
        editor->findChild<QLineEdit *>(u"txtTitle"_s)->setText(u"new one"_s);
        QTest::keyClicks(editor->rtfWords(0), u"words"_s);
        editor->findChild<QPushButton *>(u"cmdOK"_s)->click();
    }});
    TRIGGER(m_songs.get(), "add");
    QVERIFY(driver.done());
    // The new title appears in capitals among the sorted titles, although HYMN was the filter when
    // it was added.
    QCOMPARE(titles(rows()),
             (QStringList{u"AMAZING GRACE"_s, u"BLESSED BE"_s, u"NEW ONE"_s, u"ZION"_s}));
    QCOMPARE(filter()->currentText(), u"< ALL >"_s);
}

// Every command has a key, also the way back to the performer, and a context-menu entry with
// a mnemonic.
void TestSongLibrary::keyboardReachesEveryCommand()
{
    library();
    // The list must have the keyboard focus so the keys below reach it as they would for a user.
    m_songs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_songs.get()));
    QTRY_VERIFY(rows()->hasFocus());
    selectTitle(u"BLESSED BE"_s);

    const auto menu = m_songs->findChild<QMenu *>(u"mnSongs"_s);
    QVERIFY(menu);
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text() + u'|' + action->shortcut().toString();
    // Print has no key, so its shortcut text is empty.
    QCOMPARE(entries, (QStringList{u"&Goto Song Performer|F5"_s, u"&Add New Song...|Ctrl+N"_s,
                                   u"&Edit Song...|F2"_s, u"&Delete Song...|Del"_s,
                                   u"&View Song|F4"_s, u"&Print Song|"_s}));

    // Each key on the list, the window active again after the window it opened (the offscreen
    // platform gives the activation back to no window).
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers,
                              ModalDriver::Step step) {
        m_songs->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_songs.get()));
        ModalDriver driver({std::move(step)});
        QTest::keyClick(rows(), key, modifiers);
        QVERIFY2(driver.done(), qPrintable(QKeySequence(key | modifiers).toString()));
    };
    bool reached = false;
    press(Qt::Key_F2, {}, expectEditor(u"BLESSED BE"_s, &reached));
    // Return opens the editor like F2.
    press(Qt::Key_Return, {}, expectEditor(u"BLESSED BE"_s, &reached));
    // Ctrl+N opens the editor with an empty title.
    press(Qt::Key_N, Qt::ControlModifier, expectEditor(QString(), &reached));
    press(Qt::Key_F4, {}, [](QWidget *w) {
        QVERIFY(qobject_cast<frmShowSong *>(w));
        w->close();
    });
    m_songs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_songs.get()));

    // No keeps the song; only the question's text is checked.
    m_prompter->answerMessage(QMessageBox::No);
    QTest::keyClick(rows(), Qt::Key_Delete);
    QVERIFY(m_prompter->askedMessage(
        u"Delete Song: BLESSED BE - Are you sure you want to permanently delete this song?"_s));
    // Delete in the search field deletes text, not a song.
    auto *search = m_songs->findChild<QLineEdit *>(u"txtSearch"_s);
    search->setFocus();
    QTest::keyClicks(search, u"ab"_s);
    QTest::keyClick(search, Qt::Key_Home);
    QTest::keyClick(search, Qt::Key_Delete);
    QCOMPARE(search->text(), u"b"_s);
    // Still one question: Delete in the search field asked nothing.
    QCOMPARE(m_prompter->asked().size(), 1);

    QTest::keyClick(rows(), Qt::Key_F5);
    // F5 reaches the callback exactly once.
    QCOMPARE(m_performCalls, 1);
}

void TestSongLibrary::listResizesWithTheWindow()
{
    library();
    m_songs->resize(800, 600);
    // The list is 240 twips narrower and 1200 twips shorter than the window; converting through
    // twips gives the same rounding as the layout.
    QTRY_COMPARE(rows()->width(), twipsToPixelsX(pixelsToTwipsX(800) - 240));
    QCOMPARE(rows()->height(), twipsToPixelsY(pixelsToTwipsY(600) - 1200));
    const QSize before = rows()->size();
    // Below the room the list needs, it keeps its last size instead of shrinking.
    m_songs->resize(60, 40);
    // QTRY waits because the resize may take effect only after events are processed.
    QTRY_COMPARE(m_songs->width(), 60);
    QCOMPARE(rows()->size(), before);
}

void TestSongLibrary::mainWindowOpensTheEditor()
{
    frmPerform main;
    // Skip keeps the about box from coming up during load.
    QVERIFY(main.load(frmPerform::AboutBox::Skip));
    main.show();
    SongListView *songs = main.findChild<SongListView *>(u"lvwSongs"_s);
    selectRows(songs, {2});
    // Toolbar, menu and context menu each reach edit; the editor's title is compared with the
    // row's own text.
    for (const char *name : {"edit", "mnEditEdit", "mnContextEditSong"}) {
        bool reached = false;
        ModalDriver driver({expectEditor(songs->text(2), &reached)});
        trigger(&main, name);
        QVERIFY2(reached, name);
    }
    for (const char *name : {"add", "mnEditAdd", "mnContextAddSong"}) {
        bool reached = false;
        ModalDriver driver({expectEditor(QString(), &reached)});
        trigger(&main, name);
        QVERIFY2(reached, name);
    }
    // Edit without a current row does nothing.
    songs->setCurrentRow(0);
    // A driver with no steps: any modal window that came up would count as unexpected.
    ModalDriver none({});
    TRIGGER(&main, "edit");
    QCOMPARE(none.unexpected(), 0);
}

void TestSongLibrary::mainWindowRefreshedAfterASave()
{
    frmPerform main;
    QVERIFY(main.load(frmPerform::AboutBox::Skip));
    main.show();
    // ZION is marked used by hand so the colours after the refresh can be checked.
    MarkUsed(3, UsageMarking::ByHand);
    auto *styles = main.findChild<ComboBox *>(u"cboSongStyles"_s);
    // Under HYMN only AMAZING GRACE shows.
    styles->selectEntry(styles->findText(u"HYMN"_s));
    SongListView *songs = main.findChild<SongListView *>(u"lvwSongs"_s);
    QCOMPARE(songs->rowCount(), 1);
    selectRows(songs, {1});
    {
        ModalDriver driver({[](QWidget *w) {
            auto *editor = qobject_cast<frmEditSong *>(w);
            QVERIFY(editor);
            // The title is typed in small letters and comes back in capitals.
            editor->findChild<QLineEdit *>(u"txtTitle"_s)->setText(u"amazing grace!"_s);
            editor->findChild<QPushButton *>(u"cmdOK"_s)->click();
        }});
        TRIGGER(&main, "edit");
        QVERIFY(driver.done());
        // After the save the list shows every song again, not only HYMN.
        QCOMPARE(titles(songs), (QStringList{u"AMAZING GRACE!"_s, u"BLESSED BE"_s, u"ZION"_s}));
    }
    // The refresh keeps each song's mark: only ZION has the used colour.
    QCOMPARE(colours(songs), (QList<int>{NoMarkColour, NoMarkColour, UsedColour}));

    // A style added from the editor is chosen in the main window's filter too.
    ModalDriver styleDriver({[this](QWidget *w) {
        auto *editor = qobject_cast<frmEditSong *>(w);
        QVERIFY(editor);
        // The answer is queued inside the step, just before the button that asks for it.
        m_prompter->answerInput(u"ballad"_s);
        editor->findChild<QPushButton *>(u"cmdStyleAdd"_s)->click();
        // The new style is the song's style now: a change to throw away.
        m_prompter->answerMessage(QMessageBox::Yes);
        editor->findChild<QPushButton *>(u"cmdCancel"_s)->click();
    }});
    TRIGGER(&main, "add");
    QVERIFY(styleDriver.done());
    QCOMPARE(styles->currentText(), u"BALLAD"_s);
    // The new style filters the main list even though the editor was cancelled, and no song has it
    // yet.
    QCOMPARE(songs->rowCount(), 0);
}

void TestSongLibrary::switchToTheLibraryAndBack()
{
    // Made on the heap and deleted on close, since the switch closes it and the test must not
    // delete it again.
    auto *main = new frmPerform;
    main->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(main->load(frmPerform::AboutBox::Skip));
    main->show();
    // A zoom index that the switch has to save and bring back.
    main->findChild<ComboBox *>(u"cboFontZoom"_s)->setCurrentIndex(3);
    TRIGGER(main, "editor");
    QVERIFY(visibleWindows<frmPerform>().isEmpty());
    // The main window's shutdown ran.
    QCOMPARE(readSetting(u"Zoom"_s, u"0"_s), u"3"_s);
    const QList<frmSongs *> libraries = visibleWindows<frmSongs>();
    QCOMPARE(libraries.size(), 1);
    frmSongs *songs = libraries.first();
    // The library lists all three songs.
    QCOMPARE(songs->findChild<SongListView *>(u"lvwSongs"_s)->rowCount(), 3);

    bool aboutShown = false;
    // The step closes the about box that comes up on the way back.
    ModalDriver driver({[&aboutShown](QWidget *w) {
        aboutShown = qobject_cast<frmAbout *>(w) != nullptr;
        w->close();
    }});
    // Follows the library until it is deleted.
    QPointer<frmSongs> closing(songs);
    TRIGGER(songs, "perform");
    QVERIFY(aboutShown);
    QVERIFY(visibleWindows<frmSongs>().isEmpty());
    const QList<frmPerform *> mains = visibleWindows<frmPerform>();
    QCOMPARE(mains.size(), 1);
    // lvwSongList starts with no rows in the new performer window.
    QCOMPARE(mains.first()->findChild<SongListView *>(u"lvwSongList"_s)->rowCount(), 0);
    // The zoom comes back from the setting saved on the way out.
    QCOMPARE(mains.first()->findChild<ComboBox *>(u"cboFontZoom"_s)->currentIndex(), 3);
    // The library is deleted later, by the event loop, so QTRY waits for the pointer to clear.
    QTRY_VERIFY(!closing);
}

QTEST_MAIN(TestSongLibrary)
#include "tst_songlibrary.moc"
