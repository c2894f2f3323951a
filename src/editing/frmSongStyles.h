// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The song styles: lists them and adds, renames and deletes them. After every change, whether
// the database took it or not, it emits stylesChanged(): the window that opened it then rebuilds
// its style filter.
class frmSongStyles : public QDialog
{
    Q_OBJECT
public:
    explicit frmSongStyles(QWidget *parent = nullptr);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

signals:
    void stylesChanged();

private:
    // The selected entry's row; -1 when none is selected.
    int selectedRow() const;
    // Shows a failed change, refills the list and tells the opener.
    void afterChange(bool changed);
    void fillList();

    QListWidget *m_lstSongStyles;
    QPushButton *m_cmdAdd;
    QPushButton *m_cmdEdit;
    QPushButton *m_cmdDelete;
    QPushButton *m_cmdClose;
};
