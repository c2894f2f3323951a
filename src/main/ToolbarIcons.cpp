// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Every picture is drawn on a 24 by 24 grid and scaled.
const QColor Ink(52, 58, 68);

// A page with its top-right corner folded: the outline cuts from (14.5, 2.5) to (19.5, 7.5), and
// the two lines draw the fold's inner edges. The .5 offsets put 1-wide lines on pixel centres at
// 24 pixels, so they stay sharp.
void page(QPainter &p)
{
    QPainterPath path;
    path.moveTo(4.5, 2.5);
    path.lineTo(14.5, 2.5);
    path.lineTo(19.5, 7.5);
    path.lineTo(19.5, 21.5);
    path.lineTo(4.5, 21.5);
    path.closeSubpath();
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(14.5, 2.5), QPointF(14.5, 7.5));
    p.drawLine(QPointF(14.5, 7.5), QPointF(19.5, 7.5));
    // A chord above a line of words.
    p.setPen(QPen(QColor(220, 0, 0), 1.5));
    p.drawLine(QPointF(7, 10), QPointF(10, 10));
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(QPointF(7, 13), QPointF(16, 13));
    p.drawLine(QPointF(7, 17), QPointF(14, 17));
}

// A sheet with four rows at y 6.5, 10.5, 14.5 and 18.5, each a dot followed by a line.
void list(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(250, 246, 228));
    p.drawRect(QRectF(3.5, 2.5, 16, 19));
    for (int i = 0; i < 4; ++i) {
        const double y = 6.5 + i * 4;
        // Every row sets the pen and brush again, because the line drawn in the previous row left
        // its own pen in place.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(QPointF(6.5, y), 1.2, 1.2);
        p.setPen(QPen(Ink, 1.5));
        p.drawLine(QPointF(9, y), QPointF(17, y));
    }
}

// A circle of radius 6 in the lower-right corner, drawn over the base picture. It leaves a white,
// round-capped pen of width 2 set, and plusBadge and crossBadge draw their marks with that pen.
void badge(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(colour);
    p.drawEllipse(QPointF(17.5, 17.5), 6, 6);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
}

void plusBadge(QPainter &p)
{
    badge(p, QColor(40, 150, 60));
    // Each arm reaches 3 units either side of the badge centre, from 14.5 to 20.5.
    p.drawLine(QPointF(17.5, 14.5), QPointF(17.5, 20.5));
    p.drawLine(QPointF(14.5, 17.5), QPointF(20.5, 17.5));
}

void crossBadge(QPainter &p)
{
    badge(p, QColor(200, 30, 30));
    // The cross ends 2.2 units from the centre on both axes, inside the circle's radius of 6.
    p.drawLine(QPointF(15.3, 15.3), QPointF(19.7, 19.7));
    p.drawLine(QPointF(19.7, 15.3), QPointF(15.3, 19.7));
}

void pencil(QPainter &p)
{
    // save and restore confine the translate and rotate to the pencil, so anything drawn later
    // keeps the plain 24-unit grid.
    p.save();
    p.translate(17, 17);
    // The pencil is drawn around the origin, then moved to (17, 17) and turned 45 degrees: the
    // body runs from -9 to 3, the tip from 3 to 7, and the end from -11 to -9.
    p.rotate(45);
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(245, 190, 40));
    p.drawRect(QRectF(-2.5, -9, 5, 12));
    p.setBrush(QColor(240, 200, 160));
    QPainterPath tip;
    tip.moveTo(-2.5, 3);
    tip.lineTo(2.5, 3);
    tip.lineTo(0, 7);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(-2.5, -11, 5, 2));
    p.restore();
}

// A dark frame on a stand, with a white area inset 2 units on each side. On it, two red chord
// marks sit above two lines of words.
void screen(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(1.5, 3.5, 21, 15), 1.5, 1.5);
    p.drawRect(QRectF(10, 18.5, 4, 3));
    p.drawRect(QRectF(6.5, 21, 11, 1.5));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3.5, 5.5, 17, 11));
    p.setPen(QPen(QColor(220, 0, 0), 1.5));
    p.drawLine(QPointF(5.5, 8), QPointF(8, 8));
    p.drawLine(QPointF(12, 8), QPointF(14.5, 8));
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(QPointF(5.5, 11), QPointF(18.5, 11));
    p.drawLine(QPointF(5.5, 14), QPointF(15, 14));
}

void disk(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(50, 90, 170));
    // A blue square with a grey shutter and its dark slot at the top, and a white label below
    // carrying two lines.
    p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 1.5, 1.5);
    p.setBrush(QColor(215, 220, 228));
    p.drawRect(QRectF(6.5, 2.5, 11, 7));
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(13, 3.5, 2.5, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 12.5, 13, 9));
    p.setPen(QPen(Ink, 1));
    p.drawLine(QPointF(7.5, 15.5), QPointF(16.5, 15.5));
    p.drawLine(QPointF(7.5, 18.5), QPointF(16.5, 18.5));
}

