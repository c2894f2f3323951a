// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmShowSong.h"

#include "CapoChords.h"
#include "Colours.h"
#include "ControlKit.h"
#include "FitZoom.h"
#include "PerformanceValues.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "ShownKey.h"
#include "ShownSong.h"
#include "SongDatabase.h"
#include "SongViewLayout.h"
#include "SongViewObserver.h"
#include "SongViewScreen.h"
#include "SongWords.h"
#include "Twips.h"
#include "frmJumpToSong.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Set once the keys hint has been shown on this machine.
const QString KeysHintShownSetting = QStringLiteral("SongViewKeysHintShown");

const QString NextSongCaption = QStringLiteral("Next Song >>");
// Small beside the title: read before the song starts, not while singing.
constexpr qreal DetailsPoints = 9;
// The details line takes at most this share of the title line; the title keeps the rest.
constexpr double DetailsShare = 0.5;
// How long a pedal's "Next: TITLE" shows; a press while it shows moves on.
constexpr int PedalHintMs = 3000;

QFont labelFont(qreal points, bool underline = false)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setUnderline(underline);
    return font;
}

RichTextBox *makePane(QWidget *parent, const char *name)
{
    auto *pane = placed(new RichTextBox(parent), name);
    pane->setFont(designFont(9.75));
    pane->setReadOnly(true);
    pane->setUndoRedoEnabled(false);
    pane->setAutoFillBackground(true);
    return pane;
}

void loadPane(RichTextBox *pane, const QString &rtf, int fontZoom)
{
    if (!pane->setTextRTF(rtf, fontZoom) && fontZoom > 0)
        zoomDocument(pane->document(), fontZoom);
    // Opens at the top.
    pane->setSelStart(0);
}

QString timeOfDay()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

