// SPDX-License-Identifier: GPL-3.0-or-later
#include "Children.h"
#include "Colours.h"
#include "FitZoom.h"
#include "ModalDriver.h"
#include "PerformanceValues.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "ShownSong.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "SongWords.h"
#include "TempDatabase.h"
#include "TextColours.h"
#include "frmJumpToSong.h"
#include "frmShowSong.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextEdit>

namespace {

// Chords 12 pt in red and bold, words 10 pt.
const QString LeftDoc =
    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 "
                   "Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"
                   "\\f0\\cf1\\b\\fs24 G    D\\cf2\\b0\\fs20\\par Amazing grace\\par}");
// The second document: one line, "Verse two", in Arial at 14 pt. RTF gives \fs in half-points, so
// \fs28 is 14 pt. It has no colour table, which darkColoursShowALightSong relies on to check the
// fallback word colour.
const QString RightDoc =
    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 Verse two\\par}");
// Separates the documents held in one SongWords string. panes_data shows how they are used: the
// first goes to the left pane, the second to the right pane, and any further document is not
// shown.
const QChar Sep(0x00AC);

// A song of the given words in G Major, style Hymn, the jump button shown.
ShownSong hymn(const QString &words)
{
    ShownSong song;
    song.SongTitle = QStringLiteral("T");
    song.SongKey = QStringLiteral("G Major");
    song.SongStyle = QStringLiteral("Hymn");
    song.SongWords = words;
    // EnableJump is what makes cmdJump visible, as lines() checks. A song built by hymn() alone
    // has no next song, and its FontZoom and other fields keep ShownSong's defaults.
    song.EnableJump = true;
    return song;
}

// The same, with a next song of this title and id.
ShownSong hymnBefore(const QString &words, const QString &nextSong, int nextSongId)
{
    // NextSongID is what decides whether a next song exists. lastSongShowsCloseAndCountsSilently
    // passes a title with id 0, and the view still reads "Next Song: None" and shows Close.
    ShownSong song = hymn(words);
    song.NextSong = nextSong;
    song.NextSongID = nextSongId;
    return song;
}

// Returns the point size of the character at position. A QTextCursor's charFormat() describes the
// character before the cursor, so the cursor is placed one past the position. In LeftDoc, position
// 0 is the chord "G" and position 7 is the "A" of "Amazing": "G    D" takes positions 0 to 5 and
// the paragraph break takes 6.
qreal sizeAt(QTextEdit *pane, int position)
{
    QTextCursor c(pane->document());
    c.setPosition(position + 1);
    return c.charFormat().fontPointSize();
}

} // namespace

// Each private slot is one Qt Test case, and each case runs between init() and cleanup(). A slot
// ending in _data supplies the rows for the test of the same name, and QFETCH reads them back.
class TestShowSong : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void panes_data();
    void panes();
    void lines();
    void zoomBothPanes_data();
    void zoomBothPanes();
    void lastSongShowsCloseAndCountsSilently();
    void nextSongCountsDown();
    void enterAndEscapeFromAPane();
    void jumpKeyWithJumpButtonHidden();
    void jumpDialogOkWithoutRowIsNoJump();
    void jumpDialogUsesTheSelection();
    void layoutFollowsTheWindow();
    void keysScrollBothPanes();
    void keysHintTheFirstTimeOnly();
    void longTitleKeepsItsDetails();
    void tempoTimeAndCopyrightOnTheTitleLine();
    void fitToScreenFillsThePanesAndFollowsTheWindow();
    void longSongPagesAtAReadableSize();
    void pedalKeysMoveBetweenSongs_data();
    void pedalKeysMoveBetweenSongs();
    void previousSongKey();
    void titleDetailsLeaveOutWhatIsNotThere_data();
    void titleDetailsLeaveOutWhatIsNotThere();
    void everyLineGrowsWithTheZoom();
    void autoscrollGlidesToTheBottomAndStops();
    void durationNotStoredIsTold();
    void labelsReadableOnADarkBackground();
    void darkColoursShowALightSong();
    void opensOnTheChosenScreen_data();
    void opensOnTheChosenScreen();

private:
    // The performance state that every view in a test is built from. The tests read ViewResult,
    // JumpTarget and UsedCountdown back from here after acting on a view, so they expect each view
    // to write its outcome into this object.
    PerformanceValues m_values;
    // Created in init() and deleted in cleanup(), so every test starts with a new, unfilled,
    // unshown view.
    frmShowSong *m_view = nullptr;
};

void TestShowSong::init()
{
    // Reset so that CurrentSongIndex, JumpTarget, ViewResult or UsedCountdown changed by an
    // earlier test cannot carry over.
    m_values = PerformanceValues();
    // A set list of three rows, tagged 1 to 3 and titled "Song 1" to "Song 3", with the style in
    // sub2. The jump tests read these back through the list view's 1-based rows.
    for (int i = 1; i <= 3; ++i) {
        SongRow row;
        row.tag = i;
        row.text = QStringLiteral("Song %1").arg(i);
        row.sub2 = QStringLiteral("Hymn");
        m_values.SongList.append(row);
    }
    // Built from the values before any fill(). Several views may share one PerformanceValues, as
    // lines() and enterAndEscapeFromAPane show.
    m_view = new frmShowSong(m_values);
}

void TestShowSong::cleanup()
{
    delete m_view;
}

void TestShowSong::panes_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("twoPanes");
    QTest::addColumn<QString>("rightText");
    // A lone document shows one pane. A separator followed by nothing still counts as one
    // document, so the right pane stays hidden.
    QTest::newRow("one document") << LeftDoc << false << "";
    QTest::newRow("empty right document") << LeftDoc + Sep << false << "";
    QTest::newRow("two documents") << LeftDoc + Sep + RightDoc << true << "Verse two";
    // Only the first two documents are used, so the third changes nothing.
    QTest::newRow("third document ignored")
        << LeftDoc + Sep + RightDoc + Sep + QStringLiteral("{\\rtf1 Not shown\\par}") << true
        << "Verse two";
}

