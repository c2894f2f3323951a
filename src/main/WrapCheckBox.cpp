// SPDX-License-Identifier: GPL-3.0-or-later
#include "WrapCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WrapCheckBox::WrapCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {}

// The caption's area is the widget's rect minus the indicator and the style's label spacing on the
// left. Example: with the indicator's right edge at 12 and a gap of 4, the caption starts at x 17.
QRect WrapCheckBox::labelRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    return rect().adjusted(indicator.right() + 1 + gap, 0, 0, 0);
}

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The option's caption is cleared, so only the indicator is drawn from it. The caption itself
    // is drawn wrapped, further down.
    option.text.clear();
    // The box stands level with the caption's first line.
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const QRect label = labelRect();
    const QRect textRect = painter.fontMetrics().boundingRect(
        label, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
    const int lineHeight = painter.fontMetrics().height();
    // The indicator's top centres it on the first line of text. Example: a text top of 10, a line
    // height of 18 and an indicator height of 14 give a top of 12.
    option.rect = QRect(0, textRect.top() + (lineHeight - indicator.height()) / 2,
                        indicator.width(), indicator.height());
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    // The caption is drawn with the same flags it was measured with, so it lands where the
    // indicator was aligned.
    painter.drawItemText(label, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, palette(),
                         isEnabled(), text(), QPalette::WindowText);
}

bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    // Any point in the widget, the wrapped lines included, counts as a click on the box.
    return rect().contains(pos);
}