frmShowSong::frmShowSong(PerformanceValues &values, QWidget *parent)
    : QDialog(parent), m_values(values)
{
    setObjectName(QStringLiteral("frmShowSong"));
    setWindowTitle(QStringLiteral("Song View"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Close sits under the left pane: it is there for Escape, not to be seen.
    m_cmdClose = addButton(this, "cmdClose", QStringLiteral("Close"));
    m_cmdClose->setAutoDefault(false);

    m_lblTitle = addLabel(this, "lblTitle", QStringLiteral("Song Title"));
    m_lblTitle->setFont(labelFont(13.5, true));
    m_lblClock = addLabel(this, "lblClock", QStringLiteral("00:00"));
    m_lblClock->setFont(labelFont(13.5));
    m_lblDetails = addLabel(this, "lblDetails", {});
    m_lblDetails->setFont(labelFont(DetailsPoints));
    m_lblDetails->setTextFormat(Qt::PlainText);
    m_lblDetails->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rtfWords = makePane(this, "rtfWords");
    m_rtfWords2 = makePane(this, "rtfWords2");
    m_lblNotes = addLabel(this, "lblNotes", QStringLiteral("Notes:"));
    m_lblNotes->setFont(labelFont(12));
    m_lblNotes->setTextFormat(Qt::PlainText);
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblNextSong = addLabel(this, "lblNextSong", QStringLiteral("Next Song:"));
    m_lblNextSong->setFont(labelFont(12));

    m_cmdJump = addButton(this, "cmdJump", QStringLiteral("..."));
    m_cmdJump->setToolTip(QStringLiteral("Show Song List"));
    m_cmdJump->setAutoDefault(false);

    // The band view's address and code, at hand while the band joins.
    m_cmdBand = addButton(this, "cmdBand", QStringLiteral("Band"));
    m_cmdBand->setToolTip(QStringLiteral("How the band joins the band view"));
    m_cmdBand->setAutoDefault(false);
    m_cmdBand->setVisible(songViewObserver() != nullptr);
    connect(m_cmdBand, &QPushButton::clicked, this, [this] {
        if (SongViewObserver *observer = songViewObserver())
            observer->showJoining(this);
        m_cmdNext->setFocus();
    });

    m_cmdNext = addButton(this, "cmdNext", NextSongCaption);
    m_cmdNext->setDefault(true);
    m_buttonPoints = m_cmdNext->font().pointSizeF();

    // Next first in the tab order, so it has the focus when the view opens.
    setTabOrder(m_cmdNext, m_cmdJump);
    setTabOrder(m_cmdJump, m_rtfWords);
    setTabOrder(m_rtfWords, m_rtfWords2);
    setTabOrder(m_rtfWords2, m_cmdClose);
    m_cmdNext->setFocus();

    // Over the next-song line, where the leader looks for what comes next.
    m_lblPedalHint = addLabel(this, "lblPedalHint", {});
    m_lblPedalHint->setFont(labelFont(13.5));
    m_lblPedalHint->setAutoFillBackground(true);
    QPalette hint = m_lblPedalHint->palette();
    hint.setColor(QPalette::Window, QColor(255, 255, 160));
    hint.setColor(QPalette::WindowText, Qt::black);
    m_lblPedalHint->setPalette(hint);
    m_lblPedalHint->hide();
    m_tmrPedalHint = new QTimer(this);
    m_tmrPedalHint->setSingleShot(true);
    m_tmrPedalHint->setInterval(PedalHintMs);
    connect(m_tmrPedalHint, &QTimer::timeout, m_lblPedalHint, &QLabel::hide);

    // At the right of the notes line: the words are where the leader looks, this is a glance.
    m_lblScroll = addLabel(this, "lblScroll", {});
    m_lblScroll->setFont(labelFont(12));
    m_lblScroll->setAutoFillBackground(true);
    m_lblScroll->setPalette(hint);
    m_lblScroll->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblScroll->hide();
    m_lblKeysHint = addLabel(this, "lblKeysHint",
                             QStringLiteral("Keys: PgDown or Right next page and song \u00B7 PgUp "
                                            "or Left back \u00B7 P previous song \u00B7 L jump "
                                            "\u00B7 S autoscroll \u00B7 Esc close \u00B7 Help > "
                                            "Keyboard Shortcuts"));
    m_lblKeysHint->setFont(labelFont(12));
    m_lblKeysHint->setAutoFillBackground(true);
    m_lblKeysHint->setPalette(hint);
    m_lblKeysHint->hide();

    // Often enough for a steady glide; every tick places the words anew from the time.
    m_shownKey = new ShownKey(this);
    m_tmrScroll = new QTimer(this);
    m_tmrScroll->setObjectName(QStringLiteral("tmrScroll"));
    m_tmrScroll->setInterval(40);
    connect(m_tmrScroll, &QTimer::timeout, this, &frmShowSong::tmrScroll_Timer);
    m_now = [clock = std::make_shared<QElapsedTimer>()] {
        if (!clock->isValid())
            clock->start();
        return clock->elapsed();
    };

    m_tmrClock = new QTimer(this);
    m_tmrClock->setObjectName(QStringLiteral("tmrClock"));
    m_tmrClock->setInterval(1000);
    m_tmrUsed = new QTimer(this);
    m_tmrUsed->setObjectName(QStringLiteral("tmrUsed"));
    m_tmrUsed->setInterval(1000);

    connect(m_cmdNext, &QPushButton::clicked, this, &frmShowSong::cmdNext_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmShowSong::cmdClose_Click);
    connect(m_cmdJump, &QPushButton::clicked, this, &frmShowSong::cmdJump_Click);
    connect(m_tmrClock, &QTimer::timeout, this, &frmShowSong::tmrClock_Timer);
    connect(m_tmrUsed, &QTimer::timeout, this, &frmShowSong::tmrUsed_Timer);
    m_tmrClock->start();
    // Page turns, pedal, arrows and autoscroll all move the scroll bar.
    connect(m_rtfWords->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &frmShowSong::reportShownLine);

    // Key preview: the view sees every key before the control that has the focus.
    installEventFilter(this);
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

void frmShowSong::fill(const ShownSong &song, const SongViewLook &look)
{
    m_look = look;
    const int backColour = look.BackCol;
    const SongPanes panes = splitSongWords(song.SongWords);
    const bool twoPanes = !panes.right.isEmpty();

    QPalette palette = this->palette();
    const QColor background = fromWinColour(backColour);
    palette.setColor(QPalette::Window, background);
    // The title, clock and lines below stay readable on a dark background.
    palette.setColor(QPalette::WindowText,
                     background.lightness() < 128 ? QColor(211, 211, 211) : QColor(Qt::black));
    setPalette(palette);
    m_rtfWords->setBackColor(backColour);
    m_rtfWords2->setBackColor(backColour);

    m_twoPanes = twoPanes;
    m_rtfWords2->setVisible(twoPanes);
    m_cmdJump->setVisible(song.EnableJump);

    // Every song of a performance, the last one too, counts as used only after ten seconds.
    m_tmrUsed->stop();
    m_values.UsedCountdown = 10;
    m_showCountdown = song.NextSongID > 0;
    if (m_showCountdown)
        m_cmdNext->setText(QString::number(m_values.UsedCountdown) + QStringLiteral(" >>"));
    m_tmrUsed->start();

    m_lblClock->setText(timeOfDay());
    m_songTitle = song.SongTitle;
    m_titleDetails = titleDetails(song.SongKey, song.SongStyle, song.Capo);
    m_detailsLine = detailsLine(song.Details);
    m_lblDetails->setVisible(!m_detailsLine.isEmpty());

    // At Fit to Screen the words load as stored and take their zoom once the panes have a size.
    m_fitToScreen = song.FitToScreen;
    m_zoom = m_fitToScreen ? 0 : qMax(0, song.FontZoom);
    loadPane(m_rtfWords, panes.left, m_zoom);
    if (twoPanes)
        loadPane(m_rtfWords2, panes.right, m_zoom);
    // A set-list row's own key first: the capo shapes are those of the key sung in. A long song
    // moves the rest of its chords once shown; with a capo or at Fit to Screen, which read the
    // whole song now, all at once.
    m_shownKey->start(song.StoredKey.isEmpty()
                          ? QList<QTextDocument *>()
                          : QList<QTextDocument *>{m_rtfWords->document(), m_rtfWords2->document()},
                      song.StoredKey, song.SongKey, song.Capo > 0 || m_fitToScreen);
    for (RichTextBox *pane : {m_rtfWords, m_rtfWords2}) {
        showCapoChords(pane->document(), song.SongKey, song.Capo, look.ShowSoundingChords);
        // Last: the capo finds chords by their stored colour.
        showInDisplayColours(pane->document(), look.ChordCol, look.TextCol, backColour);
    }
    m_fittedLeft = m_fittedRight = QSize();
    m_layoutScale = labelScale(m_zoom);
    m_pages = 1;
    m_wordsPoints = commonPointSize(m_rtfWords->document());
    m_measureLeft = m_fitToScreen ? zoomedSizes(m_rtfWords->document()) : nullptr;
    m_measureRight = m_fitToScreen && twoPanes ? zoomedSizes(m_rtfWords2->document()) : nullptr;

    m_shownBlock = 0;
    if (SongViewObserver *observer = songViewObserver())
        observer->songShown(song, m_values);

    m_lblNotes->setText(QStringLiteral("Notes: ") + song.SongNotes);
    m_pedalToNext = song.PedalToNext && song.NextSongID != 0;
    m_pedalToPrevious = song.PedalToNext;
    m_nextSong = song.NextSong;
    m_songId = song.SongID;
    m_durationSeconds = std::max(song.DurationSeconds, MinSongDuration);
    if (song.NextSongID != 0) {
        m_lblNextSong->setText(QStringLiteral("Next Song: ") + song.NextSong);
    } else {
        m_lblNextSong->setText(QStringLiteral("Next Song: None"));
        m_cmdNext->setText(QStringLiteral("Close"));
    }

    // On the screen chosen for it, full screen without a frame; else maximised on the main
    // window's, where restored it fits inside the screen's free area with its frame.
    if (QScreen *chosen = chosenScreen(look.Screen, QGuiApplication::screens())) {
        setScreen(chosen);
        setGeometry(chosen->geometry());
        applyLayout();
        setWindowState(windowState() | Qt::WindowFullScreen);
        return;
    }
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    resize(restoredWindowSize(screen->availableSize()));
    applyLayout();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmShowSong::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    applyLayout();
    // A hidden window's size is not yet the one it will show at.
    if (isVisible())
        fitWords();
}

void frmShowSong::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!hasSetting(KeysHintShownSetting)) {
        m_lblKeysHint->show();
        writeSetting(KeysHintShownSetting, QStringLiteral("1"));
    }
    // A maximised window is shown at its restored size and grows a moment later: fitting now
    // would be done again at once. The resize fits; this is for a window that keeps its size.
    if (windowState() & Qt::WindowMaximized)
        QTimer::singleShot(0, this, &frmShowSong::fitWords);
    else
        fitWords();
}

void frmShowSong::fitWords()
{
    if (!m_fitToScreen)
        return;
    fitToRoom();
    // The clock and Next row grow with the words and take room from them: the words are fitted
    // once more in what they leave, and the labels keep their size, so that the two never chase
    // each other.
    const double scale = labelScale(m_zoom);
    if (scale != m_layoutScale) {
        m_layoutScale = scale;
        applyLayout();
        fitToRoom();
    }
}

void frmShowSong::fitToRoom()
{
    const QSize left = m_rtfWords->contentsRect().size();
    const QSize right = m_twoPanes ? m_rtfWords2->contentsRect().size() : QSize();
    if (left == m_fittedLeft && right == m_fittedRight)
        return;
    m_fittedLeft = left;
    m_fittedRight = right;
    // The lines are fitted beside a scroll bar: one that shows for a moment while the words are
    // laid out would otherwise wrap a line that just fits, and stay for the taller words.
    const QSizeF scrollBar(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_rtfWords),
                           0);
    QList<FitPane> panes = {{left - scrollBar, m_measureLeft}};
    if (m_measureRight)
        panes.append({right - scrollBar, m_measureRight});
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const int floor =
        std::max(0, int(std::ceil(readablePoints(shownOn->geometry().height()) - m_wordsPoints)));
    const FitChoice choice = fitToScreen(panes, floor);
    m_pages = choice.pages;
    zoomWords(choice.zoom - m_zoom);
}