void TestShowSong::panes()
{
    QFETCH(QString, words);
    QFETCH(bool, twoPanes);
    QFETCH(QString, rightText);
    m_view->fill(hymn(words));
    QTextEdit *left = m_view->rtfWords();
    QTextEdit *right = m_view->rtfWords2();
    // The left pane always shows the first document. trimmed() drops the paragraph break that
    // toPlainText() keeps at the end of the text.
    QCOMPARE(left->toPlainText().trimmed(), QStringLiteral("G    D\nAmazing grace"));
    // isVisibleTo() is used because this view is never shown. It reports whether the pane would be
    // visible once the window is.
    QCOMPARE(right->isVisibleTo(m_view), twoPanes);
    // The words are for reading only, so key presses in a pane reach the view's own key handling
    // rather than editing the song.
    QVERIFY(left->isReadOnly());
    // Laid out by the window's own size, not the screen's.
    const int viewWidth = m_view->width();
    if (twoPanes) {
        QCOMPARE(right->toPlainText().trimmed(), rightText);
        // Two panes sit side by side, the right one starting past the left one's right edge.
        QVERIFY(right->x() > left->geometry().right());
        // Each pane is narrower than half the window and both are the same width. For an 800 px
        // view, each must be under 400 px.
        QVERIFY(left->width() < viewWidth / 2 && right->width() == left->width());
    } else {
        // A single pane takes nearly the whole width: more than 720 px of an 800 px view.
        QVERIFY(left->width() > viewWidth * 9 / 10);
    }
}

void TestShowSong::lines()
{
    ShownSong song = hymnBefore(LeftDoc, QStringLiteral("Be Still"), 17);
    song.SongTitle = QStringLiteral("Amazing Grace");
    song.SongNotes = QStringLiteral("Slowly");
    SongViewLook yellow;
    // The test expects 0x00FFFF to come out as QColor(255, 255, 0) in the palette, so the low byte
    // of the stored value is red.
    yellow.BackCol = 0x00FFFF;
    m_view->fill(song, yellow);
    QCOMPARE(child<QLabel>(m_view, "lblTitle")->text(),
             QStringLiteral("Amazing Grace (in G Major - Hymn style)"));
    QCOMPARE(child<QLabel>(m_view, "lblNotes")->text(), QStringLiteral("Notes: Slowly"));
    QCOMPARE(child<QLabel>(m_view, "lblNextSong")->text(), QStringLiteral("Next Song: Be Still"));
    // The clock reads hh:mm:ss. It is checked again after a direct tmrClock_Timer() call, so each
    // tick must rewrite it in the same form.
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY(clock.match(child<QLabel>(m_view, "lblClock")->text()).hasMatch());
    m_view->tmrClock_Timer();
    QVERIFY(clock.match(child<QLabel>(m_view, "lblClock")->text()).hasMatch());
    QCOMPARE(m_view->palette().color(QPalette::Window), QColor(255, 255, 0));
    QCOMPARE(m_view->rtfWords()->palette().color(QPalette::Base), QColor(255, 255, 0));
    QVERIFY(child<QPushButton>(m_view, "cmdJump")->isVisibleTo(m_view));
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Song View"));
    // Unless a connected screen is stored, fill() maximises the view. opensOnTheChosenScreen
    // covers the full-screen case.
    QVERIFY(m_view->windowState() & Qt::WindowMaximized);

    // A second view over the same values, filled with a song that has no key, no style and no
    // EnableJump. Its title must stand alone, with no parenthesised details, and its jump button
    // must stay hidden.
    frmShowSong empty(m_values);
    ShownSong untitled;
    untitled.SongTitle = QStringLiteral("Untitled");
    untitled.SongWords = LeftDoc;
    empty.fill(untitled);
    QCOMPARE(child<QLabel>(&empty, "lblTitle")->text(), QStringLiteral("Untitled"));
    QVERIFY(!child<QPushButton>(&empty, "cmdJump")->isVisibleTo(&empty));
}

void TestShowSong::zoomBothPanes_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("added");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("2") << 2 << 2;
    // A negative zoom adds nothing. It must not shrink the stored sizes.
    QTest::newRow("negative is none") << -3 << 0;
}

// A view filled without zoom serves as the reference. Every character of both panes is compared
// against it, so chords and words must grow by the same number of points. For example, zoom 2
// turns the 12 pt chords into 14 pt and the 10 pt words into 12 pt.
void TestShowSong::zoomBothPanes()
{
    QFETCH(int, zoom);
    QFETCH(int, added);
    const QString words = LeftDoc + Sep + RightDoc;
    frmShowSong stored(m_values);
    stored.fill(hymn(words));
    ShownSong zoomed = hymn(words);
    zoomed.FontZoom = zoom;
    m_view->fill(zoomed);
    QCOMPARE(sizeAt(stored.rtfWords(), 0), 12.0); // chord as stored
    QCOMPARE(sizeAt(stored.rtfWords(), 7), 10.0); // words as stored
    // Every character of both panes, by exactly the zoom.
    for (auto pane : {&frmShowSong::rtfWords, &frmShowSong::rtfWords2}) {
        QTextEdit *before = (stored.*pane)();
        QTextEdit *after = (m_view->*pane)();
        QCOMPARE(after->toPlainText(), before->toPlainText());
        // characterCount() includes the document's closing paragraph separator. Stopping one short
        // keeps sizeAt's position + 1 inside the document.
        for (int p = 0; p < before->document()->characterCount() - 1; ++p)
            QCOMPARE(sizeAt(after, p), sizeAt(before, p) + added);
    }
    // The chord keeps its colour and weight.
    QTextCursor c(m_view->rtfWords()->document());
    // Position 1 reads the format of the first character, the chord "G". Zooming must keep its red
    // colour and bold weight.
    c.setPosition(1);
    QCOMPARE(c.charFormat().foreground().color(), QColor(255, 0, 0));
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    // The text cursor is left at the start, so the words open at their top.
    QCOMPARE(m_view->rtfWords()->textCursor().position(), 0);
}

