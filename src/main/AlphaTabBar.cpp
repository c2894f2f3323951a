// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlphaTabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>

AlphaTabBar::AlphaTabBar(QWidget *parent) : QTabBar(parent)
{
    // Tabs lie along the left edge, where the style would turn their text sideways; paintEvent
    // avoids that by drawing each caption itself.
    setShape(QTabBar::RoundedWest);
    setExpanding(false);
    setDrawBase(false);
    setFocusPolicy(Qt::StrongFocus);
}

QSize AlphaTabBar::tabSizeHint(int) const
{
    // Every tab spans the bar's full width and is one text line plus 4 pixels tall, whatever its
    // index or caption.
    return QSize(width(), fontMetrics().height() + 4);
}

QSize AlphaTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void AlphaTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        const QString caption = option.text;
        // The shape is drawn without text so that the caption can then be drawn upright and
        // centred, in bold on the current tab.
        option.text.clear();
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        QFont font = painter.font();
        font.setBold(i == currentIndex());
        painter.setFont(font);
        painter.drawText(option.rect, Qt::AlignCenter, caption);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = option.rect.adjusted(2, 1, -2, -1);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
}