void book(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(150, 40, 40));
    // The red cover is drawn first. Each page is then a closed path from the spine at x 12 that
    // curves out to the edge at x 3 or x 21, so the white pages lie on top of the cover.
    p.drawRoundedRect(QRectF(1.5, 4.5, 21, 16), 1.5, 1.5);
    p.setBrush(Qt::white);
    QPainterPath left;
    left.moveTo(12, 6);
    left.cubicTo(9, 4.5, 6, 4.5, 3, 5.5);
    left.lineTo(3, 18.5);
    left.cubicTo(6, 17.5, 9, 17.5, 12, 19);
    left.closeSubpath();
    p.drawPath(left);
    QPainterPath right;
    right.moveTo(12, 6);
    right.cubicTo(15, 4.5, 18, 4.5, 21, 5.5);
    right.lineTo(21, 18.5);
    right.cubicTo(18, 17.5, 15, 17.5, 12, 19);
    right.closeSubpath();
    p.drawPath(right);
    // A note on the right-hand page, lines on the left.
    p.setPen(QPen(Ink, 1));
    for (double y : {9.0, 12.0, 15.0})
        p.drawLine(QPointF(5, y), QPointF(10, y));
    p.setBrush(Ink);
    p.drawEllipse(QPointF(15.5, 15), 2, 1.5);
    p.drawLine(QPointF(17.4, 15), QPointF(17.4, 8));
    p.drawLine(QPointF(17.4, 8), QPointF(19.5, 10));
}

void printer(QPainter &p)
{
    // The paper is drawn before the grey body so the body covers its lower part. The output sheet
    // and the green dot are drawn last, above the body.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 7));
    p.setBrush(QColor(190, 196, 204));
    p.drawRoundedRect(QRectF(1.5, 8.5, 21, 9), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 14.5, 13, 7));
    p.drawLine(QPointF(7.5, 17.5), QPointF(16.5, 17.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 150, 60));
    p.drawEllipse(QPointF(19, 11), 1, 1);
}

QPixmap drawn(const QString &key, int size)
{
    QPixmap pixmap(size, size);
    // The pixmap is cleared to transparent first, so everything outside the shapes stays
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale maps the 24-unit grid onto the pixmap: for size 48 the factor is 2.
    p.scale(size / 24.0, size / 24.0);
    if (key == u"add") {
        page(p);
        plusBadge(p);
    } else if (key == u"edit") {
        page(p);
        pencil(p);
    } else if (key == u"delete") {
        page(p);
        crossBadge(p);
    } else if (key == u"view") {
        screen(p);
    } else if (key == u"addsonglist") {
        list(p);
        plusBadge(p);
    } else if (key == u"editsonglist") {
        list(p);
        pencil(p);
    } else if (key == u"deletesonglist") {
        list(p);
        crossBadge(p);
    } else if (key == u"save") {
        disk(p);
    } else if (key == u"editor") {
        book(p);
    } else if (key == u"print") {
        printer(p);
    } else {
        // An unknown key returns a null pixmap, and drawnToolbarIcon turns that into a null icon.
        return {};
    }
    return pixmap;
}

// Desktop-theme icon names for the same keys as drawn; an unknown key gives an empty name.
QString themeName(const QString &key)
{
    if (key == u"add")
        return QStringLiteral("document-new");
    if (key == u"edit")
        return QStringLiteral("document-edit");
    if (key == u"delete")
        return QStringLiteral("edit-delete");
    if (key == u"view")
        return QStringLiteral("document-print-preview");
    if (key == u"addsonglist")
        return QStringLiteral("list-add");
    if (key == u"editsonglist")
        return QStringLiteral("document-properties");
    if (key == u"deletesonglist")
        return QStringLiteral("list-remove");
    if (key == u"save")
        return QStringLiteral("document-save");
    if (key == u"editor")
        return QStringLiteral("accessories-text-editor");
    if (key == u"print")
        return QStringLiteral("document-print");
    return {};
}

} // namespace

QIcon drawnToolbarIcon(const QString &key)
{
    QIcon icon;
    // Pictures at 24 and 48 pixels give the icon a sharp image at normal and at double scale. A
    // null picture at 24 ends the loop with a null icon.
    for (int size : {24, 48}) {
        const QPixmap pixmap = drawn(key, size);
        if (pixmap.isNull())
            return {};
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon toolbarIcon(const QString &key)
{
    // The drawn icon is the fallback for when the theme has nothing under the name. For an unknown
    // key, the name is empty and the fallback is null.
    return QIcon::fromTheme(themeName(key), drawnToolbarIcon(key));
}