void TestShowSong::lastSongShowsCloseAndCountsSilently()
{
    // The countdown must restart at 10 for each song, whatever an earlier song left behind.
    m_values.UsedCountdown = 1; // left by an earlier song: must not carry over
    m_view->fill(hymnBefore(LeftDoc, QStringLiteral("Ignored"), 0));
    auto *next = child<QPushButton>(m_view, "cmdNext");
    // An id of 0 means there is no next song, so the given title is not shown.
    QCOMPARE(child<QLabel>(m_view, "lblNextSong")->text(), QStringLiteral("Next Song: None"));
    QCOMPARE(next->text(), QStringLiteral("Close"));
    QCOMPARE(m_values.UsedCountdown, 10);
    QVERIFY(child<QTimer>(m_view, "tmrUsed")->isActive());
    // Nine ticks take the countdown from 10 to 1. The caption stays Close throughout: a last song
    // counts without showing numbers.
    for (int tick = 0; tick < 9; ++tick)
        m_view->tmrUsed_Timer();
    QCOMPARE(next->text(), QStringLiteral("Close"));
    m_view->tmrUsed_Timer();
    // The tenth tick reaches zero and stops tmrUsed. The caption still reads Close.
    QCOMPARE(m_values.UsedCountdown, 0);
    QCOMPARE(next->text(), QStringLiteral("Close"));
    QVERIFY(!child<QTimer>(m_view, "tmrUsed")->isActive());
    next->click();
    // Close reports a ViewResult of 1, the same value that Next reports in nextSongCountsDown.
    QCOMPARE(m_values.ViewResult, 1);
}

void TestShowSong::nextSongCountsDown()
{
    m_view->fill(hymnBefore(LeftDoc, QStringLiteral("Be Still"), 17));
    auto *next = child<QPushButton>(m_view, "cmdNext");
    // With a next song, the caption carries the countdown, starting at "10 >>".
    QCOMPARE(next->text(), QStringLiteral("10 >>"));
    QStringList captions;
    for (int tick = 0; tick < 11; ++tick) {
        m_view->tmrUsed_Timer();
        captions << next->text();
    }
    // Each tick lowers the caption by one. At zero it becomes "Next Song >>", and an eleventh tick
    // leaves it there.
    QCOMPARE(captions, QStringList({"9 >>", "8 >>", "7 >>", "6 >>", "5 >>", "4 >>", "3 >>", "2 >>",
                                    "1 >>", "Next Song >>", "Next Song >>"}));
    // A tick too many never takes the countdown below zero (a result of 0 would mean Close).
    QCOMPARE(m_values.UsedCountdown, 0);
    next->click();
    QCOMPARE(m_values.ViewResult, 1);
    // Next closes the view as accepted.
    QCOMPARE(m_view->result(), int(QDialog::Accepted));
}

void TestShowSong::enterAndEscapeFromAPane()
{
    m_view->fill(hymnBefore(LeftDoc, QStringLiteral("Be Still"), 17));
    m_view->show();
    // Four ticks leave the countdown at 6 when Return is pressed, so Return does not wait for the
    // countdown.
    for (int tick = 0; tick < 4; ++tick)
        m_view->tmrUsed_Timer();
    // The key goes to a pane, not a button, so Return must be handled even when a word pane has
    // focus.
    m_view->rtfWords()->setFocus();
    QTest::keyClick(m_view->rtfWords(), Qt::Key_Return);
    // Return in a pane reports 7 and hides the view.
    QCOMPARE(m_values.ViewResult, 7);
    QVERIFY(!m_view->isVisible());

    // This view shares m_values, so m_values.ViewResult shows the value it writes.
    frmShowSong second(m_values);
    second.fill(hymnBefore(LeftDoc, QStringLiteral("Be Still"), 17));
    second.show();
    QTest::keyClick(second.rtfWords(), Qt::Key_Escape);
    QCOMPARE(m_values.ViewResult, 0);
    // Escape reports 0 and rejects the view.
    QCOMPARE(second.result(), int(QDialog::Rejected));
    QVERIFY(!second.isVisible());
}

void TestShowSong::jumpKeyWithJumpButtonHidden()
{
    // The current song is the second of the three. The dialog must open with that row as its
    // current row, which initialRow checks.
    m_values.CurrentSongIndex = 2;
    ShownSong song = hymnBefore(LeftDoc, QStringLiteral("Song 3"), 3);
    song.EnableJump = false;
    m_view->fill(song);
    m_view->show();
    int initialRow = 0;
    // ModalDriver is given one handler per dialog that opens, in order. The first handler cancels,
    // and the second picks row 3 and accepts.
    ModalDriver driver({
        [&](QWidget *w) {
            // Cancel: the view stays.
            auto *jump = qobject_cast<frmJumpToSong *>(w);
            QVERIFY(jump);
            QCOMPARE(jump->windowTitle(), QStringLiteral("Song List"));
            // The dialog lists the set list in 1-based rows: row 3 holds "Song 3", and its column
            // 2 holds the style "Hymn".
            QCOMPARE(jump->lvwSongList()->rowCount(), 3);
            QCOMPARE(jump->lvwSongList()->text(3), QStringLiteral("Song 3"));
            QCOMPARE(jump->lvwSongList()->subItem(3, 2), QStringLiteral("Hymn"));
            initialRow = jump->lvwSongList()->currentRow();
            child<QPushButton>(w, "cmdCancel")->click();
        },
        [&](QWidget *w) {
            auto *jump = qobject_cast<frmJumpToSong *>(w);
            QVERIFY(jump);
            jump->lvwSongList()->setCurrentRow(3);
            child<QPushButton>(w, "cmdOK")->click();
        },
    });
    // L opens the jump dialog even though the song's jump button is hidden.
    QTest::keyClick(m_view->rtfWords(), Qt::Key_L);
    QCOMPARE(initialRow, 2);
    QVERIFY(m_view->isVisible());
    // After a cancel the view stays open and no jump target is set.
    QCOMPARE(m_values.JumpTarget, -1);

    m_view->tmrUsed_Timer();
    // Shift+L opens the same dialog. This time the second handler chooses row 3.
    QTest::keyClick(m_view->rtfWords(), Qt::Key_L, Qt::ShiftModifier);
    // done() confirms that both handlers were used, so exactly two dialogs were opened.
    QVERIFY(driver.done());
    QCOMPARE(m_values.JumpTarget, 3);
    // A jump closes the view with a ViewResult of 10 and sets the row as JumpTarget.
    QCOMPARE(m_values.ViewResult, 10);
    QVERIFY(!m_view->isVisible());
}

void TestShowSong::jumpDialogOkWithoutRowIsNoJump()
{
    m_values.CurrentSongIndex = 0;
    frmJumpToSong jump(m_values);
    // The dialog opens with row 0 current, but nothing is selected. OK then sets no target, yet
    // the dialog is still accepted.
    QCOMPARE(jump.lvwSongList()->currentRow(), 0);
    jump.cmdOK_Click();
    QCOMPARE(m_values.JumpTarget, -1);
    QCOMPARE(jump.result(), int(QDialog::Accepted));

    // Without a set list the dialog is empty and OK still does nothing harmful.
    PerformanceValues noSetList;
    // A PerformanceValues with no set list gives an empty dialog, and OK still leaves JumpTarget
    // at -1.
    frmJumpToSong none(noSetList);
    QCOMPARE(none.lvwSongList()->rowCount(), 0);
    none.cmdOK_Click();
    QCOMPARE(noSetList.JumpTarget, -1);
}

