// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;
class SongListView;
struct PerformanceValues;

// The jump dialog: the run's set list (values.SongList) in its marks' colours, the shown song
// (values.CurrentSongIndex) selected. OK sets values.JumpTarget to the chosen row; Cancel leaves
// it as it was. values must outlive the dialog.
class frmJumpToSong : public QDialog
{
    Q_OBJECT
public:
    explicit frmJumpToSong(PerformanceValues &values, QWidget *parent = nullptr);

    SongListView *lvwSongList() const { return m_lvwSongList; }

public slots:
    void cmdOK_Click();

private:
    PerformanceValues &m_values;
    SongListView *m_lvwSongList;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
