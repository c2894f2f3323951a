// SPDX-License-Identifier: GPL-3.0-or-later
#include "Children.h"
#include "Colours.h"
#include "ComboBox.h"
#include "ListFills.h"
#include "Marks.h"
#include "ModalDriver.h"
#include "Performance.h"
#include "PerformanceValues.h"
#include "ProgramValues.h"
#include "RichTextBox.h"
#include "ScriptedPrompter.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "SongPreview.h"
#include "TempDatabase.h"
#include "frmJumpToSong.h"
#include "frmShowSong.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

const int White = 0xFFFFFF;

// Ten-point words (\fs20 counts half points) in Arial, different for each song n.
QString words(int n)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Words of song %1\\par}")
        .arg(n);
}

// Colour table entry 1 is red and entry 2 black: the first paragraph is the chord line G and D in
// red and bold, the second the plain words.
const QString ChordWords =
    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;"
                   "\\red0\\green0\\blue0;}\\f0\\cf1\\b G    D\\cf2\\b0\\par Amazing grace\\par}");

// Warns with the widget's object name and returns null when the modal window is not a song view,
// so the caller's next QVERIFY fails with that name in the log.
frmShowSong *asView(QWidget *w)
{
    auto *view = qobject_cast<frmShowSong *>(w);
    if (!view)
        qWarning("expected the song view, got %s", qPrintable(w->objectName()));
    return view;
}

QString titleOf(QWidget *view)
{
    return view->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
}

QString nextLineOf(QWidget *view)
{
    return view->findChild<QLabel *>(QStringLiteral("lblNextSong"))->text();
}

} // namespace

// Runs PerformSetList and PreviewSong with a bare widget in place of the main window: two song
// lists, the Start From and auto-used check boxes, and a zoom combo, all built afresh for each
// test over one temporary database filled once.
class TestPerformance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void zoomFromText_data();
    void zoomFromText();
    void zoomEntriesKeepTheirStoredPositions();
    void emptySetList();
    void jumpInAPreviewStaysThere();
    void oneSong();
    void threeSongsMarkedAndCleared();
    void nextAfterFourTicksIsNotUsed();
    void lastSongUsedOnlyAfterTenSeconds();
    void escapeOnSongTwoOfFive();
    void jumpFromOneToFourOfSix();
    void jumpOnLastSongGoesOn();
    void cancelledJumpStays();
    void previousSongGoesBackAndOnAgain();
    void startFromSelectedRow();
    void zoomFourPoints();
    void missingSongIsSkipped();
    void pedalRunsThroughALongSongIntoTheNext();
    void pedalSwitchedOffStaysAtTheBottom();
    void capoShowsTheChordsAsPlayed_data();
    void capoShowsTheChordsAsPlayed();
    void previewShowsTheCurrentLibrarySong();
    void previewOfAMissingSong();

private:
    // Fills the set list with songs 1..count (ids equal to their numbers).
    void setList(int count);
    // Step: records the view's title, ticks the countdown, presses Next and keeps the values
    // the view left.
    ModalDriver::Step next(int ticks);
    // Runs the set list with the options the test's controls show; re-marks the library.
    bool perform();

    // Opened and filled once for the whole case, so whatever a test saves, such as the capo of
    // song 8, stays for the tests that follow.
    TempDatabase m_db;
    // Parent of all the controls below; deleting it in cleanup deletes them with it.
    QWidget *m_main = nullptr;
    SongListView *m_lvwSongList = nullptr;
    SongListView *m_lvwSongs = nullptr;
    QCheckBox *m_chkStartFrom = nullptr;
    QCheckBox *m_chkAutoUsed = nullptr;
    ComboBox *m_cboFontZoom = nullptr;
    // Titles recorded by the steps, in the order the views appeared.
    QStringList m_shown;
    // The run's values as the last view answered left them.
    PerformanceValues m_left;
};