// Only a selected row counts as the jump target. A current row that is not selected does not.
void TestShowSong::jumpDialogUsesTheSelection()
{
    m_values.CurrentSongIndex = 0;
    // Model index 2 is list row 3. NoUpdate moves the focus mark without selecting, so OK leaves
    // JumpTarget at -1.
    frmJumpToSong jump(m_values);
    // Row 3 has the focus mark but is not selected: no jump.
    jump.lvwSongList()->selectionModel()->setCurrentIndex(jump.lvwSongList()->model()->index(2, 0),
                                                          QItemSelectionModel::NoUpdate);
    jump.cmdOK_Click();
    QCOMPARE(m_values.JumpTarget, -1);
    // setCurrentRow() takes a 1-based row and selects it, so row 2 becomes JumpTarget 2.
    jump.lvwSongList()->setCurrentRow(2);
    jump.cmdOK_Click();
    QCOMPARE(m_values.JumpTarget, 2);

    // The title column takes the width the key and style columns leave.
    jump.resize(900, 400);
    jump.show();
    // Column widths are only set once the dialog is laid out on screen, so the test waits until
    // the window is exposed before comparing.
    QVERIFY(QTest::qWaitForWindowExposed(&jump));
    const SongListView *list = jump.lvwSongList();
    // Key, style and title columns together fill the viewport exactly, with the title taking
    // whatever width is left.
    QCOMPARE(list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2),
             list->viewport()->width());
}

void TestShowSong::layoutFollowsTheWindow()
{
    // A desktop's panel and the window frame leave less than the screen.
    m_view->fill(hymnBefore(LeftDoc, QStringLiteral("Next"), 2));
    // The maximised state is cleared, or resize() would not set the window's size.
    m_view->setWindowState(Qt::WindowNoState);
    m_view->show();
    for (const QSize size : {QSize(800, 500), QSize(1200, 700)}) {
        m_view->resize(size);
        // QTRY_COMPARE waits for the window system to apply the new size before the layout is
        // checked.
        QTRY_COMPARE(m_view->size(), size);
        // At both sizes, every control along the window's edges must lie wholly inside the window.
        for (const char *name : {"cmdNext", "lblNextSong", "lblNotes", "lblClock", "cmdJump"})
            QVERIFY2(m_view->rect().contains(child<QWidget>(m_view, name)->geometry()), name);
    }
}

void TestShowSong::keysScrollBothPanes()
{
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("Line %1\\par ").arg(i);
    // Two hundred lines make a document taller than the 800 by 500 window, so both panes can
    // scroll. The same document fills both.
    const QString longDoc = QStringLiteral("{\\rtf1\\ansi ") + lines + QLatin1Char('}');
    m_view->fill(hymn(longDoc + Sep + longDoc));
    m_view->setWindowState(Qt::WindowNoState);
    m_view->resize(800, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QScrollBar *left = m_view->rtfWords()->verticalScrollBar();
    QScrollBar *right = m_view->rtfWords2()->verticalScrollBar();
    QVERIFY(left->maximum() > 0);

    // From the Next button, as the view opens: no click into a pane first.
    QWidget *next = child<QPushButton>(m_view, "cmdNext");
    // A page turn leaves the last lines of the page at the top.
    const int page = int(pageStep(m_view->rtfWords()->viewport()->height()));
    // The key goes to the Next button, the focus when the view opens. The view still scrolls both
    // panes together.
    QTest::keyClick(next, Qt::Key_PageDown);
    QCOMPARE(left->value(), page);
    // The turn is shorter than the scroll bar's own page step, which is what leaves those lines
    // visible.
    QVERIFY(page < left->pageStep());
    QCOMPARE(right->value(), left->value());
    QTest::keyClick(next, Qt::Key_Down);
    // Down adds one line, using the scroll bar's single step.
    QCOMPARE(left->value(), page + left->singleStep());
    QTest::keyClick(next, Qt::Key_Left);
    QTest::keyClick(next, Qt::Key_Up);
    // Left and then Up undo the line and the page, returning to the top.
    QCOMPARE(left->value(), 0);
    QTest::keyClick(next, Qt::Key_Right);
    // Right turns a page in the right pane as well. Because there is still text to scroll, none of
    // these keys moves to another song, as they do for the short song in
    // pedalKeysMoveBetweenSongs.
    QCOMPARE(right->value(), page);
    QVERIFY(m_view->isVisible());
}

// The first song view on this machine names its keys until the first key is pressed; later
// views do not.
void TestShowSong::keysHintTheFirstTimeOnly()
{
    // Stored settings are cleared so that this view counts as the first one.
    SettingsStore().clear();
    m_view->fill(hymn(LeftDoc));
    m_view->show();
    QLabel *hint = child<QLabel>(m_view, "lblKeysHint");
    QVERIFY(hint->isVisible());
    QVERIFY(hint->text().contains(QStringLiteral("Keyboard Shortcuts")));
    QTest::keyClick(child<QPushButton>(m_view, "cmdNext"), Qt::Key_Down);
    // The first key pressed hides the hint.
    QVERIFY(!hint->isVisible());

    frmShowSong again(m_values);
    again.fill(hymn(LeftDoc));
    again.show();
    // A later view over the same settings shows no hint, so the first key press is remembered
    // beyond the view it was pressed in.
    QVERIFY(!child<QLabel>(&again, "lblKeysHint")->isVisible());
}

void TestShowSong::longTitleKeepsItsDetails()
{
    // Twenty repeats plus "END" are far wider than an 800 px window.
    const QString title = QStringLiteral("A VERY LONG TITLE ").repeated(20) + QStringLiteral("END");
    ShownSong song = hymn(LeftDoc);
    song.SongTitle = title;
    m_view->fill(song);
    m_view->setWindowState(Qt::WindowNoState);
    m_view->resize(800, 500);
    m_view->show();
    QLabel *line = child<QLabel>(m_view, "lblTitle");
    // The title is shortened only after layout, so the test waits. The key and style details must
    // survive whole at the end.
    QTRY_VERIFY(line->text().endsWith(QStringLiteral(" (in G Major - Hymn style)")));
    QVERIFY(line->text().startsWith(QStringLiteral("A VERY")));
    // The title's start is kept, and an ellipsis character marks the cut. The line fits its label,
    // and the clock stays inside the window.
    QVERIFY(line->text().contains(QChar(0x2026)));
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
    QVERIFY(m_view->rect().contains(child<QLabel>(m_view, "lblClock")->geometry()));

    // Zoomed, a title gives up size before it is shortened: this one shows whole, larger than
    // designed, on a laptop's screen.
    song.SongTitle = QStringLiteral("O GOD, OUR HELP IN AGES PAST");
    // FontZoom 24 triples the size of the labels, as everyLineGrowsWithTheZoom shows. At 1280 px
    // this title must shrink from that size rather than be cut.
    song.FontZoom = 24;
    m_view->fill(song);
    m_view->resize(1280, 800);
    QTRY_COMPARE(line->text(), song.SongTitle + QStringLiteral(" (in G Major - Hymn style)"));
    QVERIFY(line->font().pointSizeF() > 13.5);
    // The title shows whole, still above 13.5 pt, and fits its label. titleLine(metrics, width,
    // title, details) returns the two parts joined whenever they fit the width.
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());

    // A title that fits stays whole.
    QCOMPARE(titleLine(line->fontMetrics(), 2000, QStringLiteral("SHORT"), QStringLiteral(" (x)")),
             QStringLiteral("SHORT (x)"));
}

