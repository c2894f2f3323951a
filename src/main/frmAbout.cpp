// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAbout.h"

#include "ControlKit.h"
#include "Twips.h"
#include "Version.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// Slate grey painted behind every control; whiteLabel turns the labels' text white so it reads
// against it.
const QColor Background(88, 96, 108);

// Makes a label through addLabel at a rectangle given in twips, then sets its point size and
// weight and paints its text white. The label is a child of parent, which owns it.
QLabel *whiteLabel(QWidget *parent, const char *name, const QString &text, double points, bool bold,
                   const QRect &twips)
{
    QLabel *label = addLabel(parent, name, text, twips);
    QFont font = designFont(points);
    font.setBold(bold);
    label->setFont(font);
    // Only WindowText changes, so the label's background still comes from the dialog's palette.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    return label;
}

} // namespace

// FramelessWindowHint drops the title bar and border, so the outline drawn in paintEvent is the
// box's only edge.
frmAbout::frmAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    // The size is given in twips and converted separately for each direction, like every rectangle
    // passed to addLabel and addButton below.
    setFixedSize(twipsToPixelsX(7335), twipsToPixelsY(3735));
    QPalette p = palette();
    p.setColor(QPalette::Window, Background);
    setPalette(p);
    // Without auto-fill the palette's Window colour would not be painted behind the children.
    setAutoFillBackground(true);

    m_image1 = addLabel(this, "Image1", {}, QRect(240, 240, 2520, 3255));
    // The picture is drawn at the size addLabel has already given the label, so it fills the label
    // without further scaling.
    m_image1->setPixmap(artwork(m_image1->size()));

    m_lblProductName = whiteLabel(this, "lblProductName", QStringLiteral("Melvane"), 32.25, true,
                                  QRect(3000, 840, 3885, 765));
    // arg fills %1, %2 and %3 in order, so numbers 2, 0 and 7 give "Version 2.0.7".
    m_lblVersion = whiteLabel(this, "lblVersion",
                              QStringLiteral("Version %1.%2.%3")
                                  .arg(MelvaneVersion::Major)
                                  .arg(MelvaneVersion::Minor)
                                  .arg(MelvaneVersion::Patch),
                              12, true, QRect(3120, 1680, 3645, 285));

    m_cmdOK = addButton(this, "cmdOK", QStringLiteral("Click to Continue or Press Enter"),
                        QRect(3120, 2520, 3735, 375));
    // Default makes Enter click the button, which accepts the dialog.
    m_cmdOK->setDefault(true);
    // The button holds the focus, so its keys go to it first; the filter catches them there.
    m_cmdOK->installEventFilter(this);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    m_lblCopyright =
        whiteLabel(this, "lblCopyright", QStringLiteral("Words and chords for leading songs."),
                   8.25, false, QRect(3120, 3000, 3615, 255));
}

// Every key that reaches the dialog accepts it, Esc included, where QDialog would otherwise reject
// on Esc.
void frmAbout::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    accept();
}

// The window sees every key before its button does.
bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are taken; mouse events pass on, so a click still reaches clicked and then
    // accept.
    if (event->type() == QEvent::KeyPress) {
        accept();
        // Returning true keeps the button from also acting on the key.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::paintEvent(QPaintEvent *)
{
    // Shape1: an outline framing the window.
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    // Shrinking by one pixel on the right and bottom keeps those two lines inside the widget;
    // rect() itself would put them just outside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Draws in a 100 by 130 unit space scaled to size, so a size of another aspect ratio stretches the
// picture. The pixmap starts transparent, so only the drawn shapes cover what lies behind it.
QPixmap frmAbout::artwork(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / 100.0, size.height() / 130.0);

    // A lit screen on a stand, holding a song: chords in red above lines of words.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 44, 52));
    painter.drawRect(QRectF(46, 96, 8, 24));
    painter.drawRoundedRect(QRectF(26, 118, 48, 6), 3, 3);

    painter.setBrush(QColor(30, 34, 40));
    painter.drawRoundedRect(QRectF(4, 6, 92, 92), 6, 6);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(9, 11, 82, 82), 3, 3);

    QFont chordFont(QStringLiteral("Arial"));
    chordFont.setBold(true);
    chordFont.setPixelSize(9);
    painter.setFont(chordFont);
    // Each line of words takes two chords from this list: entries line*2 and line*2+1.
    const char *const chords[] = {"G", "C", "D", "Em", "G", "D"};
    // Each row is the x where a line's long word bar starts and that bar's width.
    const double words[][2] = {{14, 52}, {14, 60}, {14, 44}};
    for (int line = 0; line < 3; ++line) {
        // Lines are 22 units apart: word bars at y 30, 52 and 74, with their chords 6 units above.
        const double y = 30 + line * 22;
        painter.setPen(QColor(220, 0, 0));
        painter.drawText(QPointF(words[line][0], y - 6), QLatin1String(chords[line * 2]));
        // The second chord sits 60% along the bar: for the first line, 14 + 52 * 0.6 = 45.2.
        painter.drawText(QPointF(words[line][0] + words[line][1] * 0.6, y - 6),
                         QLatin1String(chords[line * 2 + 1]));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 64, 72));
        painter.drawRoundedRect(QRectF(words[line][0], y, words[line][1], 4), 2, 2);
        // A short 14-unit bar follows 4 units after each long one.
        painter.drawRoundedRect(QRectF(words[line][0] + words[line][1] + 4, y, 14, 4), 2, 2);
    }

    // A quaver in front of the screen's corner.
    painter.setBrush(QColor(255, 196, 40));
    painter.setPen(QPen(QColor(30, 34, 40), 1.5));
    // save and restore keep the translation and rotation to the note head only; the stem and flag
    // below use the unrotated units.
    painter.save();
    painter.translate(74, 104);
    painter.rotate(-20);
    painter.drawEllipse(QRectF(-9, -6, 18, 12));
    painter.restore();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 34, 40));
    // The stem's right edge, at 83.5, is where the flag's path begins.
    painter.drawRect(QRectF(80.5, 62, 3, 40));
    QPainterPath flag;
    flag.moveTo(83.5, 62);
    flag.cubicTo(90, 70, 98, 72, 94, 86);
    flag.cubicTo(94, 78, 88, 74, 83.5, 73);
    flag.closeSubpath();
    painter.drawPath(flag);
    return pixmap;
}
