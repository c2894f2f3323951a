// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmServerLibrary.h"

#include "ProgramSettings.h"
#include "Prompter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Makes a line edit starting with text and carrying name as its object name, owned by parent so it
// is deleted with the dialog.
QLineEdit *field(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

frmServerLibrary::frmServerLibrary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmServerLibrary"));
    setWindowTitle(QStringLiteral("Open Server Library"));
    // The fields start from the address last stored, which cmdOK_Click writes on OK.
    const ServerAddress stored = readServerSettings();

    m_txtHost = field(this, "txtHost", stored.host);
    m_txtHost->setPlaceholderText(QStringLiteral("host name, or the folder of a socket"));
    m_spnPort = new QSpinBox(this);
    m_spnPort->setObjectName(QStringLiteral("spnPort"));
    // QSpinBox clamps a stored port outside 1 to 65535 to the nearest bound.
    m_spnPort->setRange(1, 65535);
    m_spnPort->setValue(stored.port);
    m_txtDatabase = field(this, "txtDatabase", stored.database);
    m_txtUser = field(this, "txtUser", stored.user);
    m_txtUser->setPlaceholderText(QStringLiteral("your login name when empty"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Host:"), m_txtHost);
    form->addRow(QStringLiteral("&Port:"), m_spnPort);
    form->addRow(QStringLiteral("&Database:"), m_txtDatabase);
    form->addRow(QStringLiteral("&User:"), m_txtUser);

    auto *buttons = new QDialogButtonBox(this);
    m_cmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter in any field presses OK, so it runs the same check as a click.
    m_cmdOK->setDefault(true);
    m_cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // OK is wired to cmdOK_Click, not the box's accept role, so the check runs before the dialog
    // closes; Cancel rejects at once and stores nothing.
    connect(m_cmdOK, &QPushButton::clicked, this, &frmServerLibrary::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Where is the song library on the server?"), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}

std::optional<ServerAddress> frmServerLibrary::ask(QWidget *parent)
{
    // exec blocks until the dialog closes; accept is only reached after address() gave a value, so
    // an accepted dialog yields an address.
    frmServerLibrary dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.address();
}

std::optional<ServerAddress> frmServerLibrary::address() const
{
    ServerAddress address;
    // Each field is trimmed, so one holding only spaces counts as empty; the user may stay empty,
    // only host and database are required.
    address.host = m_txtHost->text().trimmed();
    address.port = m_spnPort->value();
    address.database = m_txtDatabase->text().trimmed();
    address.user = m_txtUser->text().trimmed();
    if (address.host.isEmpty() || address.database.isEmpty())
        return std::nullopt;
    return address;
}

void frmServerLibrary::cmdOK_Click()
{
    const std::optional<ServerAddress> chosen = address();
    if (!chosen) {
        Prompter::tell(QStringLiteral("Please enter the server's host and the database."),
                       Prompter::Icon::Exclamation, windowTitle());
        (m_txtHost->text().trimmed().isEmpty() ? m_txtHost : m_txtDatabase)->setFocus();
        return;
    }
    // Stored only once the check passes, so an incomplete address never replaces the stored one.
    storeServerSettings(*chosen);
    accept();
}