void TestShowSong::tempoTimeAndCopyrightOnTheTitleLine()
{
    ShownSong song = hymn(LeftDoc);
    song.SongTitle = QStringLiteral("AMAZING GRACE");
    song.Details.tempo = 92;
    song.Details.timeSignature = QStringLiteral("3/4");
    song.Details.copyright = QStringLiteral("Public domain");
    m_view->fill(song);
    m_view->setWindowState(Qt::WindowNoState);
    m_view->resize(1280, 800);
    m_view->show();
    QLabel *title = child<QLabel>(m_view, "lblTitle");
    QLabel *details = child<QLabel>(m_view, "lblDetails");
    QTRY_COMPARE(m_view->size(), QSize(1280, 800));
    QVERIFY(details->isVisible());
    QCOMPARE(details->text(), QStringLiteral("92 BPM, 3/4 \u00B7 \u00A9 Public domain"));
    // Small, at the right end of the title's line, clear of the title's text.
    QVERIFY(details->font().pointSizeF() < title->font().pointSizeF());
    // The details label is smaller than the title, shares its right edge and lies within its
    // bounds.
    QCOMPARE(details->geometry().right(), title->geometry().right());
    QVERIFY(title->geometry().contains(details->geometry()));
    QCOMPARE(title->text(), QStringLiteral("AMAZING GRACE (in G Major - Hymn style)"));
    // The title's text must end before the details label begins.
    QVERIFY(title->x() + title->fontMetrics().horizontalAdvance(title->text()) < details->x());

    // A long title is shortened before the two meet.
    song.SongTitle = QStringLiteral("A VERY LONG TITLE ").repeated(20);
    m_view->fill(song);
    QVERIFY(title->text().contains(QChar(0x2026)));
    // A long title is cut short of the details label rather than running under it.
    QVERIFY(title->x() + title->fontMetrics().horizontalAdvance(title->text()) < details->x());

    // A song without them shows no line.
    m_view->fill(hymn(LeftDoc));
    QVERIFY(!details->isVisible());
}

