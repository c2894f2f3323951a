// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The "Search songs" field of a window that lists the library: Ctrl+F anywhere in the window
// focuses it, Escape clears it and hands the focus back (escaped).
class SearchField : public QLineEdit
{
    Q_OBJECT
public:
    // window: where Ctrl+F reaches the field.
    SearchField(QWidget *window, QWidget *parent);

signals:
    void escaped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