void TestPerformance::initTestCase()
{
    QVERIFY(m_db.isValid());
    QVERIFY(m_db.open());
    // Songs are saved in order so that their ids run 1 to 8; the FindSong check on song 6 confirms
    // this, and setList relies on it.
    for (int n = 1; n <= 6; ++n)
        QVERIFY(SaveSong(QStringLiteral("SONG %1").arg(n), QStringLiteral("G Major"), words(n),
                         QStringLiteral("Notes %1").arg(n), 0, 0));
    // Song 7: far longer than a screen.
    QString lines;
    // 150 one-line paragraphs, enough for the words to scroll, which the pedal test checks before
    // paging.
    for (int i = 0; i < 150; ++i)
        lines += QStringLiteral("Line %1\\par ").arg(i);
    QVERIFY(SaveSong(QStringLiteral("LONG SONG"), QStringLiteral("G Major"),
                     QStringLiteral("{\\rtf1\\ansi ") + lines + QLatin1Char('}'), {}, 0, 0));
    // Song 8: red chords over words.
    QVERIFY(SaveSong(QStringLiteral("CHORDS"), QStringLiteral("G Major"), ChordWords, {}, 0, 0));
    Song song;
    QCOMPARE(FindSong(6, song), 1);
    QCOMPARE(song.SongTitle, QStringLiteral("SONG 6"));
}

void TestPerformance::init()
{
    // Used marks live in the program values and outlast a test, so each test starts with none.
    ClearMarks();
    m_shown.clear();
    m_left = PerformanceValues();
    m_main = new QWidget;
    m_lvwSongList = new SongListView(m_main);
    m_lvwSongs = new SongListView(m_main);
    // Library rows are numbered from 1, so row n holds song n; previewOfAMissingSong adds GONE as
    // row 7.
    for (int n = 1; n <= 6; ++n)
        m_lvwSongs->addRow(n, QStringLiteral("SONG %1").arg(n), "G Major", "Hymn", {});
    m_chkStartFrom = new QCheckBox(m_main);
    m_chkAutoUsed = new QCheckBox(m_main);
    // Auto-used starts on, so songs left after their countdown are marked.
    m_chkAutoUsed->setChecked(true);
    m_cboFontZoom = new ComboBox(m_main);
    // Entries run from + 0 pt to + 5 pt, so entry n is a zoom of n points.
    for (int z = 0; z <= 5; ++z)
        m_cboFontZoom->addEntry(QStringLiteral("+ %1 pt").arg(z));
    m_cboFontZoom->selectEntry(0);
}

void TestPerformance::cleanup()
{
    delete m_main;
}

void TestPerformance::setList(int count)
{
    // Set-list rows carry no key of their own and the style Style n, so titles read SONG n (in G
    // Major - Style n style): the key comes from the song, the style from the row.
    for (int n = 1; n <= count; ++n)
        m_lvwSongList->addRow(n, QStringLiteral("SONG %1").arg(n), {},
                              QStringLiteral("Style %1").arg(n), {});
}

ModalDriver::Step TestPerformance::next(int ticks)
{
    // values() is read after Next is clicked, so m_left holds what the answered view left,
    // including its ViewResult.
    return [this, ticks](QWidget *w) {
        frmShowSong *view = asView(w);
        QVERIFY(view);
        m_shown << titleOf(view);
        for (int t = 0; t < ticks; ++t)
            view->tmrUsed_Timer();
        child<QPushButton>(view, "cmdNext")->click();
        m_left = view->values();
    };
}

bool TestPerformance::perform()
{
    PerformanceOptions options;
    const QList<int> selected = m_lvwSongList->selectedRows();
    // A start row is used only when Start From is checked and a row is selected; the first
    // selected row wins.
    if (m_chkStartFrom->isChecked() && !selected.isEmpty())
        options.startRow = selected.first();
    options.autoUsed = m_chkAutoUsed->isChecked();
    options.fontZoom = fontZoomFromText(m_cboFontZoom->currentText());
    // Marks are shown on the library whether or not the end was reached, so a stopped run still
    // colours the songs it used.
    const bool reachedEnd = PerformSetList(m_lvwSongList->rows(), options, m_main);
    ShowMarks(m_lvwSongs);
    return reachedEnd;
}

