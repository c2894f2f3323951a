// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// How every window makes its controls: each gets its design name as its objectName (tests find it
// by that), and its place as a rectangle in twips. A null rectangle leaves the place to the
// window's own layout, which follows the window's size.

// The design's font: Arial at the given size.
QFont designFont(qreal points = 8.25);

void placeAt(QWidget *control, const QRect &twips);

template <typename Control>
Control *placed(Control *control, const char *name, const QRect &twips = {})
{
    control->setObjectName(QLatin1String(name));
    if (!twips.isNull())
        placeAt(control, twips);
    return control;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &caption,
                 const QRect &twips = {});
QPushButton *addButton(QWidget *parent, const char *name, const QString &caption,
                       const QRect &twips = {});
