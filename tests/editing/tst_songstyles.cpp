// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "ListContents.h"
#include "ListFills.h"
#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "TempDatabase.h"
#include "frmPerform.h"
#include "frmSongStyles.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Every test starts with two styles, 1 HYMN and 2 WORSHIP, and three songs: AMAZING GRACE
// (HYMN), AWESOME GOD (WORSHIP) and ZION (no style).
class TestSongStyles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheStoredStyles();
    void addStoresTheAnswerInCapitals_data();
    void addStoresTheAnswerInCapitals();
    void editAndDeleteAnyEntry();
    void nothingChangesWithoutAnAnswer();
    void deletingAStyleInUseLeavesItsSongs();
    void refusedChangeIsShown_data();
    void refusedChangeIsShown();
    void mainWindowFilterShowsAllAfterAChange();

private:
    // The stored styles as "id:description", by id.
    QStringList stored();
    QStringList shown() const;
    QListWidget *list() const;
    void click(const char *button) const;
    void select(int row) const;

    // Each test gets its own database; AddStyle and SaveSong in init write to it.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<frmSongStyles> m_dialog;
    // Counts stylesChanged emissions; made before the dialog is shown so none is missed.
    std::unique_ptr<QSignalSpy> m_changes;
};

void TestSongStyles::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    QVERIFY(AddStyle(u"HYMN"_s));
    QVERIFY(AddStyle(u"WORSHIP"_s));
    // The fifth argument is the style id: 1 HYMN, 2 WORSHIP, 0 none.
    QVERIFY(SaveSong(u"AMAZING GRACE"_s, u"G Major"_s, u"words"_s, {}, 1, 0));
    QVERIFY(SaveSong(u"AWESOME GOD"_s, u"G Major"_s, u"words"_s, {}, 2, 0));
    QVERIFY(SaveSong(u"ZION"_s, u"G Major"_s, u"words"_s, {}, 0, 0));
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dialog = std::make_unique<frmSongStyles>();
    m_changes = std::make_unique<QSignalSpy>(m_dialog.get(), &frmSongStyles::stylesChanged);
    m_dialog->show();
    // Waits until the dialog is on screen so clicks and keys reach it.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void TestSongStyles::cleanup()
{
    // The spy goes before the dialog it watches.
    m_changes.reset();
    m_dialog.reset();
    // Read before the prompter goes and compared last, so a leftover answer fails the test only
    // after everything is torn down.
    const int unused = m_prompter->unusedAnswers();
    m_prompter.reset();
    m_db.reset();
    QCOMPARE(unused, 0);
}

QStringList TestSongStyles::stored()
{
    // Reads the table through the main connection, apart from the dialog, so it shows what was
    // really stored.
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    if (!query.exec(u"SELECT SongStyleID, Description FROM SongStyles ORDER BY SongStyleID"_s))
        return {u"query failed"_s};
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + u':' + query.value(1).toString();
    return rows;
}

// What the list shows, as "id:description", in its order.
QStringList TestSongStyles::shown() const
{
    QStringList rows;
    for (int i = 0; i < list()->count(); ++i)
        rows << list()->item(i)->data(Qt::UserRole).toString() + u':' + list()->item(i)->text();
    return rows;
}

QListWidget *TestSongStyles::list() const
{
    return m_dialog->findChild<QListWidget *>(u"lstSongStyles"_s);
}

void TestSongStyles::click(const char *button) const
{
    // A failed check returns from this helper only.
    QPushButton *b = m_dialog->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY2(b, button);
    b->click();
}

void TestSongStyles::select(int row) const
{
    // Setting the current row also selects it; edit and delete act on the selection, so this is
    // checked.
    list()->setCurrentRow(row);
    QVERIFY(list()->item(row)->isSelected());
}