void TestPerformance::zoomFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zoom");
    QTest::newRow("+ 0 pt") << "+ 0 pt" << 0;
    QTest::newRow("+ 4 pt") << "+ 4 pt" << 4;
    QTest::newRow("+ 5 pt") << "+ 5 pt" << 5;
    QTest::newRow("+ 24 pt") << "+ 24 pt" << 24;
    // Text without a number of points gives 0, as Fit to Screen, a plain word and the empty string
    // all show.
    QTest::newRow("fit to screen is no number") << "Fit to Screen" << 0;
    QTest::newRow("unreadable") << "big" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestPerformance::zoomFromText()
{
    QFETCH(QString, text);
    QFETCH(int, zoom);
    QCOMPARE(fontZoomFromText(text), zoom);
}

void TestPerformance::zoomEntriesKeepTheirStoredPositions()
{
    // The stored "Zoom" is an entry's position: the first six must never move.
    const QStringList entries = displayZoomEntries();
    for (int position = 0; position <= 5; ++position)
        QCOMPARE(entries.at(position), QStringLiteral("+ %1 pt").arg(position));
    // Larger steps follow at positions 6 to 9, and Fit to Screen is last, at 10.
    QCOMPARE(entries.mid(6),
             (QStringList{"+ 8 pt", "+ 12 pt", "+ 16 pt", "+ 24 pt", "Fit to Screen"}));
    QVERIFY(isFitToScreen(entries.last()));
    QVERIFY(!isFitToScreen(entries.first()));
}

void TestPerformance::emptySetList()
{
    // An empty driver expects no modal window at all: an empty list shows none and does not reach
    // its end.
    ModalDriver driver({});
    QVERIFY(!perform());
    QCOMPARE(driver.unexpected(), 0);
}

void TestPerformance::jumpInAPreviewStaysThere()
{
    // A jump chosen in a preview belongs to it: the next run starts at its first row.
    setList(3);
    m_lvwSongs->setCurrentRow(1);
    // Step 1 is the preview's view, where L opens the jump dialog; step 2 picks row 3 in it; step
    // 3 is the first view of perform(), the only one recorded.
    ModalDriver driver({
        [](QWidget *w) { QTest::keyClick(asView(w)->rtfWords(), Qt::Key_L); },
        [](QWidget *w) {
            auto *jump = qobject_cast<frmJumpToSong *>(w);
            QVERIFY(jump);
            jump->lvwSongList()->setCurrentRow(3);
            child<QPushButton>(w, "cmdOK")->click();
        },
        [&](QWidget *w) {
            m_shown << titleOf(w);
            m_left = asView(w)->values();
            child<QPushButton>(w, "cmdClose")->click();
        },
    });
    PreviewSong(m_lvwSongs, m_lvwSongList->rows(), {}, m_main);
    perform();
    QVERIFY(driver.done());
    QCOMPARE(m_shown, QStringList{"SONG 1 (in G Major - Style 1 style)"});
    // The run started at SONG 1 and holds no jump target, -1.
    QCOMPARE(m_left.JumpTarget, -1);
}

void TestPerformance::oneSong()
{
    setList(1);
    QString nextLine, caption;
    ModalDriver driver({[&](QWidget *w) {
        nextLine = nextLineOf(w);
        caption = child<QPushButton>(w, "cmdNext")->text();
        child<QPushButton>(w, "cmdNext")->click();
    }});
    const bool reachedEnd = perform();
    QVERIFY(driver.done());
    // The only song's Next button reads Close, and its next line names no song.
    QCOMPARE(nextLine, QStringLiteral("Next Song: None"));
    QCOMPARE(caption, QStringLiteral("Close"));
    // The end was reached: the list is cleared; the song was not on screen long enough.
    QVERIFY(reachedEnd);
    QVERIFY(!marksContain(programValues().UsedMarks, 1));
}