void frmShowSong::zoomWords(int points)
{
    if (points == 0)
        return;
    m_zoom += points;
    zoomDocument(m_rtfWords->document(), points);
    if (m_twoPanes)
        zoomDocument(m_rtfWords2->document(), points);
}

void frmShowSong::reportShownLine()
{
    SongViewObserver *observer = songViewObserver();
    if (!observer)
        return;
    const int block = m_rtfWords->cursorForPosition(QPoint(0, 0)).blockNumber();
    if (block == m_shownBlock)
        return;
    m_shownBlock = block;
    observer->lineShown(block);
}

void frmShowSong::applyLayout()
{
    const SongViewLayout layout = songViewLayout(pixelsToTwipsX(width()), pixelsToTwipsY(height()),
                                                 m_twoPanes, m_layoutScale);
    placeAt(m_rtfWords, layout.rtfWords.toRect());
    placeAt(m_rtfWords2, layout.rtfWords2.toRect());
    placeAt(m_lblTitle, layout.lblTitle.toRect());
    placeAt(m_lblClock, layout.lblClock.toRect());
    placeAt(m_lblNotes, layout.lblNotes.toRect());
    placeAt(m_lblNextSong, layout.lblNextSong.toRect());
    placeAt(m_cmdNext, layout.cmdNext.toRect());
    placeAt(m_cmdJump, layout.cmdJump.toRect());
    placeAt(m_cmdClose, layout.cmdClose.toRect());
    m_lblClock->setFont(labelFont(13.5 * m_layoutScale));
    m_lblNotes->setFont(labelFont(12 * m_layoutScale));
    m_lblNextSong->setFont(labelFont(12 * m_layoutScale));
    m_lblPedalHint->setFont(labelFont(13.5 * m_layoutScale));
    m_lblScroll->setFont(labelFont(12 * m_layoutScale));
    if (m_buttonPoints > 0) {
        for (QPushButton *button : {m_cmdNext, m_cmdJump}) {
            QFont font = button->font();
            font.setPointSizeF(m_buttonPoints * m_layoutScale);
            button->setFont(font);
        }
    }
    // Wide enough for its whole caption, growing to the left, away from Next.
    const QFontMetrics jumpMetrics = m_cmdJump->fontMetrics();
    const int jumpWidth =
        jumpMetrics.horizontalAdvance(m_cmdJump->text()) +
        2 * style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_cmdJump) +
        2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_cmdJump);
    if (m_cmdJump->width() < jumpWidth) {
        QRect jump = m_cmdJump->geometry();
        jump.setLeft(jump.right() - jumpWidth + 1);
        m_cmdJump->setGeometry(jump);
    }
    m_cmdJump->raise();
    QRect band = m_cmdJump->geometry();
    band.setWidth(jumpMetrics.horizontalAdvance(m_cmdBand->text()) +
                  2 * style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_cmdBand) +
                  2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_cmdBand));
    band.moveRight(m_cmdJump->geometry().left() - 5);
    m_cmdBand->setFont(m_cmdJump->font());
    m_cmdBand->setGeometry(band);
    m_cmdBand->raise();
    // Over the next-song line, short of the jump button, which stays at hand.
    QRect hintRect = twipsToPixels(layout.lblNextSong.toRect());
    const QPushButton *leftButton = !m_cmdBand->isHidden() ? m_cmdBand : m_cmdJump;
    hintRect.setRight(std::min(hintRect.right(), leftButton->geometry().left() - 5));
    m_lblPedalHint->setGeometry(hintRect);
    m_lblPedalHint->raise();
    QRect scrollRect = twipsToPixels(layout.lblNotes.toRect());
    scrollRect.setLeft(scrollRect.left() + scrollRect.width() * 2 / 3);
    m_lblScroll->setGeometry(scrollRect);
    m_lblScroll->raise();
    QRect keysRect = twipsToPixels(layout.lblNotes.toRect());
    keysRect.setRight(scrollRect.left() - 5);
    m_lblKeysHint->setFont(labelFont(12 * m_layoutScale));
    m_lblKeysHint->setGeometry(keysRect);
    m_lblKeysHint->raise();
    // The details line at the right end of the title's line, shortened when long; the title
    // keeps the room left of it.
    int titleRoom = m_lblTitle->width();
    if (!m_lblDetails->isHidden()) {
        m_lblDetails->setFont(labelFont(DetailsPoints * m_layoutScale));
        const QFontMetrics metrics = m_lblDetails->fontMetrics();
        const int width = std::min(metrics.horizontalAdvance(m_detailsLine) + 1,
                                   int(m_lblTitle->width() * DetailsShare));
        QRect detailsRect = m_lblTitle->geometry();
        detailsRect.setLeft(detailsRect.right() + 1 - width);
        m_lblDetails->setGeometry(detailsRect);
        m_lblDetails->setText(metrics.elidedText(m_detailsLine, Qt::ElideRight, width));
        m_lblDetails->raise();
        titleRoom -= width + metrics.averageCharWidth() * 2;
    }
    // A title too long for its zoomed line gives up size before it is shortened.
    const QString wholeTitle = m_songTitle + m_titleDetails;
    qreal titlePoints = 13.5 * m_layoutScale;
    while (titlePoints > 13.5 &&
           QFontMetrics(labelFont(titlePoints, true)).horizontalAdvance(wholeTitle) > titleRoom)
        titlePoints = std::max(13.5, titlePoints * 0.9);
    m_lblTitle->setFont(labelFont(titlePoints, true));
    m_lblTitle->setText(
        titleLine(m_lblTitle->fontMetrics(), titleRoom, m_songTitle, m_titleDetails));
}