void TestShowSong::fitToScreenFillsThePanesAndFollowsTheWindow()
{
    ShownSong song = hymn(LeftDoc + Sep + RightDoc);
    song.FitToScreen = true;
    // FitToScreen chooses its own zoom and ignores FontZoom. The result must differ from 3 and
    // stay below MaxFitZoom.
    song.FontZoom = 3; // not used at Fit to Screen
    m_view->fill(song);
    m_view->setWindowState(Qt::WindowNoState);
    m_view->resize(800, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QTRY_COMPARE(m_view->size(), QSize(800, 500));
    const int small = m_view->shownZoom();
    QVERIFY(small > 3);
    QVERIFY(small < MaxFitZoom);
    // Chords stay as much larger than the words as stored.
    QCOMPARE(sizeAt(m_view->rtfWords(), 0), 12.0 + small);
    QCOMPARE(sizeAt(m_view->rtfWords(), 7), 10.0 + small);
    bool fullAtOneMore = false;
    for (RichTextBox *pane : {m_view->rtfWords(), m_view->rtfWords2()}) {
        // At the fitted zoom neither pane needs a scroll bar in either direction.
        QCOMPARE(pane->verticalScrollBar()->maximum(), 0);
        QCOMPARE(pane->horizontalScrollBar()->maximum(), 0);
        // The lines are fitted beside a scroll bar's room.
        const QSizeF room = pane->contentsRect().size() -
                            QSizeF(pane->style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
        // zoomedSizes() gives a function of added points. One point more than shown gives the size
        // the words would need at the next zoom.
        const QSizeF larger = zoomedSizes(pane->document())(1);
        // It is enough that one pane would overflow at one point more. Together with the scroll
        // bar checks, that proves the zoom is the largest that fits.
        fullAtOneMore |= larger.width() > room.width() || larger.height() > room.height();
    }
    // The largest such zoom: one point more and some pane would no longer hold its words.
    QVERIFY(fullAtOneMore);

    m_view->resize(1200, 800);
    // A larger window lets the zoom grow. Going back to 800 by 500 must give exactly the earlier
    // zoom and chord size.
    QTRY_VERIFY(m_view->shownZoom() > small);
    m_view->resize(800, 500);
    QTRY_COMPARE(m_view->shownZoom(), small);
    QCOMPARE(sizeAt(m_view->rtfWords(), 0), 12.0 + small);
}

void TestShowSong::longSongPagesAtAReadableSize()
{
    QString lines;
    for (int i = 0; i < 80; ++i)
        lines += QStringLiteral("Line %1\\par ").arg(i);
    ShownSong song =
        hymnBefore(QStringLiteral("{\\rtf1\\ansi\\fs20 ") + lines + QLatin1Char('}'), "Next", 2);
    song.FitToScreen = true;
    m_view->fill(song);
    m_view->setWindowState(Qt::WindowNoState);
    m_view->resize(800, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QTRY_COMPARE(m_view->size(), QSize(800, 500));
    // Far too long to show whole at a readable size: it stays readable and is paged.
    QTRY_VERIFY(m_view->shownPages() > 1);
    // readablePoints() sets the smallest size allowed for the screen's height. The words stay at
    // or above it and are split into pages instead.
    const double floor = readablePoints(m_view->screen()->geometry().height());
    QVERIFY(sizeAt(m_view->rtfWords(), 0) >= floor);
    // Paging runs down only, never sideways.
    QCOMPARE(m_view->rtfWords()->horizontalScrollBar()->maximum(), 0);

    // A page turn moves a page less the lines shown again at the top.
    QScrollBar *bar = m_view->rtfWords()->verticalScrollBar();
    // A page is the viewport's height. A turn is pageStep() of it, which is shorter.
    const int page = m_view->rtfWords()->viewport()->height();
    QWidget *next = child<QPushButton>(m_view, "cmdNext");
    QTest::keyClick(next, Qt::Key_PageDown);
    QCOMPARE(bar->value(), int(pageStep(page)));
    QVERIFY(bar->value() < page);
    // At Fit to Screen a pedal's arrows turn pages too.
    QTest::keyClick(next, Qt::Key_Down);
    // At Fit to Screen, Down turns a whole page, not a line, and Up turns one back.
    QCOMPARE(bar->value(), 2 * int(pageStep(page)));
    QTest::keyClick(next, Qt::Key_Up);
    QCOMPARE(bar->value(), int(pageStep(page)));
}

void TestShowSong::pedalKeysMoveBetweenSongs_data()
{
    QTest::addColumn<int>("key");
    // current is the 1-based position in the three-song list. jumpTarget -1 means going on to the
    // next song, and any other value is the row of the previous song.
    QTest::addColumn<int>("current"); // 1-based row of the list of three
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("jumpTarget"); // -1: on to the next song; 0: stays
    QTest::newRow("PageDown: next") << int(Qt::Key_PageDown) << 2 << "Next: Next" << -1;
    QTest::newRow("Right: next") << int(Qt::Key_Right) << 2 << "Next: Next" << -1;
    QTest::newRow("Down: next") << int(Qt::Key_Down) << 2 << "Next: Next" << -1;
    QTest::newRow("PageUp: previous") << int(Qt::Key_PageUp) << 2 << "Previous: Song 1" << 1;
    // From the third song, Left offers and then goes to Song 2.
    QTest::newRow("Left: previous") << int(Qt::Key_Left) << 3 << "Previous: Song 2" << 2;
    QTest::newRow("Up: previous") << int(Qt::Key_Up) << 2 << "Previous: Song 1" << 1;
    // On the first song there is no previous song, so no hint is given and the key never closes
    // the view.
    QTest::newRow("no previous on the first song") << int(Qt::Key_PageUp) << 1 << QString() << 0;
}

void TestShowSong::pedalKeysMoveBetweenSongs()
{
    QFETCH(int, key);
    QFETCH(int, current);
    QFETCH(QString, hint);
    QFETCH(int, jumpTarget);
    m_values.CurrentSongIndex = current;
    // A short song: at its top and at its bottom at once.
    m_view->fill(hymnBefore(LeftDoc, QStringLiteral("Next"), 2));
    m_view->setWindowState(Qt::WindowNoState);
    m_view->resize(1280, 800);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    auto *lblHint = child<QLabel>(m_view, "lblPedalHint");
    QWidget *next = child<QPushButton>(m_view, "cmdNext");
    // A press the other way first: its hint does not make this press move.
    QTest::keyClick(next, jumpTarget == -1 ? Qt::Key_PageUp : Qt::Key_PageDown);
    // The first press of a key only shows a hint. The press made the other way before it must not
    // count as that first press.
    QTest::keyClick(next, Qt::Key(key));
    QVERIFY(m_view->isVisible());
    if (hint.isEmpty()) {
        // A hint may still show from that earlier press, but only the one for Next. A second
        // PageUp still leaves the view open.
        QVERIFY(!lblHint->isVisible() || lblHint->text().startsWith(QStringLiteral("Next")));
        QTest::keyClick(next, Qt::Key(key));
        QVERIFY(m_view->isVisible());
        return;
    }
    // The hint names where the next press will go.
    QVERIFY(lblHint->isVisible());
    QCOMPARE(lblHint->text(), hint);
    // The jump button stays free to be pressed while the hint shows.
    QVERIFY(!lblHint->geometry().intersects(child<QPushButton>(m_view, "cmdJump")->geometry()));
    // A second press of the same key moves on. The view closes with a ViewResult of 11 and the
    // target row, or -1 for the next song.
    QTest::keyClick(next, Qt::Key(key));
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_values.JumpTarget, jumpTarget);
    QCOMPARE(m_values.ViewResult, 11);
}

void TestShowSong::previousSongKey()
{
    m_values.CurrentSongIndex = 1;
    m_view->fill(hymnBefore(LeftDoc, QStringLiteral("Next"), 2));
    m_view->show();
    QWidget *pane = m_view->rtfWords();
    // With the first song current, P does nothing.
    QTest::keyClick(pane, Qt::Key_P);
    QVERIFY(m_view->isVisible()); // nothing before the first song
    m_values.CurrentSongIndex = 3;
    // From the third song, one press of P jumps to row 2. Unlike the pedal keys, it shows no hint
    // first.
    QTest::keyClick(pane, Qt::Key_P);
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_values.JumpTarget, 2);
}

void TestShowSong::titleDetailsLeaveOutWhatIsNotThere_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("capo");
    QTest::addColumn<QString>("details");
    QTest::newRow("key and style") << "G Major"
                                   << "Hymn" << 0 << " (in G Major - Hymn style)";
    // "< None >" or an empty style leaves the style out, and an empty key leaves the key out. With
    // neither, the details are empty.
    QTest::newRow("no style") << "G Major"
                              << "< None >" << 0 << " (in G Major)";
    QTest::newRow("empty style") << "G Major"
                                 << "" << 0 << " (in G Major)";
    QTest::newRow("no key") << ""
                            << "Hymn" << 0 << " (Hymn style)";
    QTest::newRow("neither") << ""
                             << "< None >" << 0 << "";
    // A capo above 0 is added after two spaces, as "Capo n".
    QTest::newRow("capo") << "G Major"
                          << "< None >" << 2 << " (in G Major)  Capo 2";
}