void TestPerformance::threeSongsMarkedAndCleared()
{
    setList(3);
    QStringList nextLines;
    // Twelve ticks, more than the ten a song needs before it is marked used.
    auto step = next(12);
    auto recordingStep = [&, step](QWidget *w) {
        nextLines << nextLineOf(w);
        step(w);
    };
    ModalDriver driver({recordingStep, recordingStep, recordingStep});
    const bool reachedEnd = perform();
    QVERIFY(driver.done());
    QCOMPARE(m_shown, QStringList({"SONG 1 (in G Major - Style 1 style)",
                                   "SONG 2 (in G Major - Style 2 style)",
                                   "SONG 3 (in G Major - Style 3 style)"}));
    QCOMPARE(nextLines, QStringList({"Next Song: SONG 2", "Next Song: SONG 3", "Next Song: None"}));
    for (int id = 1; id <= 3; ++id)
        QVERIFY(marksContain(programValues().UsedMarks, id));
    QVERIFY(reachedEnd);
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(m_lvwSongs->rowColour(row), UsedColour);
    // Song 4 was never in the set list, so only rows 1 to 3 change colour.
    QCOMPARE(m_lvwSongs->rowColour(4), NoMarkColour);
}

void TestPerformance::nextAfterFourTicksIsNotUsed()
{
    setList(2);
    int resultAfterFirst = -1;
    ModalDriver driver({next(4), [&](QWidget *w) {
                            resultAfterFirst = asView(w)->values().ViewResult;
                            next(10)(w);
                        }});
    perform();
    QVERIFY(driver.done());
    QCOMPARE(resultAfterFirst, 7);
    QCOMPARE(m_shown.size(), 2);
    // Four ticks are not enough: the first song stays unmarked, while the second, left after ten,
    // is marked.
    QVERIFY(!marksContain(programValues().UsedMarks, 1));
    QVERIFY(marksContain(programValues().UsedMarks, 2));
}

void TestPerformance::lastSongUsedOnlyAfterTenSeconds()
{
    // The first song ran its countdown out; the last one is left at once and is not used,
    // though the end was reached.
    setList(2);
    ModalDriver driver({next(10), next(0)});
    const bool reachedEnd = perform();
    QVERIFY(driver.done());
    QCOMPARE(m_left.ViewResult, 11);
    QVERIFY(marksContain(programValues().UsedMarks, 1));
    QVERIFY(!marksContain(programValues().UsedMarks, 2));
    QVERIFY(reachedEnd);
}

void TestPerformance::escapeOnSongTwoOfFive()
{
    setList(5);
    ModalDriver driver({next(10), [&](QWidget *w) {
                            m_shown << titleOf(w);
                            // Escape on the second song stops the run there with ViewResult 0 and
                            // the end not reached; song 1, left after ten ticks, is marked and
                            // song 2 is not.
                            QTest::keyClick(asView(w)->rtfWords(), Qt::Key_Escape);
                            m_left = asView(w)->values();
                        }});
    const bool reachedEnd = perform();
    QVERIFY(driver.done());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_left.ViewResult, 0);
    QVERIFY(!reachedEnd);
    QCOMPARE(m_lvwSongs->rowColour(1), UsedColour);
    QCOMPARE(m_lvwSongs->rowColour(2), NoMarkColour);
}

