// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServerAddress.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QSpinBox;

// Asks where a song library on a PostgreSQL server is: host (or the folder of a Unix socket),
// port, database and user. Opens with the values last chosen; OK stores them.
class frmServerLibrary : public QDialog
{
    Q_OBJECT
public:
    explicit frmServerLibrary(QWidget *parent = nullptr);

    // Shows the dialog modally; the address chosen, or no value when cancelled.
    static std::optional<ServerAddress> ask(QWidget *parent);

    // The address the fields make; no value while the host or the database is empty.
    std::optional<ServerAddress> address() const;
    // Stores the values and closes the dialog; with the host or the database empty it says so
    // and stays open.
    void cmdOK_Click();

private:
    QLineEdit *m_txtHost;
    QSpinBox *m_spnPort;
    QLineEdit *m_txtDatabase;
    QLineEdit *m_txtUser;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
