// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordColour.h"
#include "Colours.h"
#include "ComboBox.h"
#include "ModalDriver.h"
#include "ProgramValues.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "ScriptedPrompter.h"
#include "SongChords.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "TempDatabase.h"
#include "TextColours.h"
#include "Twips.h"
#include "frmEditSong.h"
#include "frmShowSong.h"
#include "frmSongs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextBlock>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Default chord and words colours in 0xBBGGRR order: 255 is red, 0 black; init checks that
// programValues starts with them.
constexpr int Chord = 255;
constexpr int Text = 0;

QString rtfOf(const QString &plain)
{
    // A RichTextBox turns the plain text into the stored words format, so songs saved directly
    // match what the editor would write.
    RichTextBox box;
    box.setPlainText(plain);
    return box.storedWords();
}

Song stored(int songId)
{
    Song song;
    // Any result other than exactly one found song aborts the whole run with qFatal, not just the
    // current test.
    if (FindSong(songId, song) != 1)
        qFatal("song %d not stored", songId);
    return song;
}

int queryInt(const QString &statement)
{
    // Uses the program's main connection, so it sees the same file and state as the code under
    // test; the value is the first column of the first row, and a failing or empty query aborts
    // the run.
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    if (!query.exec(statement) || !query.next())
        qFatal("%s failed", qPrintable(statement));
    return query.value(0).toInt();
}

int songCount()
{
    return queryInt(u"SELECT COUNT(*) FROM Songs"_s);
}

int lastSongId()
{
    // The highest SongID is taken as the song saved last, which holds as long as new songs get
    // higher ids.
    return queryInt(u"SELECT MAX(SongID) FROM Songs"_s);
}

// The songs' titles in SongID order.
QStringList storedTitles()
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    QStringList titles;
    // A failing query gives an empty list instead of aborting.
    if (query.exec(u"SELECT SongTitle FROM Songs ORDER BY SongID"_s)) {
        while (query.next())
            titles << query.value(0).toString();
    }
    return titles;
}

// Runs a statement on the file through a connection of its own, as another leader's program would.
bool runElsewhere(const QString &path, const QString &statement)
{
    bool ok = false;
    {
        // The connection lives only inside this block, so every handle to it is gone before
        // removeDatabase; Qt warns and keeps the connection in use if one still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"elsewhere"_s);
        db.setDatabaseName(path);
        // ok is true only if the file opened and the statement ran.
        ok = db.open() && QSqlQuery(db).exec(statement);
    }
    QSqlDatabase::removeDatabase(u"elsewhere"_s);
    return ok;
}

// The formatting of length characters from start, as the box reads it.
struct Run
{
    // Empty when the characters in the range do not share one colour, as over a chord and words
    // together.
    std::optional<int> colour;
    // Empty when the range is partly bold and partly not.
    std::optional<bool> bold;
};
Run runAt(RichTextBox *box, int start, int length)
{
    // Moves the box's real selection, so typing and formatting after this call act where it leaves
    // it.
    box->setSelStart(start);
    box->setSelLength(length);
    return {box->SelColor(), box->SelBold()};
}

} // namespace

// Styles 1 HYMN and 2 WORSHIP; one song, "FIRST" (id 1), of style 1.
class TestEditSong : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadDefaults();
    void splitShapeOnLoad();
    void storedShape_data();
    void storedShape();
    void titleUpperCasedWhenWordsMissing();
    void apostrophesStoredAsTyped();
    void keyChoicePresetsTransposition_data();
    void keyChoicePresetsTransposition();
    void unknownStoredKeyIsKept();
    void deletedStyleSavedAsNone();
    void previewPassesBothPanes();
    void previewChecks();
    void chordToggleTwice();
    void pasteAsSongTextColoursChordLines();
    void mixedSelection();
    void formatBarFollowsSelection();
    void keyboardFormatting();
    void invalidSize();
    void colourSwatch();
    void leavingTheSizeBoxKeepsMixedSizes();
    void clickChoosesTheActiveBox();
    void tabTypesATabInTheWords();
    void everyButtonHasItsOwnAltKey();
    void okFromTheKeyboard_data();
    void okFromTheKeyboard();
    void wordsTakeTheRoomOfALargerWindow();
    void styleButtonsInertWithoutAStyle();
    void styleAddedSelectedEverywhere();
    void styleEditAndDelete();
    void styleQuestionsNameTheWholeStyle();
    void styleFailureStillRebuilds();
    void roundTripWithTransposition();
    void colourSettingsShowButStoreTheSongColours();
    void transpositionOffersTheNewKey();
    void loadedTextIsNeverCut();
    void undoTakesBackOneCommand();
    void songNotFoundSavesAsNew();
    void unreadableSongOpensNoEditor();
    void songDeletedMeanwhileSavesAsNew();
    void songChangedElsewhereAsksFirst_data();
    void songChangedElsewhereAsksFirst();
    void saveFailuresKeepTheWindow_data();
    void saveFailuresKeepTheWindow();
    void cancelStoresNothing();
    void unchangedWindowClosesAtOnce();
    void okWithoutChangesOnlyCloses();
    void detailsAreCheckedSavedAndAskedAbout();

private:
    frmEditSong *editor()
    {
        // Each call destroys the previous editor and shows a new one; the caller must still call
        // prepareAdd or prepareEdit.
        m_window = std::make_unique<frmEditSong>();
        m_window->show();
        return m_window.get();
    }
    template <typename T> T *child(const char *name)
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        // A missing control aborts the whole run, so a renamed object name shows up at once.
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    QLineEdit *title() { return child<QLineEdit>("txtTitle"); }
    QLineEdit *notes() { return child<QLineEdit>("txtNotes"); }
    ComboBox *combo(const char *name) { return child<ComboBox>(name); }
    void choose(const char *name, const QString &text)
    {
        ComboBox *c = combo(name);
        // Only an exact, case-sensitive match counts; a missing entry aborts the run.
        const int at = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at < 0)
            qFatal("no entry %s", qPrintable(text));
        c->selectEntry(at);
    }
    // Index 0 is the left, or only, words box; index 1 is the right pane.
    RichTextBox *box(int index) { return m_window->rtfWords(index); }
    void click(const char *name) { child<QPushButton>(name)->click(); }
    // A new song with a title and words, ready for OK.
    void typeSong(const QString &songTitle, const QString &words)
    {
        // Opens an Add window; the words are typed into the left box as key presses.
        editor()->prepareAdd();
        title()->setText(songTitle);
        QTest::keyClicks(box(0), words);
    }
    // Only valid after at least one question has been asked.
    const ScriptedPrompter::Question &lastQuestion() { return m_prompter->asked().last(); }

    // Destroyed last in cleanup, after the windows that read from it.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<frmEditSong> m_window;
    // Library window, for tests that check how the editor updates it.
    std::unique_ptr<frmSongs> m_songs;
};

void TestEditSong::init()
{
    // Reset so the shown colours match Chord and Text, which the tests compare with.
    programValues() = ProgramValues{};
    QCOMPARE(programValues().ChordCol, Chord);
    QCOMPARE(programValues().TextCol, Text);
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    // Styles get ids 1 and 2 in this order; later tests rely on HYMN being 1 and WORSHIP 2.
    QVERIFY(AddStyle(u"HYMN"_s));
    QVERIFY(AddStyle(u"WORSHIP"_s));
    // The only song, id 1, with key G Major, notes "n" and style 1.
    QVERIFY(SaveSong(u"FIRST"_s, u"G Major"_s, rtfOf(u"first words"_s), u"n"_s, 1, 0));
    m_prompter = std::make_unique<ScriptedPrompter>();
}

void TestEditSong::cleanup()
{
    // Windows go first, before the database they read from; an answer left unused fails the test.
    m_window.reset();
    m_songs.reset();
    QCOMPARE(m_prompter->unusedAnswers(), 0);
    m_prompter.reset();
    m_db.reset();
}