void TestShowSong::titleDetailsLeaveOutWhatIsNotThere()
{
    QFETCH(QString, key);
    QFETCH(QString, style);
    QFETCH(int, capo);
    QFETCH(QString, details);
    QCOMPARE(titleDetails(key, style, capo), details);
}

void TestShowSong::everyLineGrowsWithTheZoom()
{
    // A view with no zoom gives the sizes to compare against.
    frmShowSong plain(m_values);
    plain.fill(hymnBefore(LeftDoc, QStringLiteral("Next"), 2));
    ShownSong song = hymnBefore(LeftDoc, QStringLiteral("Next"), 2);
    song.FontZoom = 24;
    m_view->fill(song);
    for (frmShowSong *view : {&plain, m_view}) {
        view->setWindowState(Qt::WindowNoState);
        view->resize(1280, 800);
        view->show();
        QTRY_COMPARE(view->size(), QSize(1280, 800));
    }
    auto *clock = child<QLabel>(m_view, "lblClock");
    auto *next = child<QPushButton>(m_view, "cmdNext");
    // At FontZoom 24, the clock, the Next button and every label are exactly three times their
    // unzoomed size.
    QCOMPARE(clock->font().pointSizeF(),
             3 * child<QLabel>(&plain, "lblClock")->font().pointSizeF());
    QCOMPARE(next->font().pointSizeF(),
             3 * child<QPushButton>(&plain, "cmdNext")->font().pointSizeF());
    for (const char *name : {"lblTitle", "lblNotes", "lblNextSong"})
        QCOMPARE(child<QLabel>(m_view, name)->font().pointSizeF(),
                 3 * child<QLabel>(&plain, name)->font().pointSizeF());
    // The jump button's "..." shows whole, unzoomed and zoomed.
    for (frmShowSong *view : {&plain, m_view}) {
        auto *jump = child<QPushButton>(view, "cmdJump");
        // Both unzoomed and zoomed, the jump button's text fits with the style's button margin on
        // each side, and the button stays clear of Next.
        QVERIFY(jump->fontMetrics().horizontalAdvance(jump->text()) +
                    2 * jump->style()->pixelMetric(QStyle::PM_ButtonMargin) <=
                jump->width());
        QVERIFY(!jump->geometry().intersects(child<QPushButton>(view, "cmdNext")->geometry()));
    }
    // Still read whole: the clock and the countdown in their boxes, the boxes in the window.
    clock->setText(QStringLiteral("00:00:00"));
    // The clock text is fixed here so that the width check does not depend on the time of day.
    QVERIFY(clock->fontMetrics().horizontalAdvance(clock->text()) <= clock->width());
    QCOMPARE(next->text(), QStringLiteral("10 >>"));
    // The countdown caption fits its button in width and in height.
    QVERIFY(next->fontMetrics().horizontalAdvance(next->text()) < next->width());
    QVERIFY(next->fontMetrics().height() <= next->height());
    for (const char *name : {"lblClock", "cmdNext", "rtfWords", "lblNotes", "lblTitle"})
        QVERIFY2(m_view->rect().contains(child<QWidget>(m_view, name)->geometry()), name);
    // The title ends above the words, with at most one pixel of overlap.
    QVERIFY(child<QLabel>(m_view, "lblTitle")->geometry().bottom() <=
            m_view->rtfWords()->geometry().top() + 1);
}

