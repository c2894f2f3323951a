#include "frmFileSearch.h"

#include "ComponentLoader.h"
#include "Tarnwick.h"
#include "Twips.h"

#include <QDir>
#include <QPushButton>

frmFileSearch::frmFileSearch(QWidget *parent)
    : QDialog(parent), m_cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      m_cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmFileSearch"));
    setWindowTitle(QStringLiteral("File Search"));
    setFixedSize(twipsToPixelsX(5025), twipsToPixelsY(4785));

    ComponentLoader loader;
    // The picker's design: the system files shown, everything else at its default.
    const Tarnwick::MemoryPropertyStore design({{QStringLiteral("ShowSystem"), true}});
    if (loader.load(QString::fromLatin1(Tarnwick::ClassId)))
        m_folvix1 = loader.create(this, &design);
    if (m_folvix1) {
        m_folvix1->setObjectName(QStringLiteral("Folvix1"));
        m_folvix1->setGeometry(twipsToPixels(QRect(-15, 0, 5055, 4380)));
        m_folvix1->setProperty("SelectedFolder", QDir::homePath());
    } else {
        m_loadError = loader.errorString();
    }

    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(twipsToPixels(QRect(2400, 4320, 1215, 375)));
    m_cmdOK->setDefault(true);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(twipsToPixels(QRect(3720, 4320, 1215, 375)));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmFileSearch::cmdOK_Click);
    // Cancel, Escape and the close box all leave PickedFolder empty.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFileSearch::cmdOK_Click()
{
    m_pickedFolder = m_folvix1 ? m_folvix1->property("SelectedFolder").toString() : QString();
    accept();
}
