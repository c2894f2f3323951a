// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabBar>

// A tab strip down the left edge whose single-letter captions stand upright.
class AlphaTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit AlphaTabBar(QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
};
