// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LibraryWindow.h"

#include <QWidget>
#include <functional>

class ComboBox;
class QLabel;
class QMenu;
class QToolBar;
class SearchField;
class SongListView;

// The song library window, captioned "Song Editor": the songs by style, with adding, editing,
// deleting and viewing. It takes turns with the main window as the program's top-level window.
// Every toolbar command has a key and is in the list's context menu. A search looks in every
// style: one begun in an empty field sets the style filter back to "< ALL >".
class frmSongs : public QWidget, public LibraryWindow
{
    Q_OBJECT
public:
    // showPerformer brings the main window back (its start-up runs anew); "perform" calls it
    // and then closes this window. Loads at once: every style, every song.
    explicit frmSongs(std::function<void()> showPerformer, QWidget *parent = nullptr);

    void tbButtons_ButtonClick(const QString &key);
    void cboSongStyles_Click();
    void txtSearch_Change();
    void lvwSongs_DblClick();

    void showAllSongs() override;
    void rebuildStyleFilter(int selectId, const QString &selectText) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void perform();
    void addSong();
    void editSong();
    void deleteSong();
    void viewSong();
    // The selected row; 0 when the list is empty or nothing is selected.
    int selectedRow() const;
    void fillSongs(int styleId);
    // "< ALL >" in the style filter, without refilling.
    void showEveryStyle();

    std::function<void()> m_showPerformer;
    QToolBar *m_tbButtons;
    QLabel *m_Label1; // "Song Styles"
    ComboBox *m_cboSongStyles;
    SongListView *m_lvwSongs;
    SearchField *m_txtSearch;
    QMenu *m_mnSongs;
    bool m_searching = false;
};