void TestEditSong::loadDefaults()
{
    editor()->prepareAdd();
    QCOMPARE(m_window->windowTitle(), u"Add New Song"_s);
    QCOMPARE(m_window->EditMode(), u"ADD"_s);
    QCOMPARE(combo("cboKey")->currentText(), u"Unknown Key"_s);
    // 31 keys are listed for a new song; a stored key outside the list adds a 32nd.
    QCOMPARE(combo("cboKey")->count(), 31);
    QCOMPARE(combo("cboFromKey")->currentText(), u"C"_s);
    QCOMPARE(combo("cboToKey")->currentText(), u"C"_s);
    QCOMPARE(combo("cboSongStyles")->itemText(0), u"< NONE >"_s);
    QCOMPARE(combo("cboSongStyles")->currentIndex(), 0);
    QCOMPARE(combo("cboFont")->currentText(), u"Arial"_s);
    QCOMPARE(combo("cboSize")->currentText(), u"10"_s);
    // The size list holds 11 entries, with 10 chosen for a new song.
    QCOMPARE(combo("cboSize")->count(), 11);
    QCOMPARE(child<QPushButton>("cmdQuick")->text(), u"C&hords"_s);
    QCOMPARE(child<QPushButton>("cmdQuick")->toolTip(), u"Shortcut - F5"_s);
    QCOMPARE(child<QLabel>("cmdColour")->toolTip(), u"Font Colour"_s);
    QCOMPARE(m_window->swatchColour(), Text);
    QCOMPARE(box(0)->SelColor(), Text);
    QCOMPARE(box(0)->SelBold(), false);
    QCOMPARE(box(0)->SelFontSize(), 10.0);
    QCOMPARE(m_window->ActiveWordsBox(), 0);
    // Design positions, in twips.
    QCOMPARE(child<QPushButton>("cmdOK")->geometry(), twipsToPixels(QRect(8760, 8160, 1215, 375)));
    QCOMPARE(box(0)->geometry(), twipsToPixels(QRect(960, 1320, 10335, 6375)));
    // The right pane starts at 6120 twips and is 5175 wide, so it ends at 11295, where the
    // full-width left box (960 + 10335) also ends.
    QCOMPARE(box(1)->geometry(), twipsToPixels(QRect(6120, 1320, 5175, 6375)));
    QCOMPARE(child<QCheckBox>("chkDualScreen")->text(), u"&Split Screen"_s);
    QCOMPARE(child<QPushButton>("cmdTranspose")->text(), u"> &Transpose >"_s);
}

void TestEditSong::splitShapeOnLoad()
{
    // 0xAC separates the left and right panes' words; text after a second separator is not shown
    // in either box.
    QVERIFY(SaveSong(u"TWO PANES"_s, u"D Major"_s,
                     rtfOf(u"left words"_s) + QChar(0xAC) + rtfOf(u"right words"_s) + QChar(0xAC) +
                         u"ignored"_s,
                     u"notes"_s, 0, 0));
    editor()->prepareEdit(lastSongId());
    QCOMPARE(m_window->windowTitle(), u"Edit Song"_s);
    QVERIFY(child<QCheckBox>("chkDualScreen")->isChecked());
    // With the split on, the left box narrows to 5175 twips, the right pane's width.
    QCOMPARE(box(0)->width(), twipsToPixelsX(5175));
    QCOMPARE(box(0)->Text(), u"left words"_s);
    QCOMPARE(box(1)->Text(), u"right words"_s);
    QCOMPARE(title()->text(), u"TWO PANES"_s);
    QCOMPARE(notes()->text(), u"notes"_s);
    QCOMPARE(combo("cboKey")->currentText(), u"D Major"_s);
    // The key presets both transposition lists.
    QCOMPARE(combo("cboFromKey")->currentText(), u"D"_s);
    child<QCheckBox>("chkDualScreen")->setChecked(false);
    // Unchecking widens the left box back to 10335 twips, over the right pane.
    QCOMPARE(box(0)->width(), twipsToPixelsX(10335));
    // The right pane stays visible, only covered.
    QVERIFY(box(1)->isVisible());
}

void TestEditSong::storedShape_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("splitScreen");
    QTest::addColumn<bool>("split");
    // A blank or space-only right box stores no separator even with the split on; text in the
    // right box is stored with the split off too.
    QTest::newRow("blank right box, split on") << QString() << true << false;
    QTest::newRow("spaces in the right box, split on") << u"   "_s << true << false;
    QTest::newRow("text in the right box, split off") << u"chorus"_s << false << true;
    QTest::newRow("text in the right box, split on") << u"chorus"_s << true << true;
}

void TestEditSong::storedShape()
{
    QFETCH(QString, right);
    QFETCH(bool, splitScreen);
    QFETCH(bool, split);
    typeSong(u"shape"_s, u"verse"_s);
    child<QCheckBox>("chkDualScreen")->setChecked(splitScreen);
    QTest::keyClicks(box(1), right);
    m_window->cmdOK_Click();
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    const Song song = stored(lastSongId());
    // One separator when the right pane is stored, none otherwise.
    QCOMPARE(song.Words.count(QChar(0xAC)), split ? 1 : 0);
    RichTextBox check;
    // Section 0 is the left pane; section 1 onward is everything after the first separator.
    check.setTextRTF(song.Words.section(QChar(0xAC), 0, 0));
    QCOMPARE(check.Text(), u"verse"_s);
    if (split) {
        check.setTextRTF(song.Words.section(QChar(0xAC), 1));
        QCOMPARE(check.Text(), right);
    }
}