void TestSongStyles::showsTheStoredStyles()
{
    QCOMPARE(m_dialog->windowTitle(), u"Song Styles"_s);
    QCOMPARE(shown(), (QStringList{u"1:HYMN"_s, u"2:WORSHIP"_s}));
    // Nothing is selected when the dialog opens.
    QVERIFY(list()->selectedItems().isEmpty());
    const std::pair<const char *, QString> buttons[] = {{"cmdAdd", u"Add"_s},
                                                        {"cmdEdit", u"Edit"_s},
                                                        {"cmdDelete", u"Delete"_s},
                                                        {"cmdClose", u"Close"_s}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(m_dialog->findChild<QPushButton *>(QLatin1String(name))->text(), caption);

    click("cmdClose");
    // Close hides the dialog; show brings it back for the Escape check.
    QVERIFY(!m_dialog->isVisible());
    m_dialog->show();
    // Escape pressed in the list also hides it.
    QTest::keyClick(list(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
}

void TestSongStyles::addStoresTheAnswerInCapitals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("small letters") << u"ballad"_s << u"BALLAD"_s;
    QTest::newRow("apostrophe") << u"rock 'n' roll"_s << u"ROCK 'N' ROLL"_s;
    // An existing name is not refused: a second HYMN is stored under id 3.
    QTest::newRow("an existing name") << u"Hymn"_s << u"HYMN"_s;
    // Unlike song titles, the spaces are kept; only the letters change.
    QTest::newRow("spaces kept") << u" slow "_s << u" SLOW "_s;
}

void TestSongStyles::addStoresTheAnswerInCapitals()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    m_prompter->answerInput(typed);
    click("cmdAdd");
    // Exactly one question, an input box.
    QCOMPARE(m_prompter->asked().size(), 1);
    const ScriptedPrompter::Question &asked = m_prompter->asked().first();
    QCOMPARE(asked.kind, ScriptedPrompter::Kind::Input);
    QCOMPARE(asked.text, u"Style Description"_s);
    // The prompt's title begins with a space.
    QCOMPARE(asked.title, u" Add Song Style"_s);
    QCOMPARE(asked.defaultText, QString());
    const QStringList expected = {u"1:HYMN"_s, u"2:WORSHIP"_s, u"3:"_s + stored};
    QCOMPARE(this->stored(), expected);
    QCOMPARE(shown(), expected);
    // One emission for the successful add.
    QCOMPARE(m_changes->size(), 1);
}

void TestSongStyles::editAndDeleteAnyEntry()
{
    // The first entry, by the button.
    select(0);
    m_prompter->answerInput(u"anthem"_s);
    click("cmdEdit");
    QCOMPARE(m_prompter->asked().last().title, u" Edit Song Style"_s);
    QCOMPARE(m_prompter->asked().last().defaultText, u"HYMN"_s);
    QCOMPARE(stored(), (QStringList{u"1:ANTHEM"_s, u"2:WORSHIP"_s}));
    QCOMPARE(shown(), stored());
    // After an edit nothing is selected, so the next edit needs a new selection.
    QVERIFY(list()->selectedItems().isEmpty());

    // The last one, by a double click.
    m_prompter->answerInput(u"Praise"_s);
    const QRect last = list()->visualItemRect(list()->item(1));
    // The first click, then the second one that makes it a double click.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, last.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, last.center());
    // The box comes filled with the current description.
    QCOMPARE(m_prompter->asked().last().defaultText, u"WORSHIP"_s);
    QCOMPARE(stored(), (QStringList{u"1:ANTHEM"_s, u"2:PRAISE"_s}));

    select(0);
    // Yes confirms; No is the default.
    m_prompter->answerMessage(QMessageBox::Yes);
    click("cmdDelete");
    QVERIFY(m_prompter->askedMessage(u"Delete Song Style: ANTHEM - Are you sure?"_s,
                                     Prompter::Icon::Question, u"Delete Song Style"_s,
                                     QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(m_prompter->asked().last().defaultButton, QMessageBox::No);
    QCOMPARE(stored(), QStringList{u"2:PRAISE"_s});
    QCOMPARE(shown(), stored());
    // Three changes: two edits and one delete.
    QCOMPARE(m_changes->size(), 3);
}

void TestSongStyles::nothingChangesWithoutAnAnswer()
{
    // Nothing selected: edit and delete ask nothing.
    click("cmdEdit");
    click("cmdDelete");
    QCOMPARE(m_prompter->asked().size(), 0);

    // An empty answer cancels the add, and below the edit; No cancels the delete.
    m_prompter->answerInput({});
    click("cmdAdd");
    select(1);
    m_prompter->answerInput({});
    click("cmdEdit");
    m_prompter->answerMessage(QMessageBox::No);
    click("cmdDelete");
    // Three questions, nothing stored and no signal.
    QCOMPARE(m_prompter->asked().size(), 3);
    QCOMPARE(stored(), (QStringList{u"1:HYMN"_s, u"2:WORSHIP"_s}));
    QCOMPARE(m_changes->size(), 0);

    // An empty list: nothing to delete.
    QVERIFY(execute(u"DELETE FROM SongStyles"_s));
    frmSongStyles empty;
    QCOMPARE(empty.findChild<QListWidget *>(u"lstSongStyles"_s)->count(), 0);
    empty.findChild<QPushButton *>(u"cmdDelete"_s)->click();
    // Still three: delete on an empty list asked nothing.
    QCOMPARE(m_prompter->asked().size(), 3);
}

void TestSongStyles::deletingAStyleInUseLeavesItsSongs()
{
    select(0);
    m_prompter->answerMessage(QMessageBox::Yes);
    click("cmdDelete");
    QCOMPARE(stored(), QStringList{u"2:WORSHIP"_s});

    // The song keeps the id and shows no style; a style added later never takes that id, so the
    // song does not quietly change style.
    Song song;
    // FindSong returns 1, so song 1 is still stored with style id 1.
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongStyleID, 1);
    m_prompter->answerInput(u"hymn"_s);
    click("cmdAdd");
    // The new HYMN gets id 3, not the freed id 1.
    QCOMPARE(stored(), (QStringList{u"2:WORSHIP"_s, u"3:HYMN"_s}));
    SongListView view;
    QVERIFY(FillSongView(&view, 0, u"-"_s));
    // All three songs are listed; the song whose style was deleted shows "< None >" like a song
    // with none.
    QCOMPARE(view.rowCount(), 3);
    QCOMPARE(view.text(1), u"AMAZING GRACE"_s);
    QCOMPARE(view.subItem(1, 2), u"< None >"_s);
    QCOMPARE(view.subItem(2, 2), u"WORSHIP"_s);
}

void TestSongStyles::refusedChangeIsShown_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("button");
    // Each row names the statement the trigger refuses and the button that issues it.
    QTest::newRow("add") << u"INSERT"_s << u"cmdAdd"_s;
    QTest::newRow("edit") << u"UPDATE"_s << u"cmdEdit"_s;
    QTest::newRow("delete") << u"DELETE"_s << u"cmdDelete"_s;
}

void TestSongStyles::refusedChangeIsShown()
{
    QFETCH(QString, event);
    QFETCH(QString, button);
    // Another program added a style since the list was filled: the list is rebuilt from what is
    // stored.
    QVERIFY(execute(u"INSERT INTO SongStyles (Description) VALUES ('LATIN')"_s));
    // Every statement of that kind on SongStyles now fails with the message "refused".
    QVERIFY(execute(refusingTrigger(event + u" ON SongStyles"_s, {}, u"refused"_s)));
    select(0);
    // Delete needs a Yes, add and edit an input; each then gets Ok for the error box.
    if (button == u"cmdDelete")
        m_prompter->answerMessage(QMessageBox::Yes);
    else
        m_prompter->answerInput(u"ballad"_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    click(qPrintable(button));

    // The error box has no icon and no title and shows the last error number before the message.
    QVERIFY(m_prompter->askedMessage(u"Error: "_s + QString::number(LastErrorNumber()) +
                                         u" - refused"_s,
                                     Prompter::Icon::None, QString(), QMessageBox::Ok));
    const QStringList expected = {u"1:HYMN"_s, u"2:WORSHIP"_s, u"3:LATIN"_s};
    // The table is unchanged, but the list now holds LATIN, so it was rebuilt from storage after
    // the failure.
    QCOMPARE(stored(), expected);
    QCOMPARE(shown(), expected);
    // The signal still fires once although the change was refused.
    QCOMPARE(m_changes->size(), 1);
    // The dialog stays open after the error.
    QVERIFY(m_dialog->isVisible());
}

void TestSongStyles::mainWindowFilterShowsAllAfterAChange()
{
    // Only the dialog opened from the main window exists during this test.
    m_dialog.reset();
    // The main window loads the same temporary database through this setting.
    writeSetting(u"Database"_s, m_db->path());
    frmPerform window;
    QVERIFY(window.load(frmPerform::AboutBox::Skip));
    window.show();
    auto *filter = window.findChild<ComboBox *>(u"cboSongStyles"_s);
    auto *songs = window.findChild<SongListView *>(u"lvwSongs"_s);
    filter->selectEntry(filter->findText(u"WORSHIP"_s));
    // Under WORSHIP only AWESOME GOD shows.
    QCOMPARE(songs->rowCount(), 1);

    // The answer for the add prompt is queued before the dialog opens.
    m_prompter->answerInput(u"gospel"_s);
    ModalDriver driver({[&](QWidget *w) {
        // The step checks by object name that it got the style dialog.
        QCOMPARE(w->objectName(), u"frmSongStyles"_s);
        w->findChild<QPushButton *>(u"cmdAdd"_s)->click();
        // Rebuilt while the dialog is still open.
        QCOMPARE(entriesOf(*filter),
                 (QStringList{u"< ALL >"_s, u"GOSPEL"_s, u"HYMN"_s, u"WORSHIP"_s}));
        // The filter goes back to "< ALL >" and all three songs show, with GOSPEL sorted before
        // HYMN.
        QCOMPARE(filter->currentText(), u"< ALL >"_s);
        QCOMPARE(songs->rowCount(), 3);
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    QAction *command = window.findChild<QAction *>(u"mnEditSongStyles"_s);
    QVERIFY(command && command->isEnabled());
    command->trigger();
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpected(), 0);
    // No modal window is left once the command returns.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestSongStyles)
#include "tst_songstyles.moc"
