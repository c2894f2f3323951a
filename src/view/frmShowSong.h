#pragma once

#include <QDialog>
#include <QSizeF>
#include <functional>

class QFontMetrics;
class QLabel;
class QPushButton;
class QTimer;
class RichTextBox;
struct PerformanceValues;
struct ShownSong;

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
    // backColour (0x00BBGGRR) is the background of the window and both panes; the words are shown
    // in the program's colours against it (showInDisplayColours), the song itself unchanged.
    void fill(const ShownSong &song, int backColour);

    const PerformanceValues &values() const { return m_values; }
    RichTextBox *rtfWords() const { return m_rtfWords; }
    RichTextBox *rtfWords2() const { return m_rtfWords2; }
    // Points added to the words as now shown; at Fit to Screen, what the fit chose.
    int shownZoom() const { return m_zoom; }
    // Milliseconds from any fixed moment; autoscroll reads the time from it.
    void setTimeSource(std::function<qint64()> now) { m_now = std::move(now); }
    bool isAutoscrolling() const;

public slots:
    void cmdNext_Click();
    void cmdClose_Click();
    void cmdJump_Click();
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
    // Scrolls the words, both panes together; false for a key that does not scroll.
    bool scrollWords(int key);
    // A pedal's forward press at the bottom of the words: the first shows which song comes
    // next, the one after it acts as Next. False for a press that only scrolls.
    bool pedalToNext(int key);
    bool wordsAtBottom() const;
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
    // Where the words are, 0 (top) to 1 (bottom), by the pane that has the more to scroll.
    double scrolledFraction() const;
    // Adds points to both panes' words, on top of what they already have.
    void zoomWords(int points);

    PerformanceValues &m_values;
    QLabel *m_lblTitle;
    QLabel *m_lblClock;
    QPushButton *m_cmdClose;
    RichTextBox *m_rtfWords;
    RichTextBox *m_rtfWords2;
    QLabel *m_lblNotes;
    QLabel *m_lblNextSong;
    QPushButton *m_cmdJump;
    QPushButton *m_cmdNext;
    QTimer *m_tmrClock;
    QTimer *m_tmrUsed;
    QLabel *m_lblPedalHint;
    QTimer *m_tmrScroll;
    std::function<qint64()> m_now;
    int m_songId = 0;
    int m_durationSeconds = 0;
    // Where the words were, and when, as the scroll started or last changed pace.
    double m_scrollFrom = 0;
    qint64 m_scrollSince = 0;
    QTimer *m_tmrPedalHint;
    bool m_pedalToNext = false;
    // The Next button shows the countdown only when there is a next song.
    bool m_showCountdown = false;
    bool m_twoPanes = false;
    bool m_fitToScreen = false;
    // The Next button's own size before any zoom.
    qreal m_buttonPoints = 0;
    int m_zoom = 0;
    // labelScale of the zoom the controls are laid out for.
    double m_layoutScale = 1;
    // The sizes of the words as stored at any zoom, for the fit; empty when not fitting.
    std::function<QSizeF(int)> m_measureLeft;
    std::function<QSizeF(int)> m_measureRight;
    // Both panes' room at the last fit.
    QSize m_fittedLeft;
    QSize m_fittedRight;
    QString m_songTitle;
    // " (in KEY - STYLE style)", shown whole after the title.
    QString m_titleDetails;
};

// The title line: the title, shortened in the middle when needed, so that details always show
// whole within width pixels.
QString titleLine(const QFontMetrics &metrics, int width, const QString &title,
                  const QString &details);

// Shows one song in a fresh song view, modally; returns when the view is closed. How it was
// left is in values.ViewResult, a jump chosen in values.JumpTarget.
void ViewSong(const ShownSong &song, int backColour, PerformanceValues &values,
              QWidget *parent = nullptr);
