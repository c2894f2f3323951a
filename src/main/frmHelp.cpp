// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmHelp.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

frmHelp::frmHelp(QWidget *parent) : QDialog(parent)
{
    // The pages are linked into a static library: nothing else names them.
    Q_INIT_RESOURCE(help);
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Melvane Help"));
    m_txtPage = new QTextBrowser(this);
    m_txtPage->setObjectName(QStringLiteral("txtPage"));
    // Links leading out of the manual open in the system's browser; links to other qrc pages stay
    // in this view.
    m_txtPage->setOpenExternalLinks(true);
    m_txtPage->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));

    m_cmdContents = new QPushButton(QStringLiteral("Contents"), this);
    m_cmdContents->setObjectName(QStringLiteral("cmdContents"));
    m_cmdBack = new QPushButton(QStringLiteral("Back"), this);
    m_cmdBack->setObjectName(QStringLiteral("cmdBack"));
    // Back starts disabled and then follows backwardAvailable, so it is enabled only while there
    // is a page to return to.
    m_cmdBack->setEnabled(false);
    // home goes back to the first source set, index.html.
    connect(m_cmdContents, &QPushButton::clicked, m_txtPage, &QTextBrowser::home);
    connect(m_cmdBack, &QPushButton::clicked, m_txtPage, &QTextBrowser::backward);
    connect(m_txtPage, &QTextBrowser::backwardAvailable, m_cmdBack, &QPushButton::setEnabled);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close rejects, which only hides the dialog: it stays a child of parent for showHelp to find
    // again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(m_cmdContents);
    row->addWidget(m_cmdBack);
    row->addStretch();
    row->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_txtPage);
    layout->addLayout(row);
    resize(640, 560);
}

void showHelp(QWidget *parent)
{
    // Only parent's direct children are searched, so each parent reuses one help window, which
    // keeps its page and history between calls. parent is dereferenced and must be given.
    auto *help = parent->findChild<frmHelp *>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new frmHelp(parent);
    // raise and activateWindow also bring forward a window that is already shown but lies behind
    // others.
    help->show();
    help->raise();
    help->activateWindow();
}
