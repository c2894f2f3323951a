// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>

class QActionGroup;

// The Options menu's choice of the song view's screen: "Same as Main Window" and the screens
// connected as it opens, the stored one ticked; the one chosen is stored.
class SongViewScreenMenu : public QMenu
{
    Q_OBJECT
public:
    explicit SongViewScreenMenu(QWidget *parent = nullptr);

private:
    void fill();

    // One choice ticked at a time.
    QActionGroup *m_choices;
};
