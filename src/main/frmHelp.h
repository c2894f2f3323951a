// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// "Melvane Help": the manual shipped inside the program, one page for each window, opened at its
// contents. It stays open beside the main window.
class frmHelp : public QDialog
{
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);

    QTextBrowser *txtPage() const { return m_txtPage; }

private:
    QTextBrowser *m_txtPage;
    QPushButton *m_cmdContents;
    QPushButton *m_cmdBack;
};

// Shows the help window of parent, opening it on its contents the first time.
void showHelp(QWidget *parent);
