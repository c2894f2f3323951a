// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDetails.h"

#include <QWidget>

class QLineEdit;

// The editor's "Details" part: who wrote the song, its copyright and licence number, its
// songbooks, tempo, time and year, each in a box of its own (typing in them has the boxes' own
// undo).
class SongDetailsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SongDetailsPanel(QWidget *parent = nullptr);

    void setValues(const SongDetailValues &values);
    // The values as typed, tidied; check() first.
    SongDetailValues values() const;
    // What is wrong with a value, and the box that holds it; "" when every value can be kept.
    QString check(QLineEdit **where) const;

private:
    QLineEdit *m_txtAuthors;
    QLineEdit *m_txtCopyright;
    QLineEdit *m_txtCcli;
    QLineEdit *m_txtSongbooks;
    QLineEdit *m_txtTempo;
    QLineEdit *m_txtTime;
    QLineEdit *m_txtYear;
};
