#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class RichTextBox;

// The song view: one song's words in one or two panes, with title, clock, notes and next-song
// lines, and the buttons that move a performance on. Modal; every song gets a fresh window.
class frmShowSong : public QDialog
{
    Q_OBJECT
public:
    explicit frmShowSong(QWidget *parent = nullptr);

    // Fills and lays out the window for one song; everything ViewSong does short of showing it.
    void fill(const QString &songTitle, const QString &songKey, const QString &songStyle,
              const QString &songWords, const QString &songNotes, const QString &nextSong,
              int nextSongId, int fontZoom, bool enableJump);

    RichTextBox *rtfWords() const { return m_rtfWords; }
    RichTextBox *rtfWords2() const { return m_rtfWords2; }

public slots:
    void cmdNextClick();
    void cmdCloseClick();
    void cmdJumpClick();
    void tmrUsedTimer();
    void tmrClockTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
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
    // The Next button shows the countdown only when there is a next song.
    bool m_showCountdown = false;
};

// Shows one song in a fresh song view, modally; returns when the view is closed. How it was
// left is in performanceValues().ViewResult.
void ViewSong(const QString &songTitle, const QString &songKey, const QString &songStyle,
              const QString &songWords, const QString &songNotes, const QString &nextSong,
              int nextSongId, int fontZoom, bool enableJump, QWidget *parent = nullptr);