void TestPerformance::jumpFromOneToFourOfSix()
{
    setList(6);
    int selectedOnOpen = 0;
    ModalDriver driver({
        [&](QWidget *w) {
            m_shown << titleOf(w);
            child<QPushButton>(w, "cmdJump")->click();
        },
        [&](QWidget *w) {
            auto *jump = qobject_cast<frmJumpToSong *>(w);
            QVERIFY(jump);
            // The dialog opens on the current song, row 1; row 4 is chosen, so songs 2 and 3 are
            // never shown, and song 1, left with no ticks, is not marked.
            selectedOnOpen = jump->lvwSongList()->currentRow();
            jump->lvwSongList()->setCurrentRow(4);
            child<QPushButton>(w, "cmdOK")->click();
        },
        next(10),
        next(10),
        next(10),
    });
    const bool reachedEnd = perform();
    QVERIFY(driver.done());
    QCOMPARE(selectedOnOpen, 1);
    QCOMPARE(m_shown,
             QStringList(
                 {"SONG 1 (in G Major - Style 1 style)", "SONG 4 (in G Major - Style 4 style)",
                  "SONG 5 (in G Major - Style 5 style)", "SONG 6 (in G Major - Style 6 style)"}));
    QVERIFY(!marksContain(programValues().UsedMarks, 1));
    QVERIFY(reachedEnd);
}

void TestPerformance::jumpOnLastSongGoesOn()
{
    setList(3);
    // Builds a step that answers the jump dialog by choosing the given set-list row.
    auto jumpTo = [this](int row) {
        return [row](QWidget *w) {
            auto *jump = qobject_cast<frmJumpToSong *>(w);
            QVERIFY(jump);
            jump->lvwSongList()->setCurrentRow(row);
            child<QPushButton>(w, "cmdOK")->click();
        };
    };
    ModalDriver driver({
        next(10),
        next(10),
        [&](QWidget *w) {
            m_shown << titleOf(w);
            // L on the last song's words still opens the jump dialog; row 2 is chosen and is shown
            // as the fourth view.
            QTest::keyClick(asView(w)->rtfWords(), Qt::Key_L);
        },
        jumpTo(2),
        [&](QWidget *w) {
            m_shown << titleOf(w);
            QTest::keyClick(asView(w)->rtfWords(), Qt::Key_Escape);
            m_left = asView(w)->values();
        },
    });
    const bool reachedEnd = perform();
    QVERIFY(driver.done());
    QCOMPARE(m_shown.size(), 4);
    QCOMPARE(m_shown.at(3), QStringLiteral("SONG 2 (in G Major - Style 2 style)"));
    // The view reached by the jump holds no pending target.
    QCOMPARE(m_left.JumpTarget, -1);
    // Closed on the song jumped back to: the end was not reached, the list stays.
    QVERIFY(!reachedEnd);
}

void TestPerformance::previousSongGoesBackAndOnAgain()
{
    setList(3);
    ModalDriver driver({
        next(10),
        [&](QWidget *w) {
            m_shown << titleOf(w);
            // The back pedal at the top of the song: shows where it goes, then goes there.
            QTest::keyClick(child<QPushButton>(w, "cmdNext"), Qt::Key_PageUp);
            QVERIFY(w->isVisible());
            QTest::keyClick(child<QPushButton>(w, "cmdNext"), Qt::Key_PageUp);
        },
        next(10),
        [&](QWidget *w) {
            m_shown << titleOf(w);
            // A single P on the words goes back to song 1.
            QTest::keyClick(asView(w)->rtfWords(), Qt::Key_P);
        },
        next(10),
        next(10),
        next(10),
    });
    const bool reachedEnd = perform();
    QVERIFY(driver.done());
    const QString one = QStringLiteral("SONG 1 (in G Major - Style 1 style)");
    const QString two = QStringLiteral("SONG 2 (in G Major - Style 2 style)");
    // Seven views: 1, 2, back to 1, 2, back to 1 by P, then 2 and 3 to the end.
    QCOMPARE(m_shown, QStringList({one, two, one, two, one, two,
                                   QStringLiteral("SONG 3 (in G Major - Style 3 style)")}));
    // Gone back and on again to the last song: the end counts as reached.
    QVERIFY(reachedEnd);
}