QString detailsLine(const SongDetailValues &details)
{
    QStringList parts = {tempoAndTimeText(details), copyrightLine(details)};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString titleDetails(const QString &key, const QString &style, int capo)
{
    QStringList parts;
    if (!key.isEmpty())
        parts.append(QStringLiteral("in ") + key);
    if (!style.isEmpty() && style != QLatin1String("< None >"))
        parts.append(style + QStringLiteral(" style"));
    QString details = parts.isEmpty()
                          ? QString()
                          : QStringLiteral(" (") + parts.join(QStringLiteral(" - ")) + u')';
    if (capo > 0)
        details += QStringLiteral("  Capo ") + QString::number(capo);
    return details;
}

QString titleLine(const QFontMetrics &metrics, int width, const QString &title,
                  const QString &details)
{
    const int room = std::max(0, width - metrics.horizontalAdvance(details));
    return metrics.elidedText(title, Qt::ElideMiddle, room) + details;
}

bool frmShowSong::scrollWords(int key)
{
    int pages = 0;
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Right: // page-turner pedals send the arrows too
        pages = 1;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        pages = -1;
        break;
    case Qt::Key_Down:
        pages = m_fitToScreen ? 1 : 0;
        action = QAbstractSlider::SliderSingleStepAdd;
        break;
    case Qt::Key_Up:
        pages = m_fitToScreen ? -1 : 0;
        action = QAbstractSlider::SliderSingleStepSub;
        break;
    default:
        return false;
    }
    for (RichTextBox *pane : {m_rtfWords, m_rtfWords2}) {
        if (pane == m_rtfWords2 && !m_twoPanes)
            break;
        QScrollBar *bar = pane->verticalScrollBar();
        if (pages != 0)
            bar->setValue(bar->value() + pages * int(pageStep(pane->viewport()->height())));
        else
            bar->triggerAction(action);
    }
    // A running autoscroll goes on from where the leader put the words.
    m_scrollFrom = scrolledFraction();
    m_scrollSince = m_now();
    return true;
}