void TestShowSong::autoscrollGlidesToTheBottomAndStops()
{
    // A temporary song library is open so that duration changes can be written, and songStage()
    // reads them back.
    TempDatabase db;
    QVERIFY(db.open());
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("Line %1\\par ").arg(i);
    ShownSong song = hymnBefore(QStringLiteral("{\\rtf1\\ansi ") + lines + QLatin1Char('}'),
                                QStringLiteral("Next"), 2);
    song.SongID = 5;
    song.DurationSeconds = 100;
    qint64 now = 1000;
    // The view reads time from the local now, so the test sets the milliseconds each tick sees.
    m_view->setTimeSource([&now] { return now; });
    m_view->fill(song);
    m_view->setWindowState(Qt::WindowNoState);
    m_view->resize(800, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QScrollBar *bar = m_view->rtfWords()->verticalScrollBar();
    QVERIFY(bar->maximum() > 1000);
    QWidget *next = child<QPushButton>(m_view, "cmdNext");
    // Sets the time, runs one scroll tick and returns how far down the words are, as a fraction of
    // the scroll range.
    const auto at = [&](qint64 ms) {
        now = ms;
        m_view->tmrScroll_Timer();
        return double(bar->value()) / bar->maximum();
    };

    auto *state = child<QLabel>(m_view, "lblScroll");
    QVERIFY(!state->isVisible());
    QTest::keyClick(next, Qt::Key_S);
    QVERIFY(m_view->isAutoscrolling());
    QVERIFY(state->isVisible());
    // With a duration of 100 s, the label reads "1:40 left".
    QCOMPARE(state->text(), QStringLiteral("Autoscroll: 1:40 left"));
    QCOMPARE(at(1000), 0.0);
    // Starting at 1000 ms, the tick at 26000 ms is 25 s in: a quarter of the time, so a quarter of
    // the way.
    QVERIFY(qAbs(at(26000) - 0.25) < 0.01); // a quarter of the time, a quarter of the way
    QCOMPARE(state->text(), QStringLiteral("Autoscroll: 1:15 left"));
    // Ten seconds longer from here: the rest goes at the slower pace, and the song keeps it.
    QTest::keyClick(next, Qt::Key_Plus);
    // Plus adds 10 s, and the new duration of 110 s is stored with song 5.
    QCOMPARE(songStage(5).DurationSeconds, 110);
    QVERIFY(state->text().endsWith(QStringLiteral("Duration 1:50 stored with the song")));
    // The remaining half of the way, from 0.25 to 0.75, takes 55 s: half of 110 s. So the new pace
    // is one full scroll per 110 s.
    QVERIFY(qAbs(at(26000 + 55000) - 0.75) < 0.01);
    // Stopped, the words stay; started again, they go on from there.
    QTest::keyClick(next, Qt::Key_S);
    QVERIFY(!m_view->isAutoscrolling());
    QVERIFY(!state->isVisible());
    now = 200000;
    // No tick ran while stopped, so the words stay at 0.75 however late it is.
    QVERIFY(qAbs(double(bar->value()) / bar->maximum() - 0.75) < 0.01);
    QTest::keyClick(next, Qt::Key_S);
    QTest::keyClick(next, Qt::Key_Minus);
    QTest::keyClick(next, Qt::Key_Minus);
    // Each Minus takes 10 s off, so two of them turn 110 s into the stored 90 s.
    QCOMPARE(songStage(5).DurationSeconds, 90);
    // At the bottom it stops, and the song stays on screen.
    QCOMPARE(at(200000 + 30000), 1.0);
    // After the restart at 200000 ms, 30 s is longer than the 22.5 s needed for the last quarter
    // at 90 s. The scroll ends at the bottom and stops there, without closing the view or setting
    // ViewResult.
    QVERIFY(!m_view->isAutoscrolling());
    QVERIFY(m_view->isVisible());
    QCOMPARE(m_view->values().ViewResult, 0);
    // Started again at the bottom, it says why nothing moves.
    QTest::keyClick(next, Qt::Key_S);
    QVERIFY(!m_view->isAutoscrolling());
    // Started at the bottom, autoscroll does not begin, and the label says why.
    QCOMPARE(state->text(), QStringLiteral("Autoscroll: nothing left to scroll"));
}

void TestShowSong::durationNotStoredIsTold()
{
    TempDatabase db;
    QVERIFY(db.open());
    // A library found damaged refuses every write.
    MarkDatabaseDamaged();
    ShownSong song = hymn(LeftDoc);
    song.SongID = 5;
    song.DurationSeconds = 100;
    m_view->fill(song);
    m_view->show();
    // Minus works without autoscroll running. It takes the duration from 100 s to 90 s and tries
    // to store it.
    QTest::keyClick(m_view->rtfWords(), Qt::Key_Minus);
    auto *state = child<QLabel>(m_view, "lblScroll");
    QVERIFY(state->isVisible());
    QVERIFY2(state->text().startsWith(QStringLiteral("Duration 1:30 not stored: ")),
             qPrintable(state->text()));
    // The label names the duration that was not stored and adds a reason after the colon.
    QVERIFY(state->text().size() > QStringLiteral("Duration 1:30 not stored: ").size());
}

void TestShowSong::labelsReadableOnADarkBackground()
{
    // The labels are checked on black, dark red and white backgrounds. fromWinColour() reads the
    // stored colour value, and each label's text lightness must differ from the background's by
    // more than 100.
    for (const int back : {0x000000, 0x402020, 0xFFFFFF}) {
        SongViewLook look;
        look.BackCol = back;
        m_view->fill(hymnBefore(LeftDoc, QStringLiteral("Next"), 2), look);
        const QColor background = fromWinColour(back);
        for (const char *name : {"lblTitle", "lblClock", "lblNotes", "lblNextSong"}) {
            const QColor text = child<QLabel>(m_view, name)->palette().color(QPalette::WindowText);
            QVERIFY2(qAbs(text.lightness() - background.lightness()) > 100, name);
        }
    }
}

void TestShowSong::darkColoursShowALightSong()
{
    // Yellow chords and light grey words on black.
    const SongViewLook dark = {0x00FFFF, 0xD3D3D3, 0x000000, {}, false};
    // Red chords, black words, a grey word that stands out on black, and a right pane without
    // colours of its own.
    const QString left =
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;"
                       "\\red0\\green0\\blue0;\\red128\\green128\\blue128;}\\f0\\cf1\\b G    "
                       "D\\cf2\\b0\\par Amazing \\cf3 grace\\par}");
    // The look supplies yellow chords, light grey words and a black background.
    m_view->fill(hymn(left + Sep + RightDoc), dark);

    QTextEdit *pane = m_view->rtfWords();
    QCOMPARE(pane->toPlainText(), QStringLiteral("G    D\nAmazing grace\n"));
    // Positions 0 and 5 are the chords "G" and "D", and take the look's chord colour in place of
    // the song's red. Positions 7 and 13 are the first and last letters of "Amazing", and take the
    // word colour in place of black. Position 15 is the "g" of "grace", whose grey stands out on
    // black and is kept.
    const QList<std::pair<int, int>> shown = {
        {0, 0x00FFFF}, {5, 0x00FFFF}, {7, 0xD3D3D3}, {13, 0xD3D3D3}, {15, 0x808080}};
    for (const auto &[position, colour] : shown)
        QVERIFY2(colourAt(pane->document(), position) == colour,
                 qPrintable(QString::number(position)));
    // Bold and size are the song's own.
    QTextCursor chord(pane->document());
    chord.setPosition(1);
    QCOMPARE(chord.charFormat().fontWeight(), int(QFont::Bold));
    // A right pane with no colours of its own takes the look's word colour.
    QCOMPARE(colourAt(m_view->rtfWords2()->document(), 0), 0xD3D3D3);
}

void TestShowSong::opensOnTheChosenScreen_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("same as the main window") << QString() << false;
    // The primary screen's own name stands for a connected screen. The other two rows, no stored
    // screen and an unknown name, both give a maximised window.
    QTest::newRow("a connected screen") << QGuiApplication::primaryScreen()->name() << true;
    QTest::newRow("a screen that is gone") << QStringLiteral("HDMI-GONE") << false;
}

void TestShowSong::opensOnTheChosenScreen()
{
    QFETCH(QString, stored);
    QFETCH(bool, fullScreen);
    // The offscreen platform's screen has no name, so the full-screen row cannot run there.
    if (fullScreen && stored.isEmpty())
        QSKIP("This platform's screen has no name to be chosen by (the offscreen platform).");
    SongViewLook look;
    look.Screen = stored;
    m_view->fill(hymn(LeftDoc), look);
    QCOMPARE(bool(m_view->windowState() & Qt::WindowFullScreen), fullScreen);
    QCOMPARE(bool(m_view->windowState() & Qt::WindowMaximized), !fullScreen);
    // In every row the view opens on the primary screen. A stored screen that is connected makes
    // the view full screen across that whole screen's geometry.
    QCOMPARE(m_view->screen(), QGuiApplication::primaryScreen());
    if (fullScreen)
        QCOMPARE(m_view->geometry(), QGuiApplication::primaryScreen()->geometry());
}

// QTEST_MAIN creates the application and runs every test slot. Because the class with Q_OBJECT is
// declared in this .cpp, its moc output is included here.
QTEST_MAIN(TestShowSong)
#include "tst_showsong.moc"
