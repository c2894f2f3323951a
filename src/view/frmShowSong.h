// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShownSong.h"

#include <QDialog>
#include <QSizeF>
#include <functional>

class QFontMetrics;
class QLabel;
class QPushButton;
class QTimer;
class RichTextBox;
class ShownKey;
struct PerformanceValues;

// The song view: one song's words in one or two panes, with title, clock, notes and next-song
// lines, and the buttons that move a performance on. Modal; every song gets a fresh window.
// The run's values (the countdown, how the view was left, the jump) live in values, which must
// outlive the window.
class frmShowSong : public QDialog
{
    Q_OBJECT
public:
    explicit frmShowSong(PerformanceValues &values, QWidget *parent = nullptr);

    // Fills and lays out the window for one song; everything ViewSong does short of showing it.
    // look's background is that of the window and both panes; the words are shown in its colours
    // against it (showInDisplayColours), the song itself unchanged.
    void fill(const ShownSong &song, const SongViewLook &look = {});

    const PerformanceValues &values() const { return m_values; }
    RichTextBox *rtfWords() const { return m_rtfWords; }
    RichTextBox *rtfWords2() const { return m_rtfWords2; }
    // Points added to the words as now shown; at Fit to Screen, what the fit chose.
    int shownZoom() const { return m_zoom; }
    // Pages the words take at Fit to Screen as now shown; 1 otherwise.
    int shownPages() const { return m_pages; }
    // Milliseconds from any fixed moment; autoscroll reads the time from it.
    void setTimeSource(std::function<qint64()> now) { m_now = std::move(now); }
    bool isAutoscrolling() const;

public slots:
    void cmdNext_Click();
    void cmdClose_Click();
    void cmdJump_Click();
    // Back to the song before this one in the list, when there is one ("P").
    void previousSong();
    void tmrUsed_Timer();
    void tmrClock_Timer();
    // Moves the words to where autoscroll has them by now.
    void tmrScroll_Timer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    // Places the controls for the window's own client size, which on a desktop is less than the
    // screen's (panels, frame).
    void applyLayout();
    // Tells the observer the line now at the top of the words, when it changed.
    void reportShownLine();
    // Scrolls the words, both panes together; false for a key that does not scroll. The page
    // keys turn a page, and at Fit to Screen the arrows do too.
    bool scrollWords(int key);
    // A pedal's press at the end of the words it moves towards (forward at the bottom, back at
    // the top): the first shows which song comes, the one after it moves there. False for a press
    // that only scrolls.
    bool pedalToSong(int key);
    bool wordsAtBottom() const;
    bool wordsAtTop() const;
    bool hasPreviousSong() const;
    // At Fit to Screen: zooms the words to the largest size that shows them whole in the panes'
    // present room, and the clock and Next row with them; fitToRoom does nothing when the room is
    // what the last fit had.
    void fitWords();
    void fitToRoom();
    // "S": starts autoscroll from where the words are, or stops it.
    void toggleAutoscroll();
    // "+" and "-": the song's duration, kept for the song; a running scroll goes on at the new
    // pace.
    void changeDuration(int seconds);
    // The autoscroll line: on, and the time left to the bottom, or what "+" or "-" did.
    void showScrollState();
    // Where the words are, 0 (top) to 1 (bottom), by the pane that has the more to scroll.
    double scrolledFraction() const;
    // Adds points to both panes' words, on top of what they already have.
    void zoomWords(int points);

    PerformanceValues &m_values;
    SongViewLook m_look;
    QLabel *m_lblTitle;
    // Tempo, time and copyright, small at the right end of the title line.
    QLabel *m_lblDetails;
    QLabel *m_lblClock;
    QPushButton *m_cmdClose;
    RichTextBox *m_rtfWords;
    RichTextBox *m_rtfWords2;
    QLabel *m_lblNotes;
    QLabel *m_lblNextSong;
    QPushButton *m_cmdJump;
    QPushButton *m_cmdBand;
    QPushButton *m_cmdNext;
    QTimer *m_tmrClock;
    QTimer *m_tmrUsed;
    QLabel *m_lblPedalHint;
    // Which way the pedal hint that shows moves: to the next song or back.
    bool m_hintForward = true;
    QLabel *m_lblScroll;
    // The view's keys in one line, shown the first time a song view opens on this machine.
    QLabel *m_lblKeysHint;
    // What the last "S", "+" or "-" did, shown with the autoscroll state.
    QString m_scrollNote;
    QTimer *m_tmrScroll;
    std::function<qint64()> m_now;
    int m_songId = 0;
    int m_durationSeconds = 0;
    // Where the words were, and when, as the scroll started or last changed pace.
    double m_scrollFrom = 0;
    qint64 m_scrollSince = 0;
    QTimer *m_tmrPedalHint;
    bool m_pedalToNext = false;
    bool m_pedalToPrevious = false;
    QString m_nextSong;
    // The Next button shows the countdown only when there is a next song.
    bool m_showCountdown = false;
    bool m_twoPanes = false;
    bool m_fitToScreen = false;
    // The Next button's own size before any zoom.
    qreal m_buttonPoints = 0;
    int m_zoom = 0;
    int m_pages = 1;
    // The size of most of the words as stored: the readable floor is reached by zooming it.
    qreal m_wordsPoints = 0;
    // labelScale of the zoom the controls are laid out for.
    double m_layoutScale = 1;
    // The sizes of the words as stored at any zoom, for the fit; empty when not fitting.
    std::function<QSizeF(int)> m_measureLeft;
    std::function<QSizeF(int)> m_measureRight;
    // Both panes' room at the last fit.
    QSize m_fittedLeft;
    QSize m_fittedRight;
    QString m_songTitle;
    // The block of the left pane last reported at the top of the words.
    int m_shownBlock = 0;
    // " (in KEY - STYLE style)", shown whole after the title.
    QString m_titleDetails;
    // Tempo, time and copyright as the details line shows them.
    QString m_detailsLine;
    // A set-list row's key, moved into the words as they are shown.
    ShownKey *m_shownKey;
};

// The title line: the title, shortened in the middle when needed, so that details always show
// whole within width pixels.
QString titleLine(const QFontMetrics &metrics, int width, const QString &title,
                  const QString &details);

// " (in KEY - STYLE style)" after the title; a part the song does not have ("< None >" for no
// style) is left out. With a capo, its fret follows.
QString titleDetails(const QString &key, const QString &style, int capo);

// The song view's details line: "120 BPM, 4/4 · © 1998 Thankyou Music"; "" when the song
// has none of them.
QString detailsLine(const SongDetailValues &details);

// Shows one song in a fresh song view, modally; returns when the view is closed. How it was
// left is in values.ViewResult, a jump chosen in values.JumpTarget.
void ViewSong(const ShownSong &song, const SongViewLook &look, PerformanceValues &values,
              QWidget *parent = nullptr);