void TestPerformance::cancelledJumpStays()
{
    setList(2);
    ModalDriver driver({
        [&](QWidget *w) {
            m_shown << titleOf(w);
            // The dialog's own step runs inside this click, so by the time the click returns the
            // dialog has been cancelled and this view is still up.
            child<QPushButton>(w, "cmdJump")->click();
            // Back from the dialog: the view is still up and goes on normally.
            QVERIFY(w->isVisible());
            // One tick only, then Next to song 2, which next(0) leaves at once.
            asView(w)->tmrUsed_Timer();
            child<QPushButton>(w, "cmdNext")->click();
        },
        [](QWidget *w) { child<QPushButton>(w, "cmdCancel")->click(); },
        next(0),
    });
    perform();
    QVERIFY(driver.done());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown.at(1), QStringLiteral("SONG 2 (in G Major - Style 2 style)"));
}

void TestPerformance::startFromSelectedRow()
{
    setList(5);
    // setCurrentRow must also select the row, since perform reads selectedRows; the run begins at
    // row 3, and song 1 is never marked.
    m_lvwSongList->setCurrentRow(3);
    m_chkStartFrom->setChecked(true);
    ModalDriver driver({next(10), next(10), next(10)});
    perform();
    QVERIFY(driver.done());
    QCOMPARE(m_shown, QStringList({"SONG 3 (in G Major - Style 3 style)",
                                   "SONG 4 (in G Major - Style 4 style)",
                                   "SONG 5 (in G Major - Style 5 style)"}));
    QVERIFY(!marksContain(programValues().UsedMarks, 1));
}

void TestPerformance::zoomFourPoints()
{
    setList(1);
    // Entry 4 is + 4 pt, so the 10 pt words show at 14.
    m_cboFontZoom->selectEntry(4);
    qreal size = 0;
    ModalDriver driver({[&](QWidget *w) {
        QTextCursor c(asView(w)->rtfWords()->document());
        c.setPosition(1);
        size = c.charFormat().fontPointSize();
        child<QPushButton>(w, "cmdNext")->click();
    }});
    perform();
    QVERIFY(driver.done());
    QCOMPARE(size, 14.0);
}

void TestPerformance::pedalRunsThroughALongSongIntoTheNext()
{
    m_lvwSongList->addRow(7, QStringLiteral("LONG SONG"), {}, QStringLiteral("Hymn"), {});
    m_lvwSongList->addRow(2, QStringLiteral("SONG 2"), {}, QStringLiteral("Hymn"), {});
    int pagesBeforeHint = 0;
    QString hint;
    ModalDriver driver({
        [&](QWidget *w) {
            frmShowSong *view = asView(w);
            QVERIFY(view);
            auto *lblHint = view->findChild<QLabel *>(QStringLiteral("lblPedalHint"));
            QScrollBar *bar = view->rtfWords()->verticalScrollBar();
            // The long song must scroll at all, or the paging below would prove nothing.
            QVERIFY(bar->maximum() > 0);
            // At the top, back does nothing.
            QTest::keyClick(child<QPushButton>(view, "cmdNext"), Qt::Key_PageUp);
            QCOMPARE(bar->value(), 0);
            for (int t = 0; t < 12; ++t)
                view->tmrUsed_Timer();
            // Each PageDown on Next pages the words down until the bottom shows the hint naming
            // the next song; the cap of 100 presses makes a hint that never shows fail the test
            // instead of hanging it.
            while (!lblHint->isVisible() && pagesBeforeHint < 100) {
                QTest::keyClick(child<QPushButton>(view, "cmdNext"), Qt::Key_PageDown);
                ++pagesBeforeHint;
                QVERIFY(view->isVisible());
            }
            hint = lblHint->text();
            QCOMPARE(bar->value(), bar->maximum());
            // PageDown on the words, with the hint showing, moves on to SONG 2, the second step,
            // which closes the run.
            QTest::keyClick(view->rtfWords(), Qt::Key_PageDown);
            m_left = view->values();
        },
        [&](QWidget *w) {
            m_shown << titleOf(w);
            child<QPushButton>(w, "cmdClose")->click();
        },
    });
    perform();
    QVERIFY(driver.done());
    QCOMPARE(hint, QStringLiteral("Next: SONG 2"));
    QVERIFY(pagesBeforeHint > 2); // the words were paged through first
    QCOMPARE(m_shown, QStringList{"SONG 2 (in G Major - Hymn style)"});
    // Left as Next leaves it: after the countdown, so marked used.
    QCOMPARE(m_left.ViewResult, 1);
    // Twelve ticks marked the long song; SONG 2 was closed with none and stays unmarked.
    QVERIFY(marksContain(programValues().UsedMarks, 7));
    QVERIFY(!marksContain(programValues().UsedMarks, 2));
}

