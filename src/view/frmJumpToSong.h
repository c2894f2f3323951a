#pragma once

#include <QDialog>

class QPushButton;
class SongListView;

// The jump dialog: the set list in its marks' colours, the shown song selected. OK sets
// performanceValues().JumpTarget to the chosen row; Cancel leaves it as it was.
class frmJumpToSong : public QDialog
{
    Q_OBJECT
public:
    // setList may be null (a preview with no set list): the list is then empty.
    explicit frmJumpToSong(const SongListView *setList, QWidget *parent = nullptr);

    SongListView *lvwSongList() const { return m_lvwSongList; }

public slots:
    void cmdOK_Click();

private:
    SongListView *m_lvwSongList;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