bool frmShowSong::wordsAtBottom() const
{
    const QScrollBar *left = m_rtfWords->verticalScrollBar();
    const QScrollBar *right = m_rtfWords2->verticalScrollBar();
    return left->value() == left->maximum() && (!m_twoPanes || right->value() == right->maximum());
}

bool frmShowSong::wordsAtTop() const
{
    return m_rtfWords->verticalScrollBar()->value() == 0 &&
           (!m_twoPanes || m_rtfWords2->verticalScrollBar()->value() == 0);
}

bool frmShowSong::hasPreviousSong() const
{
    return m_values.CurrentSongIndex > 1 && m_values.CurrentSongIndex <= m_values.SongList.size();
}

bool frmShowSong::pedalToSong(int key)
{
    const bool forward = key == Qt::Key_PageDown || key == Qt::Key_Right || key == Qt::Key_Down;
    const bool back = key == Qt::Key_PageUp || key == Qt::Key_Left || key == Qt::Key_Up;
    if (!forward && !back) {
        m_lblPedalHint->hide();
        return false;
    }
    const bool atEnd = forward ? m_pedalToNext && wordsAtBottom()
                               : m_pedalToPrevious && hasPreviousSong() && wordsAtTop();
    if (!atEnd)
        return false;
    if (m_lblPedalHint->isVisible() && m_hintForward == forward) {
        if (forward)
            m_cmdNext->click();
        else
            previousSong();
        return true;
    }
    m_hintForward = forward;
    m_lblPedalHint->setText(forward ? QStringLiteral("Next: ") + m_nextSong
                                    : QStringLiteral("Previous: ") +
                                          m_values.SongList.at(m_values.CurrentSongIndex - 2).text);
    m_lblPedalHint->show();
    m_tmrPedalHint->start();
    return true;
}