void TestPerformance::pedalSwitchedOffStaysAtTheBottom()
{
    m_lvwSongList->addRow(7, QStringLiteral("LONG SONG"), {}, QStringLiteral("Hymn"), {});
    m_lvwSongList->addRow(2, QStringLiteral("SONG 2"), {}, QStringLiteral("Hymn"), {});
    bool stayed = false;
    ModalDriver driver({[&](QWidget *w) {
        for (int press = 0; press < 100; ++press)
            QTest::keyClick(child<QPushButton>(w, "cmdNext"), Qt::Key_PageDown);
        // With pedalToNext off, 100 presses leave the view open on the long song and show no hint.
        stayed =
            w->isVisible() && !w->findChild<QLabel *>(QStringLiteral("lblPedalHint"))->isVisible();
        child<QPushButton>(w, "cmdClose")->click();
    }});
    PerformanceOptions options;
    options.pedalToNext = false;
    // Called directly with default options apart from the pedal, so the test's check boxes and
    // zoom combo are not read.
    PerformSetList(m_lvwSongList->rows(), options, m_main);
    QVERIFY(driver.done());
    QVERIFY(stayed);
}

void TestPerformance::capoShowsTheChordsAsPlayed_data()
{
    QTest::addColumn<int>("chordCol");
    QTest::addColumn<int>("textCol");
    QTest::addColumn<int>("backCol");
    // The colours are in the form fromWinColour reads; each data row runs the whole test once.
    QTest::newRow("light") << 0x0000FF << 0x000000 << White;
    // The song's chords are red: still chords, shown yellow.
    QTest::newRow("dark") << 0x00FFFF << 0xD3D3D3 << 0x000000;
}

void TestPerformance::capoShowsTheChordsAsPlayed()
{
    QFETCH(int, chordCol);
    QFETCH(int, textCol);
    QFETCH(int, backCol);
    // The capo is saved in the shared database, so the song keeps it after this test; the second
    // data row saves the same value again.
    QVERIFY(SaveSongCapo(8, 2));
    m_lvwSongList->addRow(8, QStringLiteral("CHORDS"), {}, QStringLiteral("Hymn"), {});
    QString title, shown;
    QColor chordShown, wordsShown;
    ModalDriver driver({[&](QWidget *w) {
        title = titleOf(w);
        QTextDocument *doc = asView(w)->rtfWords()->document();
        shown = doc->toPlainText();
        // The first fragment of the first block is the chord line and that of the second block is
        // the words, so each colour is read from its own line.
        chordShown = doc->begin().begin().fragment().charFormat().foreground().color();
        wordsShown = doc->begin().next().begin().fragment().charFormat().foreground().color();
        child<QPushButton>(w, "cmdNext")->click();
    }});
    PerformanceOptions options;
    options.look = {chordCol, textCol, backCol, {}, true};
    PerformSetList(m_lvwSongList->rows(), options, m_main);
    QVERIFY(driver.done());
    // The capo is added to the title after two spaces.
    QCOMPARE(title, QStringLiteral("CHORDS (in G Major - Hymn style)  Capo 2"));
    // With a capo on fret 2, each chord is shown as the shape played, followed by the chord it
    // sounds in brackets: an F shape two frets up sounds G, and a C shape sounds D.
    QCOMPARE(shown, QStringLiteral("F (G) C (D)\nAmazing grace\n"));
    // The song's red chords take the look's chord colour and its black words take the text colour.
    QCOMPARE(chordShown, fromWinColour(chordCol));
    QCOMPARE(wordsShown, fromWinColour(textCol));
    // Only the view changed: the song as stored keeps its chords and colours.
    Song song;
    QCOMPARE(FindSong(8, song), 1);
    QCOMPARE(song.Words, ChordWords);
}

