// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlKit.h"

#include "Twips.h"

#include <QLabel>
#include <QPushButton>

// Gives every window the same way of making controls: each gets its design name and a twips
// rectangle that twipsToPixels turns into its pixel geometry.
QFont designFont(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

void placeAt(QWidget *control, const QRect &twips)
{
    control->setGeometry(twipsToPixels(twips));
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &caption, const QRect &twips)
{
    return placed(new QLabel(caption, parent), name, twips);
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption,
                       const QRect &twips)
{
    return placed(new QPushButton(caption, parent), name, twips);
}