bool frmShowSong::isAutoscrolling() const
{
    return m_tmrScroll->isActive();
}

double frmShowSong::scrolledFraction() const
{
    const QScrollBar *left = m_rtfWords->verticalScrollBar();
    const QScrollBar *right = m_rtfWords2->verticalScrollBar();
    const QScrollBar *longer = m_twoPanes && right->maximum() > left->maximum() ? right : left;
    return longer->maximum() > 0 ? double(longer->value()) / longer->maximum() : 1.0;
}

void frmShowSong::toggleAutoscroll()
{
    m_scrollNote.clear();
    if (m_tmrScroll->isActive()) {
        m_tmrScroll->stop();
        showScrollState();
        return;
    }
    m_scrollFrom = scrolledFraction();
    m_scrollSince = m_now();
    // Started where it would stop at once: it says so rather than seem not to work.
    if (m_scrollFrom >= 1.0)
        m_scrollNote = QStringLiteral("Autoscroll: nothing left to scroll");
    else
        m_tmrScroll->start();
    showScrollState();
}

namespace {

QString minutesAndSeconds(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

void frmShowSong::showScrollState()
{
    QString text;
    if (m_tmrScroll->isActive()) {
        const double left =
            (1.0 - m_scrollFrom) * m_durationSeconds - double(m_now() - m_scrollSince) / 1000.0;
        text = QStringLiteral("Autoscroll: %1 left")
                   .arg(minutesAndSeconds(std::max(0, int(std::ceil(left)))));
    }
    if (!m_scrollNote.isEmpty())
        text = text.isEmpty() ? m_scrollNote : text + QStringLiteral(" - ") + m_scrollNote;
    m_lblScroll->setText(text);
    m_lblScroll->setVisible(!text.isEmpty());
}

void frmShowSong::changeDuration(int seconds)
{
    // The pace changes from here on: what was scrolled stays.
    m_scrollFrom = scrolledFraction();
    m_scrollSince = m_now();
    m_durationSeconds = std::max(m_durationSeconds + seconds, MinSongDuration);
    const QString duration = minutesAndSeconds(m_durationSeconds);
    if (m_songId <= 0)
        m_scrollNote = QStringLiteral("Duration %1 for this view only").arg(duration);
    else if (SaveSongDuration(m_songId, m_durationSeconds))
        m_scrollNote = QStringLiteral("Duration %1 stored with the song").arg(duration);
    else
        m_scrollNote = QStringLiteral("Duration %1 not stored: %2").arg(duration, LastErrorText());
    showScrollState();
}

void frmShowSong::tmrScroll_Timer()
{
    const double elapsed = double(m_now() - m_scrollSince) / 1000.0;
    const double fraction = std::min(1.0, m_scrollFrom + elapsed / m_durationSeconds);
    for (RichTextBox *pane : {m_rtfWords, m_rtfWords2}) {
        QScrollBar *bar = pane->verticalScrollBar();
        bar->setValue(int(std::lround(fraction * bar->maximum())));
    }
    // At the bottom it stops; moving on stays the leader's choice.
    if (fraction >= 1.0)
        m_tmrScroll->stop();
    showScrollState();
}

void frmShowSong::cmdNext_Click()
{
    m_values.ViewResult = m_values.UsedCountdown + 1;
    accept();
}

void frmShowSong::cmdClose_Click()
{
    reject();
}

void frmShowSong::reject()
{
    m_values.ViewResult = 0;
    QDialog::reject();
}

void frmShowSong::cmdJump_Click()
{
    // Only a row chosen in this dialog is a jump.
    m_values.JumpTarget = -1;
    frmJumpToSong jump(m_values, this);
    jump.exec();
    if (m_values.JumpTarget < 0) {
        m_cmdNext->setFocus();
        return;
    }
    m_values.ViewResult = m_values.UsedCountdown + 1;
    accept();
}

void frmShowSong::previousSong()
{
    if (!hasPreviousSong())
        return;
    m_values.JumpTarget = m_values.CurrentSongIndex - 1;
    m_values.ViewResult = m_values.UsedCountdown + 1;
    accept();
}

void frmShowSong::tmrUsed_Timer()
{
    if (m_values.UsedCountdown > 0)
        --m_values.UsedCountdown;
    if (m_values.UsedCountdown > 0) {
        if (m_showCountdown)
            m_cmdNext->setText(QString::number(m_values.UsedCountdown) + QStringLiteral(" >>"));
        return;
    }
    m_tmrUsed->stop();
    if (m_showCountdown)
        m_cmdNext->setText(NextSongCaption);
}

void frmShowSong::tmrClock_Timer()
{
    m_lblClock->setText(timeOfDay());
}

bool frmShowSong::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_shownKey->isPending() &&
        (watched == m_rtfWords->viewport() || watched == m_rtfWords2->viewport()))
        m_shownKey->continueAfterShown(ChordMarking{m_look.ChordCol});
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The first key shows the keys are found.
    m_lblKeysHint->hide();
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_cmdNext->click();
        return true;
    case Qt::Key_Escape:
        m_cmdClose->click();
        return true;
    case Qt::Key_L:
        if (key->text() == QLatin1String("L") || key->text() == QLatin1String("l")) {
            cmdJump_Click();
            return true;
        }
        break;
    case Qt::Key_P:
        if (key->text() == QLatin1String("P") || key->text() == QLatin1String("p")) {
            previousSong();
            return true;
        }
        break;
    case Qt::Key_S:
        if (key->text() == QLatin1String("S") || key->text() == QLatin1String("s")) {
            toggleAutoscroll();
            return true;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // "+" without the shift key
        changeDuration(10);
        return true;
    case Qt::Key_Minus:
        changeDuration(-10);
        return true;
    default:
        if (pedalToSong(key->key()) || scrollWords(key->key()))
            return true;
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void ViewSong(const ShownSong &song, const SongViewLook &look, PerformanceValues &values,
              QWidget *parent)
{
    frmShowSong view(values, parent);
    view.fill(song, look);
    view.exec();
}