void TestPerformance::missingSongIsSkipped()
{
    m_lvwSongList->addRow(1, "SONG 1", {}, "Hymn", {});
    // Id 999 matches no song: it gets no view, so two steps cover the three rows.
    m_lvwSongList->addRow(999, "GONE", {}, "Hymn", {});
    m_lvwSongList->addRow(3, "SONG 3", {}, "Hymn", {});
    QStringList nextLines;
    auto step = [&](QWidget *w) {
        nextLines << nextLineOf(w);
        next(10)(w);
    };
    ModalDriver driver({step, step});
    const bool reachedEnd = perform();
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpected(), 0);
    // SONG 1's next line still names GONE, since GONE is on the list, while SONG 3 names none.
    QCOMPARE(nextLines, QStringList({"Next Song: GONE", "Next Song: None"}));
    QVERIFY(reachedEnd);
}

void TestPerformance::previewShowsTheCurrentLibrarySong()
{
    m_cboFontZoom->selectEntry(5); // the preview ignores the zoom choice
    // Row 2 of the library is SONG 2, and its library style, Hymn, goes into the title.
    m_lvwSongs->setCurrentRow(2);
    QString title, nextLine;
    bool jumpShown = true;
    qreal size = 0;
    ModalDriver driver({[&](QWidget *w) {
        title = titleOf(w);
        nextLine = nextLineOf(w);
        jumpShown = child<QPushButton>(w, "cmdJump")->isVisible();
        QTextCursor c(asView(w)->rtfWords()->document());
        c.setPosition(1);
        size = c.charFormat().fontPointSize();
        next(10)(w);
    }});
    PreviewSong(m_lvwSongs, m_lvwSongList->rows(), {}, m_main);
    QVERIFY(driver.done());
    QCOMPARE(title, QStringLiteral("SONG 2 (in G Major - Hymn style)"));
    QCOMPARE(nextLine, QStringLiteral("Next Song: None"));
    QVERIFY(!jumpShown);
    // The preview shows the words at their own 10 pt and leaves SONG 2 unmarked even after ten
    // ticks.
    QCOMPARE(size, 10.0);
    QVERIFY(!marksContain(programValues().UsedMarks, 2));
}

void TestPerformance::previewOfAMissingSong()
{
    ScriptedPrompter prompter;
    // The scripted prompter answers the message with Ok instead of waiting for a user.
    prompter.answerMessage(QMessageBox::Ok);
    // Six library rows plus GONE make GONE row 7; since id 999 is missing, a message is shown and
    // no view opens.
    m_lvwSongs->addRow(999, "GONE", {}, "Hymn", {});
    m_lvwSongs->setCurrentRow(7);
    ModalDriver driver({});
    PreviewSong(m_lvwSongs, m_lvwSongList->rows(), {}, m_main);
    QVERIFY(prompter.askedMessage("Could not find selected song!", Prompter::Icon::Exclamation,
                                  QStringLiteral("Song Not Found")));
    QCOMPARE(driver.unexpected(), 0);

    // No current row: nothing at all.
    SongListView empty;
    PreviewSong(&empty, m_lvwSongList->rows(), {}, m_main);
    // Still one message: the list without a current row added none.
    QCOMPARE(prompter.asked().size(), 1);
}

QTEST_MAIN(TestPerformance)
#include "tst_performance.moc"
