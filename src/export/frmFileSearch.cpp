// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmFileSearch.h"

#include "ComponentLoader.h"
#include "Prompter.h"
#include "PrompterAsker.h"
#include "Settings.h"
#include "Tarnwick.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// The design's inner size and the space below the control, in twips.
constexpr int DesignWidth = 5025;
constexpr int DesignHeight = 4785;
constexpr int BelowControl = DesignHeight - 4380;
constexpr int ButtonTopFromBottom = DesignHeight - 4320;
constexpr int OkLeftFromRight = DesignWidth - 2400;
constexpr int CancelLeftFromRight = DesignWidth - 3720;
constexpr int ButtonWidth = 1215;
constexpr int ButtonHeight = 375;
constexpr int ControlOverhang = 15;
constexpr int DesignDriveHeight = 315;
constexpr int VisibleRows = 15;

const QString SizeKey = QStringLiteral("FileSearchSize");

} // namespace

frmFileSearch::frmFileSearch(QWidget *parent)
    : QDialog(parent), m_asker(std::make_unique<PrompterAsker>()),
      m_cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      m_cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmFileSearch"));
    setWindowTitle(QStringLiteral("File Search"));
    setSizeGripEnabled(true);
    setMinimumSize(twipsToPixelsX(DesignWidth), twipsToPixelsY(DesignHeight));

    ComponentLoader loader;
    // The picker's design: the system files shown, everything else at its default.
    const Tarnwick::MemoryPropertyStore design({{QStringLiteral("ShowSystem"), true}});
    if (loader.load(QString::fromLatin1(Tarnwick::ClassId)))
        m_folvix1 = loader.create(this, &design, m_asker.get());
    if (m_folvix1) {
        m_folvix1->setObjectName(QStringLiteral("Folvix1"));
        m_folvix1->setProperty("SelectedFolder", QDir::homePath());
    } else {
        m_loadError = loader.report();
    }

    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmFileSearch::cmdOK_Click);
    // Cancel, Escape and the close box all leave PickedFolder empty.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (QWidget *folders = folderList()) {
        // From the folders to the files to the buttons; Enter in the folders opens one.
        QWidget *files = m_folvix1->findChild<QWidget *>(QStringLiteral("File"));
        QWidget::setTabOrder(folders, files);
        QWidget::setTabOrder(files, m_cmdOK);
        QWidget::setTabOrder(m_cmdOK, m_cmdCancel);
        folders->setFocus();
        connect(qApp, &QApplication::focusChanged, this,
                [this, folders](QWidget *, QWidget *now) { m_cmdOK->setDefault(now != folders); });
    }
    resize(openingSize());
}

frmFileSearch::~frmFileSearch()
{
    // The control asks through m_asker, which goes before the dialog's children do.
    delete m_folvix1;
}

QWidget *frmFileSearch::folderList() const
{
    return m_folvix1 ? m_folvix1->findChild<QWidget *>(QStringLiteral("Folder")) : nullptr;
}

QSize frmFileSearch::openingSize() const
{
    QSize size = minimumSize();
    const QStringList saved = readSetting(SizeKey).split(QLatin1Char(','));
    if (saved.size() == 2) {
        size = size.expandedTo({saved[0].toInt(), saved[1].toInt()});
    } else if (auto *folders = qobject_cast<QAbstractItemView *>(folderList())) {
        // The control's folder list gets half of what its drive list leaves.
        const int row = std::max(folders->sizeHintForRow(0), folders->fontMetrics().height());
        const int list = VisibleRows * row + 2 * folders->frameWidth();
        const QWidget *drive = m_folvix1->findChild<QWidget *>(QStringLiteral("Drive"));
        const int driveHeight =
            std::max(twipsToPixelsY(DesignDriveHeight), drive->sizeHint().height());
        // A few pixels for the rounding of twips on the way.
        const int rounding = 4;
        size.setHeight(std::max(size.height(), 2 * (list + rounding) + driveHeight +
                                                   twipsToPixelsY(BelowControl)));
    }
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size());
    return size;
}

void frmFileSearch::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The control fills the dialog above the buttons, which keep to the bottom right corner.
    if (m_folvix1) {
        const int overhang = twipsToPixelsX(ControlOverhang);
        m_folvix1->setGeometry(-overhang, 0, width() + 2 * overhang,
                               height() - twipsToPixelsY(BelowControl));
    }
    const int top = height() - twipsToPixelsY(ButtonTopFromBottom);
    const QSize button(twipsToPixelsX(ButtonWidth), twipsToPixelsY(ButtonHeight));
    m_cmdOK->setGeometry(QRect({width() - twipsToPixelsX(OkLeftFromRight), top}, button));
    m_cmdCancel->setGeometry(QRect({width() - twipsToPixelsX(CancelLeftFromRight), top}, button));
}

void frmFileSearch::cmdOK_Click()
{
    if (!m_folvix1) {
        m_pickedFolder.clear();
        accept();
        return;
    }
    const QString folder = m_folvix1->property("SelectedFolder").toString();
    if (!QFileInfo(folder).isDir()) {
        // Gone while the picker was open: the control moves to the nearest folder still there,
        // and the user chooses again.
        QMetaObject::invokeMethod(m_folvix1, "Refresh");
        Prompter::current().message(QStringLiteral("The folder '%1' no longer exists!").arg(folder),
                                    QMessageBox::Ok, Prompter::Icon::Exclamation, windowTitle());
        return;
    }
    m_pickedFolder = folder;
    accept();
}

void frmFileSearch::done(int result)
{
    writeSetting(SizeKey, QStringLiteral("%1,%2").arg(width()).arg(height()));
    QDialog::done(result);
}