void TestEditSong::titleUpperCasedWhenWordsMissing()
{
    editor()->prepareAdd();
    // The title is trimmed and upper-cased when OK is pressed, even though the missing words stop
    // the save.
    title()->setText(u"  morning song  "_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    m_window->cmdOK_Click();
    QVERIFY(m_prompter->askedMessage(u"Please enter the words of the song."_s,
                                     Prompter::Icon::Exclamation, u"Missing Song Words"_s));
    QCOMPARE(title()->text(), u"MORNING SONG"_s);
    QVERIFY(m_window->isVisible());
    QCOMPARE(songCount(), 1);

    // A title of only spaces trims to empty and is reported as missing.
    title()->setText(u"   "_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    m_window->cmdOK_Click();
    QVERIFY(m_prompter->askedMessage(u"Please enter the title of the song."_s,
                                     Prompter::Icon::Exclamation, u"Missing Song Title"_s));
    QCOMPARE(title()->text(), QString());
    QCOMPARE(songCount(), 1);
}

void TestEditSong::apostrophesStoredAsTyped()
{
    typeSong(u" it's mine "_s, u"God's love"_s);
    notes()->setText(u" don't rush "_s);
    choose("cboSongStyles", u"WORSHIP"_s);
    m_window->cmdOK_Click();
    const Song song = stored(lastSongId());
    // The title is trimmed and upper-cased; the notes below are trimmed and keep their case.
    QCOMPARE(song.SongTitle, u"IT'S MINE"_s);
    QCOMPARE(song.Notes, u"don't rush"_s);
    // With no key chosen the song is stored with "Unknown Key".
    QCOMPARE(song.SongKey, u"Unknown Key"_s);
    QCOMPARE(song.SongStyleID, 2);
    RichTextBox check;
    check.setTextRTF(song.Words);
    QCOMPARE(check.Text(), u"God's love"_s);
}

void TestEditSong::keyChoicePresetsTransposition_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note");
    // "Unknown Key" and "Cb Major" leave both lists on D, their setting before the key is chosen.
    QTest::newRow("Unknown Key leaves them") << u"Unknown Key"_s << u"D"_s;
    QTest::newRow("F# Minor") << u"F# Minor"_s << u"F#"_s;
    // The transposition lists have no Cb, so this key presets nothing.
    QTest::newRow("Cb Major is no note and leaves them") << u"Cb Major"_s << u"D"_s;
    QTest::newRow("Bb Minor") << u"Bb Minor"_s << u"Bb"_s;
}

void TestEditSong::keyChoicePresetsTransposition()
{
    QFETCH(QString, key);
    QFETCH(QString, note);
    editor()->prepareAdd();
    // Both lists are set to D first, so a list left unchanged differs from one that was preset.
    choose("cboFromKey", u"D"_s);
    choose("cboToKey", u"D"_s);
    choose("cboKey", key);
    QCOMPARE(combo("cboFromKey")->currentText(), note);
    QCOMPARE(combo("cboToKey")->currentText(), note);
}

void TestEditSong::unknownStoredKeyIsKept()
{
    QVERIFY(SaveSong(u"MODAL"_s, u"D Dorian"_s, rtfOf(u"w"_s), {}, 0, 0));
    const int id = lastSongId();
    editor()->prepareEdit(id);
    // The stored key is not among the 31 listed keys, so it is added as a 32nd entry and selected.
    QCOMPARE(combo("cboKey")->count(), 32);
    QCOMPARE(combo("cboKey")->currentText(), u"D Dorian"_s);
    m_window->cmdOK_Click();
    QCOMPARE(stored(id).SongKey, u"D Dorian"_s);

    editor()->prepareEdit(id);
    choose("cboKey", u"G Major"_s);
    m_window->cmdOK_Click();
    QCOMPARE(stored(id).SongKey, u"G Major"_s);
}

void TestEditSong::deletedStyleSavedAsNone()
{
    QVERIFY(SaveSong(u"ORPHAN"_s, u"A Major"_s, rtfOf(u"w"_s), {}, 2, 0));
    const int id = lastSongId();
    // The style is deleted after the song was saved, so the song refers to a style that is gone.
    QVERIFY(DeleteStyle(2));
    editor()->prepareEdit(id);
    QCOMPARE(combo("cboSongStyles")->currentText(), u"< NONE >"_s);
    // Saved with any change; OK without one writes nothing.
    notes()->setText(u"n"_s);
    // Changing the notes makes OK write the song.
    m_window->cmdOK_Click();
    // Stored with 0, the id of "< NONE >".
    QCOMPARE(stored(id).SongStyleID, 0);
}

void TestEditSong::previewPassesBothPanes()
{
    typeSong(u"  preview me "_s, u"la la"_s);
    notes()->setText(u"  soft  "_s);
    QString shownLeft;
    // Starts non-empty, so the empty result below shows that the preview set it.
    QString shownRight = u"unset"_s;
    QString shownTitle;
    // The step runs while the preview opened by cmdView_Click is modal: it reads both panes and
    // the title, then closes the window.
    ModalDriver driver({[&](QWidget *w) {
        auto *view = qobject_cast<frmShowSong *>(w);
        QVERIFY(view);
        shownLeft = view->rtfWords()->Text();
        shownRight = view->rtfWords2()->Text();
        shownTitle = view->findChild<QLabel *>(u"lblTitle"_s)->text();
        w->close();
    }});
    m_window->cmdView_Click();
    QVERIFY(driver.done());
    QCOMPARE(shownLeft, u"la la"_s);
    QCOMPARE(shownRight, QString());
    QVERIFY2(shownTitle.startsWith(u"PREVIEW ME"_s), qPrintable(shownTitle));
    // The preview trims and upper-cases the title and trims the notes in the editor itself, yet
    // stores nothing: the count stays 1.
    QCOMPARE(title()->text(), u"PREVIEW ME"_s);
    QCOMPARE(notes()->text(), u"soft"_s);
    QCOMPARE(songCount(), 1);
}

void TestEditSong::previewChecks()
{
    // Words only in the right box do not preview.
    editor()->prepareAdd();
    // Words are typed only into the right box, which does not count as words for the preview.
    title()->setText(u"x"_s);
    QTest::keyClicks(box(1), u"right"_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    m_window->cmdView_Click();
    QVERIFY(m_prompter->askedMessage(u"Please enter the words of the song."_s,
                                     Prompter::Icon::Exclamation, u"Missing Song Words"_s));
}

void TestEditSong::chordToggleTwice()
{
    editor()->prepareAdd();
    QPushButton *quick = child<QPushButton>("cmdQuick");
    // F5 switches the caret's formatting to chords: red and bold, the button caption changes to
    // Words, the Bold button shows bold and the swatch shows the chord colour.
    QTest::keyClick(box(0), Qt::Key_F5);
    QCOMPARE(box(0)->SelColor(), Chord);
    QCOMPARE(box(0)->SelBold(), true);
    QCOMPARE(quick->text(), u"&Words"_s);
    QVERIFY(child<QPushButton>("cmdBold")->font().bold());
    QCOMPARE(m_window->swatchColour(), Chord);
    QTest::keyClick(box(0), Qt::Key_F5);
    QCOMPARE(box(0)->SelColor(), Text);
    QCOMPARE(box(0)->SelBold(), false);
    QCOMPARE(quick->text(), u"C&hords"_s);
    QVERIFY(!child<QPushButton>("cmdBold")->font().bold());
    QCOMPARE(m_window->swatchColour(), Text);
    // Text typed between the presses is a chord.
    QTest::keyClick(box(0), Qt::Key_F5);
    // "Am" is typed between two F5 presses, so positions 0 and 1 are a chord and " word" after
    // them is words.
    QTest::keyClicks(box(0), u"Am"_s);
    QTest::keyClick(box(0), Qt::Key_F5);
    QTest::keyClicks(box(0), u" word"_s);
    const Run chord = runAt(box(0), 0, 2);
    QCOMPARE(chord.colour, Chord);
    QCOMPARE(chord.bold, true);
    const Run words = runAt(box(0), 3, 4);
    QCOMPARE(words.colour, Text);
    QCOMPARE(words.bold, false);
}

void TestEditSong::pasteAsSongTextColoursChordLines()
{
    editor()->prepareAdd();
    // Waits for the window to be active, so that the focus and the shortcut reach the box.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    box(0)->setFocus();
    QGuiApplication::clipboard()->setText(u"G     D/F#\r\nAmazing grace\r\nAm I lost"_s);
    // Ctrl+Shift+V pastes as song text: chord lines are coloured and bold, other lines stay words.
    QTest::keyClick(box(0), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // Placed by measure: the chord stays over the "g" it was typed over in fixed-pitch text.
    QCOMPARE(box(0)->Text(), u"G         D/F#\r\nAmazing grace\r\nAm I lost"_s);
    // The second chord, D/F#, moved from column 6 of the clipboard text to column 10.
    const std::pair<int, int> chords[] = {{0, 1}, {10, 4}};
    for (const auto &[start, length] : chords) {
        const Run run = runAt(box(0), start, length);
        QCOMPARE(run.colour, Chord);
        QCOMPARE(run.bold, true);
    }
    // A line of words that starts like a chord stays words.
    for (const auto &[start, length] : {std::pair(16, 13), std::pair(31, 9)}) {
        const Run run = runAt(box(0), start, length);
        QCOMPARE(run.colour, Text);
        QCOMPARE(run.bold, false);
    }

    // The words' context menu offers the same beside Paste, for either box.
    std::unique_ptr<QMenu> menu(m_window->rtfWords_ContextMenu(1));
    // The menu for box 1 is built on request and owned here through the unique_ptr.
    QAction *paste = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == u"Paste as Song Text")
            paste = action;
    }
    QVERIFY(paste && paste->isEnabled());
    QGuiApplication::clipboard()->setText(u"Em"_s);
    paste->trigger();
    // The Paste as Song Text entry pastes into box 1, the box the menu was built for, and colours
    // "Em" as a chord.
    QCOMPARE(box(1)->Text(), u"Em"_s);
    QCOMPARE(runAt(box(1), 0, 2).colour, Chord);
}

void TestEditSong::mixedSelection()
{
    editor()->prepareAdd();
    QTest::keyClick(box(0), Qt::Key_F5);
    QTest::keyClicks(box(0), u"C"_s);
    QTest::keyClick(box(0), Qt::Key_F5);
    QTest::keyClicks(box(0), u" word"_s);
    // The caret after the chord: the bar shows chord formatting.
    box(0)->setSelStart(1);
    // The caret right after the chord "C" makes the bar show chord formatting.
    QCOMPARE(child<QPushButton>("cmdQuick")->text(), u"&Words"_s);
    QCOMPARE(m_window->swatchColour(), Chord);
    QVERIFY(child<QPushButton>("cmdBold")->font().bold());

    box(0)->setSelStart(0);
    box(0)->setSelLength(6);
    // Over the chord and the words together the colour is mixed, and the bar still shows chord
    // formatting.
    QCOMPARE(box(0)->SelColor(), std::nullopt);
    QCOMPARE(child<QPushButton>("cmdQuick")->text(), u"&Words"_s);
    QCOMPARE(m_window->swatchColour(), Chord);
    QVERIFY(child<QPushButton>("cmdBold")->font().bold());

    // Bold over a mixed selection makes all of it bold; pressed again, none of it.
    m_window->cmdBold_Click();
    QCOMPARE(box(0)->SelBold(), true);
    m_window->cmdBold_Click();
    QCOMPARE(box(0)->SelBold(), false);
    QVERIFY(!child<QPushButton>("cmdBold")->font().bold());
    m_window->cmdItalic_Click();
    QCOMPARE(box(0)->SelItalic(), true);
    QVERIFY(child<QPushButton>("cmdItalic")->font().italic());
    m_window->cmdUnderline_Click();
    QCOMPARE(box(0)->SelUnderline(), true);
    QVERIFY(child<QPushButton>("cmdUnderline")->font().underline());
}

void TestEditSong::formatBarFollowsSelection()
{
    // The first run, "Hello ", is in font 0 at size 14 (\fs28, in half points), italic and
    // underlined; "world" is in Arial at size 10 (\fs20), plain.
    QVERIFY(SaveSong(u"FORMATTED"_s, u"C Major"_s,
                     u"{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Arial;}}"
                     "\\f0\\fs28\\i\\ul Hello \\f1\\fs20\\i0\\ulnone world}"_s,
                     {}, 0, 0));
    editor()->prepareEdit(lastSongId());
    box(0)->setSelStart(0);
    box(0)->setSelLength(5);
    QCOMPARE(combo("cboFont")->currentText(), u"Liberation Serif"_s);
    QCOMPARE(combo("cboSize")->currentText(), u"14"_s);
    QVERIFY(child<QPushButton>("cmdItalic")->font().italic());
    QVERIFY(child<QPushButton>("cmdUnderline")->font().underline());
    // Following the selection formats nothing.
    QCOMPARE(runAt(box(0), 6, 5).colour, Text);
    // Selecting "world" formats nothing, and the font still reads Arial.
    QCOMPARE(box(0)->SelFontName(), u"Arial"_s);
    // Moving the selection changed nothing in the song.
    QVERIFY(!m_window->hasChanges());

    // Over both runs font and size have no single value and stay as they were.
    box(0)->setSelStart(0);
    box(0)->setSelLength(11);
    QCOMPARE(combo("cboFont")->currentText(), u"Liberation Serif"_s);
    QCOMPARE(combo("cboSize")->currentText(), u"14"_s);
    QVERIFY(child<QPushButton>("cmdItalic")->font().italic());

    // Choosing a font or a listed size formats the selection.
    choose("cboFont", u"Liberation Serif"_s);
    // Picking a font or size from a list applies it even when it equals what the bar already
    // showed.
    choose("cboSize", u"18"_s);
    QCOMPARE(box(0)->SelFontName(), u"Liberation Serif"_s);
    QCOMPARE(box(0)->SelFontSize(), 18.0);
}

void TestEditSong::keyboardFormatting()
{
    editor()->prepareAdd();
    QTest::keyClick(box(0), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(box(0)->SelBold(), true);
    QTest::keyClick(box(0), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(box(0)->SelItalic(), true);
    QTest::keyClick(box(0), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(box(0)->SelUnderline(), true);
    QTest::keyClicks(box(0), u"x"_s);
    QCOMPARE(box(0)->Text(), u"x"_s);
}

void TestEditSong::invalidSize()
{
    editor()->prepareAdd();
    ComboBox *size = combo("cboSize");
    // A size typed into the box and confirmed with Return is applied to the selection.
    size->setEditText(u"14"_s);
    QTest::keyClick(size, Qt::Key_Return);
    QCOMPARE(box(0)->SelFontSize(), 14.0);
    // Return there is not OK.
    QVERIFY(m_window->isVisible());

    // "abc" is no size: a message is shown, the box returns to 10 and the selection keeps its
    // size.
    size->setEditText(u"abc"_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    QTest::keyClick(size, Qt::Key_Return);
    QVERIFY(m_prompter->askedMessage(u"Invalid Font Size! Please enter a valid font size."_s,
                                     Prompter::Icon::Exclamation, u"Invalid Font Size"_s));
    // Exactly one question: Return in the size box does not also press OK.
    QCOMPARE(m_prompter->asked().size(), 1);
    QCOMPARE(size->currentText(), u"10"_s);
    QCOMPARE(box(0)->SelFontSize(), 10.0);
}

void TestEditSong::colourSwatch()
{
    editor()->prepareAdd();
    m_prompter->answerColour(0x00FF00);
    // Clicking the swatch label asks for a colour, starting from the current words colour 0.
    QTest::mouseClick(child<QLabel>("cmdColour"), Qt::LeftButton);
    QCOMPARE(lastQuestion().colour, Text);
    QCOMPARE(m_window->swatchColour(), 0x00FF00);
    QCOMPARE(box(0)->SelColor(), 0x00FF00);

    // Cancelled over a chord and words: nothing changes, the words do not turn into chords.
    box(0)->clear();
    // Rebuilds the words as "C Come": the chord "C" at 0, then words.
    QTest::keyClick(box(0), Qt::Key_F5);
    QTest::keyClicks(box(0), u"C"_s);
    QTest::keyClick(box(0), Qt::Key_F5);
    QTest::keyClicks(box(0), u" Come"_s);
    // The selection first covers only the chord, so the swatch takes the chord colour, and is then
    // widened over the words too.
    box(0)->setSelStart(0);
    box(0)->setSelLength(1);
    box(0)->setSelLength(6);
    QCOMPARE(m_window->swatchColour(), Chord);
    m_prompter->answerColour(std::nullopt);
    // Cancelling must not apply the swatch's chord colour to the whole selection, which would turn
    // " Come" into chords.
    m_window->cmdColour_Click();
    QCOMPARE(lastQuestion().colour, Chord);
    QCOMPARE(m_window->swatchColour(), Chord);
    QCOMPARE(runAt(box(0), 0, 1).colour, Chord);
    // Positions 2 to 5 are "Come", still words.
    QCOMPARE(runAt(box(0), 2, 4).colour, Text);
}

void TestEditSong::leavingTheSizeBoxKeepsMixedSizes()
{
    // "Hello" is at size 14 (\fs28) and "world" at size 10 (\fs20).
    QVERIFY(SaveSong(u"SIZES"_s, u"C Major"_s,
                     u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 Hello \\fs20 world}"_s, {}, 0, 0));
    editor()->prepareEdit(lastSongId());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    ComboBox *size = combo("cboSize");
    box(0)->setSelStart(0);
    box(0)->setSelLength(5);
    QCOMPARE(size->currentText(), u"14"_s);
    // Over both sizes the box still reads 14; passing through it applies nothing.
    box(0)->setSelLength(11);
    QCOMPARE(size->currentText(), u"14"_s);
    // Focus passes into the size box and out again without typing; this must not apply 14 to both
    // runs.
    size->setFocus();
    QTRY_VERIFY(size->hasFocus());
    box(0)->setFocus();
    QTRY_VERIFY(box(0)->hasFocus());
    box(0)->setSelStart(0);
    box(0)->setSelLength(5);
    QCOMPARE(box(0)->SelFontSize(), 14.0);
    box(0)->setSelStart(7);
    QCOMPARE(box(0)->SelFontSize(), 10.0);
    box(0)->setSelStart(0);
    box(0)->setSelLength(11);
    // Over both runs the size is mixed, so no single size was applied on leaving.
    QCOMPARE(box(0)->SelFontSize(), std::nullopt);
    QVERIFY(!m_window->hasChanges());

    // A size typed there and left is applied.
    size->setFocus();
    QTRY_VERIFY(size->hasFocus());
    // Selecting the box's text first lets the typed "16" replace "14".
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), u"16"_s);
    box(0)->setFocus();
    // QTRY waits for the focus change to be handled, which applies the typed size.
    QTRY_COMPARE(box(0)->SelFontSize(), 16.0);
}

void TestEditSong::clickChoosesTheActiveBox()
{
    editor()->prepareAdd();
    child<QCheckBox>("chkDualScreen")->setChecked(true);
    // A click in a box's viewport makes that box the active one.
    QTest::mouseClick(box(1)->viewport(), Qt::LeftButton);
    QCOMPARE(m_window->ActiveWordsBox(), 1);
    m_window->cmdQuick_Click();
    QCOMPARE(box(1)->SelColor(), Chord);
    QCOMPARE(box(0)->SelColor(), Text);
    // F5 in either box acts on the active one.
    QTest::keyClick(box(0), Qt::Key_F5);
    // F5 sent to box 0 still acts on box 1, the active box, turning it back to words.
    QCOMPARE(box(1)->SelColor(), Text);
    QTest::mouseClick(box(0)->viewport(), Qt::LeftButton);
    QCOMPARE(m_window->ActiveWordsBox(), 0);
}

void TestEditSong::tabTypesATabInTheWords()
{
    editor()->prepareAdd();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A lambda so that QTRY reads the focus afresh on each retry.
    const auto focused = [] { return QApplication::focusWidget(); };
    title()->setFocus();
    QTRY_COMPARE(focused(), title());
    QTest::keyClick(title(), Qt::Key_Tab);
    // Tab moves through the window's order: title, style list, then the Add style button.
    QTRY_COMPARE(focused(), combo("cboSongStyles"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTRY_COMPARE(focused(), child<QPushButton>("cmdStyleAdd"));

    box(0)->setFocus();
    QTRY_COMPARE(focused(), box(0));
    QTest::keyClicks(box(0), u"a"_s);
    QTest::keyClick(box(0), Qt::Key_Tab);
    QTest::keyClicks(box(0), u"b"_s);
    // Tab inside the words types a tab character instead of moving focus.
    QCOMPARE(box(0)->Text(), u"a\tb"_s);
    // Ctrl+Tab and Ctrl+Shift+Tab leave the words; the right pane is skipped while it is covered.
    QTest::keyClick(box(0), Qt::Key_Tab, Qt::ControlModifier);
    // With the split off, Ctrl+Tab from the left box skips the covered right pane and reaches the
    // notes.
    QTRY_COMPARE(focused(), notes());
    // The rest of the window keeps its tab stops.
    QTest::keyClick(notes(), Qt::Key_Tab);
    QTRY_COMPARE(focused(), combo("cboFromKey"));
    box(0)->setFocus();
    QTRY_COMPARE(focused(), box(0));
    QTest::keyClick(box(0), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+Tab from the words goes backward, to the split check box.
    QTRY_COMPARE(focused(), child<QCheckBox>("chkDualScreen"));
    child<QCheckBox>("chkDualScreen")->setChecked(true);
    box(0)->setFocus();
    QTRY_COMPARE(focused(), box(0));
    QTest::keyClick(box(0), Qt::Key_Tab, Qt::ControlModifier);
    // With the split on, Ctrl+Tab reaches the right pane and types nothing in either box.
    QTRY_COMPARE(focused(), box(1));
    QCOMPARE(box(0)->Text(), u"a\tb"_s);
    QCOMPARE(box(1)->Text(), QString());
}

void TestEditSong::everyButtonHasItsOwnAltKey()
{
    editor()->prepareAdd();
    QSet<QString> keys;
    int buttons = 0;
    for (QAbstractButton *b : m_window->findChildren<QAbstractButton *>()) {
        // QKeySequence::mnemonic gives the Alt key marked with "&" in the caption, or an empty
        // sequence without one.
        const QString key = QKeySequence::mnemonic(b->text()).toString();
        QVERIFY2(!key.isEmpty(), qPrintable(b->objectName()));
        QVERIFY2(!keys.contains(key), qPrintable(b->objectName() + u' ' + key));
        keys.insert(key);
        // Every button must also be reachable with Tab.
        QVERIFY2(b->focusPolicy() & Qt::TabFocus, qPrintable(b->objectName()));
        ++buttons;
    }
    // QAbstractButton also covers the split check box, so it is one of the 13.
    QCOMPARE(buttons, 13);
    // The labels lead to their boxes with keys of their own. The details part, reached by its
    // button's key, has too many boxes for the letters left: some of its labels have none.
    const QWidget *details = child<QWidget>("songDetails");
    for (QLabel *l : m_window->findChildren<QLabel *>()) {
        const QString key = QKeySequence::mnemonic(l->text()).toString();
        // The colour swatch is a label used as a button; it has no buddy and is checked at the
        // end.
        if (l->objectName() == u"cmdColour")
            continue;
        // Every other label needs a buddy, even one without a key.
        QVERIFY2(l->buddy(), qPrintable(l->text()));
        // Only labels inside the details part may go without a key.
        if (key.isEmpty() && details->isAncestorOf(l))
            continue;
        QVERIFY2(!key.isEmpty(), qPrintable(l->objectName()));
        QVERIFY2(!keys.contains(key), qPrintable(l->objectName() + u' ' + key));
        keys.insert(key);
    }
    // The colour swatch opens its dialog from the keyboard too.
    QLabel *swatch = child<QLabel>("cmdColour");
    QVERIFY(swatch->focusPolicy() & Qt::TabFocus);
    m_prompter->answerColour(std::nullopt);
    // Space on the focused swatch asks for a colour; the empty answer cancels it.
    QTest::keyClick(swatch, Qt::Key_Space);
    QCOMPARE(m_prompter->asked().size(), 1);
}

void TestEditSong::okFromTheKeyboard_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("keys");
    // Each row names the widget given focus and the keys pressed there.
    QTest::newRow("Ctrl+Return in the words") << u"rtfWords"_s << QKeySequence(u"Ctrl+Return"_s);
    QTest::newRow("Ctrl+Enter in the words") << u"rtfWords"_s << QKeySequence(u"Ctrl+Enter"_s);
    QTest::newRow("Ctrl+S in the words") << u"rtfWords"_s << QKeySequence(u"Ctrl+S"_s);
    // Alt+O reaches OK's key from inside the words.
    QTest::newRow("Alt+O in the words") << u"rtfWords"_s << QKeySequence(u"Alt+O"_s);
    // Return in the title presses OK, unlike Return in the words.
    QTest::newRow("Return in the title") << u"txtTitle"_s << QKeySequence(u"Return"_s);
    QTest::newRow("Return on OK") << u"cmdOK"_s << QKeySequence(u"Return"_s);
    QTest::newRow("Space on OK") << u"cmdOK"_s << QKeySequence(u"Space"_s);
}

void TestEditSong::okFromTheKeyboard()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    typeSong(u"keyboard"_s, u"w"_s);
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget *target = m_window->findChild<QWidget *>(focus);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keySequence(target, keys);
    // An Alt key presses its button as a click would, with the press shown for a moment.
    QTRY_COMPARE(m_window->result(), int(QDialog::Accepted));
    QCOMPARE(stored(lastSongId()).SongTitle, u"KEYBOARD"_s);
    // None of the keys typed into the words: the box still holds only "w".
    QCOMPARE(box(0)->Text(), u"w"_s);
}

void TestEditSong::wordsTakeTheRoomOfALargerWindow()
{
    editor()->prepareAdd();
    // The least size is 11415 by 8655 twips; the window may grow wider.
    const QSize least(twipsToPixelsX(11415), twipsToPixelsY(8655));
    QCOMPARE(m_window->minimumSize(), least);
    QVERIFY(m_window->maximumWidth() > least.width());
    const QRect words = box(0)->geometry();
    const QRect ok = child<QPushButton>("cmdOK")->geometry();
    // Growing the window by 200 by 100 pixels grows the words box by the same and moves OK by the
    // same.
    m_window->resize(least + QSize(200, 100));
    QCOMPARE(box(0)->geometry(), words.adjusted(0, 0, 200, 100));
    QCOMPARE(child<QPushButton>("cmdOK")->geometry(), ok.translated(200, 100));
    // The notes box stretches with the words box.
    QCOMPARE(notes()->width(), box(0)->width());
    // Split, the panes share the width and meet where they met.
    const int right = box(0)->geometry().right();
    child<QCheckBox>("chkDualScreen")->setChecked(true);
    QCOMPARE(box(1)->geometry().right(), right);
    // The panes may differ by up to 2 pixels in width.
    QVERIFY(qAbs(box(0)->width() - box(1)->width()) <= 2);
    QCOMPARE(box(1)->height(), box(0)->height());
}

void TestEditSong::styleButtonsInertWithoutAStyle()
{
    editor()->prepareAdd();
    QCOMPARE(combo("cboSongStyles")->currentIndex(), 0);
    // With "< NONE >" selected, Edit and Delete do nothing and ask nothing.
    click("cmdStyleEdit");
    click("cmdStyleDelete");
    QVERIFY(m_prompter->asked().isEmpty());
    // An empty answer to Add does nothing either.
    m_prompter->answerInput(QString());
    // An empty answer to Add changes nothing: the list still begins with "< NONE >".
    click("cmdStyleAdd");
    QCOMPARE(combo("cboSongStyles")->itemText(0), u"< NONE >"_s);
}

void TestEditSong::styleAddedSelectedEverywhere()
{
    // The library window is built with an empty callback and shown, so its style filter and list
    // follow the editor's changes.
    m_songs = std::make_unique<frmSongs>([] {});
    m_songs->show();
    SongListView *library = m_songs->findChild<SongListView *>(u"lvwSongs"_s);
    QCOMPARE(library->rowCount(), 1);
    editor()->prepareAdd();
    m_prompter->answerInput(u"ballad"_s);
    click("cmdStyleAdd");
    QCOMPARE(lastQuestion().text, u"Style Description"_s);
    QCOMPARE(lastQuestion().title, u" Add Song Style"_s);
    // After an add the editor's list is rebuilt with "< ALL >" first instead of "< NONE >", and
    // the new style selected, upper-cased.
    QCOMPARE(combo("cboSongStyles")->itemText(0), u"< ALL >"_s);
    QCOMPARE(combo("cboSongStyles")->currentText(), u"BALLAD"_s);
    auto *filter = m_songs->findChild<ComboBox *>(u"cboSongStyles"_s);
    QCOMPARE(filter->currentText(), u"BALLAD"_s);
    // The library's filter also selects the new style, which no song has yet.
    QCOMPARE(library->rowCount(), 0);

    // A song saved with it lands in the library window's list.
    title()->setText(u"new ballad"_s);
    QTest::keyClicks(box(0), u"w"_s);
    m_window->cmdOK_Click();
    // Id 3 follows HYMN (1) and WORSHIP (2).
    QCOMPARE(stored(lastSongId()).SongStyleID, 3);
    // Saving refreshes the library's list, which then holds two rows.
    QCOMPARE(library->rowCount(), 2);
}

void TestEditSong::styleEditAndDelete()
{
    editor()->prepareAdd();
    choose("cboSongStyles", u"HYMN"_s);
    m_prompter->answerInput(u"old hymn"_s);
    click("cmdStyleEdit");
    // The edit question offers the current name, and the answer is stored upper-cased under the
    // same id, 1.
    QCOMPARE(lastQuestion().defaultText, u"HYMN"_s);
    QCOMPARE(lastQuestion().title, u" Edit Song Style"_s);
    QCOMPARE(combo("cboSongStyles")->currentText(), u"OLD HYMN"_s);
    QCOMPARE(combo("cboSongStyles")->entryData(combo("cboSongStyles")->currentIndex()), 1);

    choose("cboSongStyles", u"WORSHIP"_s);
    // The first answer, No, keeps the style; the question's default button is No.
    m_prompter->answerMessage(QMessageBox::No);
    click("cmdStyleDelete");
    QCOMPARE(lastQuestion().defaultButton, QMessageBox::No);
    QVERIFY(m_prompter->askedMessage(u"Delete Song Style: WORSHIP - Are you sure?"_s,
                                     Prompter::Icon::Question, u"Delete Song Style"_s,
                                     QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(combo("cboSongStyles")->currentText(), u"WORSHIP"_s);
    m_prompter->answerMessage(QMessageBox::Yes);
    click("cmdStyleDelete");
    // After deletion the list returns to its first entry and no longer holds WORSHIP.
    QCOMPARE(combo("cboSongStyles")->currentIndex(), 0);
    QCOMPARE(combo("cboSongStyles")->findText(u"WORSHIP"_s), -1);
}

void TestEditSong::styleQuestionsNameTheWholeStyle()
{
    // 13 characters repeated 40 times: 520, longer than the list shows.
    const QString name = u"CONTEMPORARY "_s.repeated(40);
    QVERIFY(AddStyle(name));
    editor()->prepareAdd();
    ComboBox *styles = combo("cboSongStyles");
    // The new style is id 3, after HYMN and WORSHIP.
    const int at = styles->findEntryData(3);
    QVERIFY(styles->itemText(at).size() < name.size());
    styles->selectEntry(at);
    m_prompter->answerInput(name + u"again"_s);
    click("cmdStyleEdit");
    QCOMPARE(lastQuestion().defaultText, name);
    // The edit question offered the whole name; the answer is stored upper-cased, "again" as
    // "AGAIN".
    QCOMPARE(styleDescription(3), name + u"AGAIN"_s);
    // Deleting it names it whole too.
    m_prompter->answerMessage(QMessageBox::No);
    // The delete question also names the whole, renamed style.
    click("cmdStyleDelete");
    QCOMPARE(lastQuestion().text, u"Delete Song Style: "_s + name + u"AGAIN - Are you sure?"_s);
}

void TestEditSong::styleFailureStillRebuilds()
{
    editor()->prepareAdd();
    // A refusing trigger on inserts into SongStyles makes the add fail with "no styles today".
    QVERIFY(execute(refusingTrigger(u"INSERT ON SongStyles"_s, {}, u"no styles today"_s)));
    m_prompter->answerInput(u"jazz"_s);
    // The OK answer is for the error message.
    m_prompter->answerMessage(QMessageBox::Ok);
    click("cmdStyleAdd");
    QVERIFY2(lastQuestion().text.startsWith(u"Error: "_s), qPrintable(lastQuestion().text));
    QVERIFY(lastQuestion().text.contains(u"no styles today"_s));
    QCOMPARE(lastQuestion().title, QString());
    // The error is shown with no title and no icon.
    QCOMPARE(lastQuestion().icon, Prompter::Icon::None);
    // Rebuilt all the same: "< ALL >" first, nothing of that name to select.
    QCOMPARE(combo("cboSongStyles")->itemText(0), u"< ALL >"_s);
    // Three entries: "< ALL >", HYMN and WORSHIP.
    QCOMPARE(combo("cboSongStyles")->count(), 3);
}

void TestEditSong::roundTripWithTransposition()
{
    editor()->prepareAdd();
    title()->setText(u"morning"_s);
    RichTextBox *left = box(0);
    // F5 before the chord line and again after Return, so only the first line is chords.
    QTest::keyClick(left, Qt::Key_F5);
    QTest::keyClicks(left, u"C   G/B  F#m7"_s);
    QTest::keyClick(left, Qt::Key_Return);
    QTest::keyClick(left, Qt::Key_F5);
    QTest::keyClicks(left, u"Morning has broken"_s);
    choose("cboKey", u"C Major"_s);
    m_window->cmdOK_Click();
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    const int id = lastSongId();
    // With the right box empty, no separator is stored.
    QVERIFY(!stored(id).Words.contains(QChar(0xAC)));

    editor()->prepareEdit(id);
    // The line break reads back as \r\n.
    QCOMPARE(box(0)->Text(), u"C   G/B  F#m7\r\nMorning has broken"_s);
    QCOMPARE(combo("cboFromKey")->currentText(), u"C"_s);
    choose("cboToKey", u"D"_s);
    m_window->cmdTranspose_Click();
    // G#m7 keeps one blank after the wider A/C#, a little right of the "h" it stood over.
    QCOMPARE(box(0)->Text(), u"D   A/C# G#m7\r\nMorning has broken"_s);
    // After transposing, the From list moves to D, the new key.
    QCOMPARE(combo("cboFromKey")->currentText(), u"D"_s);
    m_window->cmdOK_Click();

    editor()->prepareEdit(id);
    QCOMPARE(box(0)->Text(), u"D   A/C# G#m7\r\nMorning has broken"_s);
    // The key list follows the transposition: D Major.
    QCOMPARE(combo("cboKey")->currentText(), u"D Major"_s);
    const Run chords = runAt(box(0), 0, 14);
    // The chords keep their colour and bold after the save and a new load.
    QCOMPARE(chords.colour, Chord);
    QCOMPARE(chords.bold, true);
    const Run words = runAt(box(0), 16, 18);
    QCOMPARE(words.colour, Text);
    QCOMPARE(words.bold, false);
    // The title is stored upper-cased.
    QCOMPARE(stored(id).SongTitle, u"MORNING"_s);
}

// The colour settings decide how the editor shows a song, never what it stores.
void TestEditSong::colourSettingsShowButStoreTheSongColours()
{
    editor()->prepareAdd();
    title()->setText(u"morning"_s);
    QTest::keyClick(box(0), Qt::Key_F5);
    QTest::keyClicks(box(0), u"C   G/B"_s);
    QTest::keyClick(box(0), Qt::Key_Return);
    QTest::keyClick(box(0), Qt::Key_F5);
    QTest::keyClicks(box(0), u"Morning has broken"_s);
    choose("cboKey", u"C Major"_s);
    m_window->cmdOK_Click();
    const int id = lastSongId();

    // Dark: yellow chords, light grey words on black.
    constexpr int Yellow = 0x00FFFF;
    constexpr int LightGrey = 0xD3D3D3;
    // Dark settings: yellow chords and light grey words on black.
    programValues().ChordCol = Yellow;
    programValues().TextCol = LightGrey;
    programValues().BackCol = 0x000000;
    editor()->prepareEdit(id);
    // On load the chords show in the chord setting's yellow and the words in its light grey.
    QCOMPARE(runAt(box(0), 0, 7).colour, Yellow);
    QCOMPARE(runAt(box(0), 9, 18).colour, LightGrey);
    // What is typed first takes a shown colour, never the stored red it would keep as a chord.
    const int typed = toWinColour(box(0)->currentCharFormat().foreground().color());
    QVERIFY2(typed == Yellow || typed == LightGrey, qPrintable(QString::number(typed)));
    choose("cboToKey", u"D"_s);
    m_window->cmdTranspose_Click();
    // Transposition also works on a song shown in the setting's colours.
    QCOMPARE(box(0)->Text(), u"D   A/C#\r\nMorning has broken"_s);
    m_window->cmdOK_Click();

    QTextDocument doc;
    QVERIFY(readRtf(stored(id).Words, &doc));
    // The stored words are read back into a document, with no box and no colour settings.
    QCOMPARE(doc.begin().text(), u"D   A/C#"_s);
    QVERIFY(isChordLine(doc.begin()));
    QCOMPARE(colourAt(&doc, 0), StoredChordColour);
    // The stored song uses StoredChordColour and StoredWordsColour whatever colours the editor
    // showed it in.
    QCOMPARE(colourAt(&doc, doc.begin().next().position()), StoredWordsColour);
}

void TestEditSong::transpositionOffersTheNewKey()
{
    editor()->prepareEdit(1);
    // Song 1 has key G Major, so the transposition starts from G.
    QCOMPARE(combo("cboKey")->currentText(), u"G Major"_s);
    choose("cboToKey", u"A#"_s);
    m_window->cmdTranspose_Click();
    // The key table names this key Bb Major; the lists keep the note transposed to.
    QCOMPARE(combo("cboKey")->currentText(), u"Bb Major"_s);
    QCOMPARE(combo("cboFromKey")->currentText(), u"A#"_s);
    QCOMPARE(combo("cboToKey")->currentText(), u"A#"_s);
    // Another choice of key stands until the next transposition.
    choose("cboKey", u"G Minor"_s);
    // Transposing again with a chosen key leaves that key as it is.
    m_window->cmdTranspose_Click();
    QCOMPARE(combo("cboKey")->currentText(), u"G Minor"_s);
    m_window->cmdOK_Click();
    // The key chosen by hand is the one stored.
    QCOMPARE(stored(1).SongKey, u"G Minor"_s);

    // A song without a key keeps none.
    editor()->prepareAdd();
    // A new song starts with "Unknown Key", and transposing it offers no key.
    choose("cboToKey", u"D"_s);
    m_window->cmdTranspose_Click();
    QCOMPARE(combo("cboKey")->currentText(), u"Unknown Key"_s);
}

void TestEditSong::loadedTextIsNeverCut()
{
    // 11 characters repeated 30 times: 330; the trailing blank is trimmed away.
    const QString longTitle = u"LONG TITLE "_s.repeated(30);
    // Imported notes hold line breaks too.
    const QString longNotes = u"Verse 1 twice,\r\nthen the chorus; "_s.repeated(40);
    // The notes are stored untrimmed, so the box shows them exactly, line breaks and trailing
    // blank included.
    QVERIFY(SaveSong(longTitle.trimmed(), u"C Major"_s, rtfOf(u"w"_s), longNotes, 0, 0));
    const int id = lastSongId();
    editor()->prepareEdit(id);
    QCOMPARE(title()->text(), longTitle.trimmed());
    QCOMPARE(notes()->text(), longNotes);
    // Loading long values counts as no change.
    QVERIFY(!m_window->hasChanges());
    choose("cboKey", u"D Major"_s);
    m_window->cmdOK_Click();
    // Only the key was changed, yet the title and notes go back whole; the notes are trimmed on
    // save.
    QCOMPARE(stored(id).SongTitle, longTitle.trimmed());
    QCOMPARE(stored(id).Notes, longNotes.trimmed());

    // Nor is what is typed.
    typeSong(QString(), u"w"_s);
    // typeSong left the title empty, so the long title is typed key by key.
    QTest::keyClicks(title(), longTitle);
    const QString typedNotes = u"then the chorus; "_s.repeated(20);
    QTest::keyClicks(notes(), typedNotes);
    m_window->cmdOK_Click();
    QCOMPARE(stored(lastSongId()).SongTitle, longTitle.trimmed());
    // Typed text is kept whole too and trimmed on save.
    QCOMPARE(stored(lastSongId()).Notes, typedNotes.trimmed());
}

void TestEditSong::undoTakesBackOneCommand()
{
    typeSong(u"undo"_s, u"word"_s);
    RichTextBox *left = box(0);
    left->setSelStart(0);
    left->setSelLength(4);
    // Turning the selected word into a chord is one undo step: undo restores the words colour and
    // plain weight, redo makes it bold again.
    m_window->cmdQuick_Click();
    QCOMPARE(runAt(left, 0, 4).colour, Chord);
    left->undo();
    const Run back = runAt(left, 0, 4);
    QCOMPARE(back.colour, Text);
    QCOMPARE(back.bold, false);
    left->redo();
    QCOMPARE(runAt(left, 0, 4).bold, true);

    // A transposition is one step too. The caret after the chord types chords.
    left->setSelStart(4);
    // The caret right after the chord keeps chord formatting.
    QCOMPARE(child<QPushButton>("cmdQuick")->text(), u"&Words"_s);
    // " C D E" is typed in chord formatting, so all three are transposed below.
    QTest::keyClicks(left, u" C D E"_s);
    choose("cboToKey", u"D"_s);
    m_window->cmdTranspose_Click();
    // C, D and E become D, E and F#; "word" is no chord name and stays.
    QCOMPARE(left->Text(), u"word D E F#"_s);
    // The whole transposition comes back with one Ctrl+Z and goes again with one Ctrl+Y.
    QTest::keyClick(left, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(left->Text(), u"word C D E"_s);
    QTest::keyClick(left, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(left->Text(), u"word D E F#"_s);
}

void TestEditSong::songNotFoundSavesAsNew()
{
    // The window is shown without prepareAdd, so prepareEdit of a missing id runs on a fresh
    // editor.
    editor();
    m_prompter->answerMessage(QMessageBox::Ok);
    m_window->prepareEdit(999);
    QVERIFY(m_prompter->askedMessage(u"Could not find the selected song!"_s,
                                     Prompter::Icon::Exclamation, u"Song Not Found"_s));
    // The window stays in EDIT mode with empty fields after the message.
    QCOMPARE(m_window->EditMode(), u"EDIT"_s);
    QCOMPARE(title()->text(), QString());
    title()->setText(u"rescued"_s);
    QTest::keyClicks(box(0), u"words"_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    // The save cannot find song 999, so it stores a new song and reports this with an information
    // message.
    m_window->cmdOK_Click();
    QCOMPARE(lastQuestion().icon, Prompter::Icon::Information);
    QVERIFY(lastQuestion().text.contains(u"saved as a new song"_s));
    QCOMPARE(songCount(), 2);
    QCOMPARE(stored(lastSongId()).SongTitle, u"RESCUED"_s);
    // Song 1 is left as it was.
    QCOMPARE(stored(1).SongTitle, u"FIRST"_s);
}

void TestEditSong::unreadableSongOpensNoEditor()
{
    // Renaming the table through another connection makes reading the song fail inside the
    // program.
    QVERIFY(runElsewhere(m_db->path(), u"ALTER TABLE Songs RENAME TO SongsElsewhere"_s));
    m_prompter->answerMessage(QMessageBox::Ok);
    // The driver has no steps, so any window that opens counts as unexpected.
    ModalDriver driver({});
    // Edit shows only the read error and opens no editor.
    frmEditSong::Edit(1);
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(m_prompter->asked().size(), 1);
    QVERIFY2(lastQuestion().text.startsWith(u"Could not read the selected song! Error: "_s),
             qPrintable(lastQuestion().text));
    QVERIFY2(lastQuestion().text.contains(u"no such table"_s), qPrintable(lastQuestion().text));
    QCOMPARE(lastQuestion().title, u"Song Not Read"_s);
    QCOMPARE(lastQuestion().icon, Prompter::Icon::Exclamation);
    // The table is renamed back so songCount and cleanup find it.
    QVERIFY(runElsewhere(m_db->path(), u"ALTER TABLE SongsElsewhere RENAME TO Songs"_s));
    QCOMPARE(songCount(), 1);
}

void TestEditSong::songDeletedMeanwhileSavesAsNew()
{
    QVERIFY(SaveSong(u"DOOMED"_s, u"E Major"_s, rtfOf(u"w"_s), {}, 0, 0));
    const int id = lastSongId();
    editor()->prepareEdit(id);
    // The song is deleted after the editor loaded it.
    QVERIFY(DeleteSong(id));
    title()->setText(u"doomed again"_s);
    // The OK answer is for the notice that the save shows.
    m_prompter->answerMessage(QMessageBox::Ok);
    m_window->cmdOK_Click();
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QVERIFY(lastSongId() > id);
    const Song song = stored(lastSongId());
    QCOMPARE(song.SongTitle, u"DOOMED AGAIN"_s);
    // The new song keeps the key loaded from the deleted one.
    QCOMPARE(song.SongKey, u"E Major"_s);
    QCOMPARE(songCount(), 2);
}

void TestEditSong::songChangedElsewhereAsksFirst_data()
{
    // Each row gives the answer to the question and the titles expected afterwards, in SongID
    // order.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("yes overwrites theirs") << QMessageBox::Yes << QStringList{u"MINE"_s};
    QTest::newRow("no keeps theirs and adds mine")
        << QMessageBox::No << QStringList{u"THEIRS"_s, u"MINE"_s};
    QTest::newRow("cancel goes back to the editor")
        << QMessageBox::Cancel << QStringList{u"THEIRS"_s};
}

void TestEditSong::songChangedElsewhereAsksFirst()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, titles);
    editor()->prepareEdit(1);
    title()->setText(u"mine"_s);
    // The other connection's update raises Revision, which tells the save that the song changed
    // since it was opened.
    QVERIFY(runElsewhere(m_db->path(), u"UPDATE Songs SET SongTitle = 'THEIRS', "
                                       u"Revision = Revision + 1 WHERE SongID = 1"_s));
    m_prompter->answerMessage(answer);
    m_window->cmdOK_Click();

    QVERIFY(m_prompter->askedMessage(
        u"This song was changed by someone else since you opened it. Overwrite their changes "
        u"with yours?\n\nYes overwrites their changes, No saves yours as a new song, Cancel goes "
        u"back to the editor."_s,
        Prompter::Icon::Question, u"Song Changed"_s,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    // Cancel is the default button, so pressing Enter overwrites nothing.
    QCOMPARE(lastQuestion().defaultButton, QMessageBox::Cancel);
    QCOMPARE(storedTitles(), titles);
    // Yes and No both close the window.
    if (answer != QMessageBox::Cancel) {
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
        return;
    }
    // The edits are still there, and saving them again asks again.
    QVERIFY(m_window->isVisible());
    // The title is still upper-cased, as the first save attempt left it.
    QCOMPARE(title()->text(), u"MINE"_s);
    m_prompter->answerMessage(QMessageBox::Yes);
    m_window->cmdOK_Click();
    // Two questions in all: saving again asks again.
    QCOMPARE(m_prompter->asked().size(), 2);
    QCOMPARE(storedTitles(), QStringList{u"MINE"_s});
}

void TestEditSong::saveFailuresKeepTheWindow_data()
{
    // Each row: whether an existing song is edited, the statement the trigger refuses, and the
    // start of the message and its title.
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("add") << false << u"INSERT"_s << u"Error adding new song! Error: "_s
                         << u"Error Adding Song"_s;
    QTest::newRow("edit") << true << u"UPDATE"_s << u"Song could not be edited! Error: "_s
                          << u"Error Editing Song"_s;
}

void TestEditSong::saveFailuresKeepTheWindow()
{
    QFETCH(bool, edit);
    QFETCH(QString, trigger);
    QFETCH(QString, text);
    QFETCH(QString, title);
    // The column named title hides the member function, so the copy keeps the value and
    // this->title() reaches the function below.
    const QString messageTitle = title;
    if (edit)
        editor()->prepareEdit(1);
    else
        typeSong(u"refused"_s, u"w"_s);
    this->title()->setText(u"changed"_s);
    // A refusing trigger on INSERT or UPDATE of Songs makes the save fail with "refused".
    QVERIFY(execute(refusingTrigger(trigger + u" ON Songs"_s, {}, u"refused"_s)));
    m_prompter->answerMessage(QMessageBox::Ok);
    m_window->cmdOK_Click();
    QVERIFY2(lastQuestion().text.startsWith(text), qPrintable(lastQuestion().text));
    QVERIFY(lastQuestion().text.endsWith(u"refused"_s));
    QCOMPARE(lastQuestion().title, messageTitle);
    QVERIFY(m_window->isVisible());
    // The title was upper-cased before the save was tried and stays so after the failure.
    QCOMPARE(this->title()->text(), u"CHANGED"_s);
    QCOMPARE(songCount(), 1);
    // The failed save left song 1 and the count as they were.
    QCOMPARE(stored(1).SongTitle, u"FIRST"_s);
}

void TestEditSong::cancelStoresNothing()
{
    // The library's "add" button opens the editor as a modal window, so the step runs inside it.
    m_songs = std::make_unique<frmSongs>([] {});
    m_songs->show();
    bool reachedEditor = false;
    ModalDriver driver({[&](QWidget *w) {
        auto *editor = qobject_cast<frmEditSong *>(w);
        QVERIFY(editor);
        reachedEditor = true;
        editor->findChild<QLineEdit *>(u"txtTitle"_s)->setText(u"draft"_s);
        QTest::keyClicks(editor->rtfWords(0), u"words"_s);
        // The first answer, No, refuses to discard, so Cancel leaves the editor open; the second,
        // Yes, lets Escape close it.
        m_prompter->answerMessage(QMessageBox::No);
        editor->findChild<QPushButton *>(u"cmdCancel"_s)->click();
        QVERIFY(editor->isVisible());
        QCOMPARE(lastQuestion().defaultButton, QMessageBox::No);
        QCOMPARE(lastQuestion().text, u"Discard the changes to this song?"_s);
        m_prompter->answerMessage(QMessageBox::Yes);
        QTest::keyClick(editor, Qt::Key_Escape);
    }});
    m_songs->tbButtons_ButtonClick(u"add"_s);
    QVERIFY(reachedEditor);
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(songCount(), 1);
    // The library's list still holds only the one song.
    QCOMPARE(m_songs->findChild<SongListView *>(u"lvwSongs"_s)->rowCount(), 1);
}

void TestEditSong::unchangedWindowClosesAtOnce()
{
    editor()->prepareEdit(1);
    // Moving about and looking formats nothing.
    box(0)->setSelStart(3);
    // Moving the caret and choosing a key to transpose to format nothing, so nothing has changed.
    choose("cboToKey", u"E"_s);
    QVERIFY(!m_window->hasChanges());
    m_window->close();
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_prompter->asked().isEmpty());

    editor()->prepareAdd();
    // An Add window with nothing typed closes without asking.
    click("cmdCancel");
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_prompter->asked().isEmpty());
}

void TestEditSong::okWithoutChangesOnlyCloses()
{
    // The revision is read before another connection raises it.
    const int revision = queryInt(u"SELECT Revision FROM Songs WHERE SongID = 1"_s);
    editor()->prepareEdit(1);
    // A colleague saves the song meanwhile: OK without changes neither asks nor puts this copy
    // back.
    QVERIFY(runElsewhere(m_db->path(), u"UPDATE Songs SET SongTitle = 'THEIRS', "
                                       u"Revision = Revision + 1 WHERE SongID = 1"_s));
    // OK without changes accepts and closes at once, without the changed-elsewhere question.
    m_window->cmdOK_Click();
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(storedTitles(), QStringList{u"THEIRS"_s});
    // Only the other connection's increase: OK wrote nothing.
    QCOMPARE(queryInt(u"SELECT Revision FROM Songs WHERE SongID = 1"_s), revision + 1);

    editor()->prepareAdd();
    // OK on an empty Add window closes without asking for a title and stores nothing.
    m_window->cmdOK_Click();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(songCount(), 1);
    QVERIFY(m_prompter->asked().isEmpty());
}

void TestEditSong::detailsAreCheckedSavedAndAskedAbout()
{
    editor()->prepareEdit(1);
    // The height before the details part is shown.
    const int collapsed = m_window->height();
    QWidget *details = child<QWidget>("songDetails");
    QVERIFY(details->isHidden());
    child<QPushButton>("cmdDetails")->click();
    QVERIFY(details->isVisible());
    QVERIFY(m_window->height() > collapsed);
    // The design's controls keep their places above it.
    QVERIFY(child<QPushButton>("cmdOK")->geometry().bottom() < details->geometry().top());
    // Authors are given as "name (role)", separated by commas.
    child<QLineEdit>("txtAuthors")->setText(u"Reginald Heber (words), J. B. Dykes (music)"_s);
    child<QLineEdit>("txtCcli")->setText(u"1156"_s);
    // Songbooks are given as "book #number", separated by semicolons; a book may have no number.
    child<QLineEdit>("txtSongbooks")->setText(u"Hymns Ancient & Modern #160; Mission Praise"_s);
    // 12 is below the allowed 20 to 400.
    child<QLineEdit>("txtTempo")->setText(u"12"_s);
    child<QLineEdit>("txtTime")->setText(u"3/4"_s);
    // Letters never reach a number's box.
    QTest::keyClicks(child<QLineEdit>("txtCcli"), u"x"_s);
    // The letter typed into the number box was refused.
    QCOMPARE(child<QLineEdit>("txtCcli")->text(), u"1156"_s);

    m_prompter->answerMessage(QMessageBox::Ok);
    // The OK answer is for the tempo message.
    click("cmdOK");
    QCOMPARE(lastQuestion().text, u"The tempo must be from 20 to 400 beats a minute."_s);
    QVERIFY(m_window->isVisible());
    // The refused tempo takes the focus, and the window stays open.
    QCOMPARE(m_window->focusWidget(), child<QLineEdit>("txtTempo"));
    child<QLineEdit>("txtTempo")->setText(u"92"_s);
    click("cmdOK");
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    SongDetailValues expected;
    // The authors text is split into name and role pairs.
    expected.authors = {{u"Reginald Heber"_s, u"words"_s}, {u"J. B. Dykes"_s, u"music"_s}};
    expected.ccliNumber = u"1156"_s;
    // A book without "#" is stored with an empty number.
    expected.songbooks = {{u"Hymns Ancient & Modern"_s, u"160"_s}, {u"Mission Praise"_s, {}}};
    expected.tempo = 92;
    expected.timeSignature = u"3/4"_s;
    QCOMPARE(*songDetails(1), expected);

    // Opened again, they are there, and a change to them alone is a change to the song.
    editor()->prepareEdit(1);
    QCOMPARE(child<QLineEdit>("txtSongbooks")->text(),
             u"Hymns Ancient & Modern #160; Mission Praise"_s);
    // A change to the details alone makes Cancel ask; Yes discards it, so the stored details stay
    // as saved.
    child<QLineEdit>("txtCopyright")->setText(u"Public domain"_s);
    m_prompter->answerMessage(QMessageBox::Yes);
    click("cmdCancel");
    QCOMPARE(lastQuestion().text, u"Discard the changes to this song?"_s);
    QCOMPARE(*songDetails(1), expected);
}

QTEST_MAIN(TestEditSong)
#include "tst_editsong.moc"
