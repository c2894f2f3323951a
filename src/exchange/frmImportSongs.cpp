// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmImportSongs.h"

#include "Prompter.h"
#include "SongDatabase.h"
#include "SongFileImport.h"
#include "StepHook.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The outcome message lists at most this many skipped entries.
constexpr int MostSkipsListed = 15;

} // namespace

// Each file gives rows in one of three ways. A file with an error gets a single row, and the
// continue skips its skipped and read songs. Each skipped song gets a row with its reason. Each
// read song gets a row with its problems.
frmImportSongs::frmImportSongs(SongFileImport *import, QWidget *parent)
    : QDialog(parent), m_import(import)
{
    setObjectName(QStringLiteral("frmImportSongs"));
    setWindowTitle(QStringLiteral("Import Song Files"));
    resize(720, 420);

    m_lvwImport = new QTreeWidget(this);
    m_lvwImport->setObjectName(QStringLiteral("lvwImport"));
    m_lvwImport->setRootIsDecorated(false);
    m_lvwImport->setHeaderLabels(
        {QStringLiteral("File"), QStringLiteral("Title"), QStringLiteral("Problems")});
    m_lvwImport->header()->setStretchLastSection(true);
    for (const SongFile &file : import->files()) {
        const QString name = QFileInfo(file.path).fileName();
        if (!file.error.isEmpty()) {
            auto *row = new QTreeWidgetItem(
                m_lvwImport, {name, QString(), QStringLiteral("Not imported: ") + file.error});
            row->setToolTip(2, row->text(2));
            continue;
        }
        for (const SkippedSong &song : file.skipped) {
            auto *row = new QTreeWidgetItem(
                m_lvwImport, {name, song.title, QStringLiteral("Not imported: ") + song.reason});
            row->setToolTip(2, row->text(2));
        }
        for (const ExchangeSong &song : file.songs) {
            auto *row = new QTreeWidgetItem(
                m_lvwImport, {name, song.title.trimmed().toUpper(), song.problems.join(u' ')});
            row->setToolTip(2, song.problems.join(u'\n'));
        }
    }
    m_lvwImport->resizeColumnToContents(0);
    m_lvwImport->resizeColumnToContents(1);

    const int songs = import->songCount();
    m_lblSummary = new QLabel(songs == 1 ? QStringLiteral("1 song will be imported.")
                                         : QStringLiteral("%1 songs will be imported.").arg(songs),
                              this);
    m_lblSummary->setObjectName(QStringLiteral("lblSummary"));

    m_chkAddAgain =
        new QCheckBox(QStringLiteral("Import songs already in the library again"), this);
    m_chkAddAgain->setObjectName(QStringLiteral("chkAddAgain"));

    auto *buttons = new QDialogButtonBox(this);
    m_cmdImport = buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
    m_cmdImport->setObjectName(QStringLiteral("cmdImport"));
    // With no song to store, only Cancel is of use.
    m_cmdImport->setEnabled(songs > 0);
    m_cmdImport->setDefault(true);
    m_cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cmdImport, &QPushButton::clicked, this, &frmImportSongs::cmdImport_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lvwImport);
    layout->addWidget(m_lblSummary);
    layout->addWidget(m_chkAddAgain);
    layout->addWidget(buttons);
}

void frmImportSongs::cmdImport_Click()
{
    // The maximum is at least 1, because a range of 0 to 0 turns QProgressDialog into a busy
    // indicator. The progress hook then sets the maximum to the total the import reports.
    QProgressDialog progress(QStringLiteral("Importing songs..."), QStringLiteral("Cancel"), 0,
                             std::max(1, m_import->songCount()), this);
    progress.setObjectName(QStringLiteral("frmImportProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // The check box is read only now, so any change made to it in the preview up to the click
    // counts.
    m_import->setAddAgain(m_chkAddAgain->isChecked());
    SongFileImport::Hooks hooks;
    // Returning false once Cancel is pressed asks store to stop. The songs already stored stay in.
    // done and total are cast to int for the dialog.
    hooks.progress = [&progress](qint64 done, qint64 total) {
        progress.setMaximum(int(total));
        progress.setLabelText(
            QStringLiteral("Importing: %1 of %2 songs done...").arg(done).arg(total));
        progress.setValue(int(done));
        reachedStep("song import progress");
        return !progress.wasCanceled();
    };
    // This hook is called with a description of the wait. Its first letter is upper-cased and a
    // full stop is added to make the label. The dialog's range of 0 to 0 makes it a busy
    // indicator. waitForWriteLock calls the inner lambda: each call processes events, so the
    // dialog repaints and a click on Stop can register, and the lambda returns false after that
    // click.
    hooks.waitForLock = [this](const QString &what) {
        QProgressDialog wait(what.at(0).toUpper() + what.mid(1) + u'.',
                             QStringLiteral("Stop the Import"), 0, 0, this);
        wait.setObjectName(QStringLiteral("dlgLockWait"));
        wait.setWindowTitle(QStringLiteral("Import Song Files"));
        wait.setWindowModality(Qt::WindowModal);
        wait.setMinimumDuration(0);
        wait.show();
        reachedStep("import waits for the library");
        return waitForWriteLock([&wait] {
            QCoreApplication::processEvents();
            return !wait.wasCanceled();
        });
    };
    const SongFileImport::Outcome outcome = m_import->store(hooks);
    // The progress dialog is hidden before the outcome message appears over the form.
    progress.reset();
    QString text = outcome.summary;
    // When any song was not imported, the last of outcome.lines is added under the summary.
    if (outcome.notImported > 0)
        text += QStringLiteral("\n\n") + outcome.lines.constLast();
    QStringList skips;
    // What went wrong, and the set lists made with the songs they lack.
    for (const QString &line : outcome.lines) {
        // Only lines with these prefixes are listed. At most MostSkipsListed of them are shown:
        // with 20 such lines, 15 appear, followed by "... and 5 more."
        if (line.startsWith(u"Skipped") || line.startsWith(u"Set list") ||
            line.startsWith(u"No set list") || line.startsWith(u"  Not in the library"))
            skips.append(line);
    }
    if (!skips.isEmpty()) {
        text += QStringLiteral("\n\n") + skips.mid(0, MostSkipsListed).join(u'\n');
        if (skips.size() > MostSkipsListed)
            text += QStringLiteral("\n... and %1 more.").arg(skips.size() - MostSkipsListed);
    }
    // An empty reportPath means no report was written, and reportError then gives the reason.
    text += outcome.reportPath.isEmpty()
                ? QStringLiteral("\n\nThe report could not be written: %1").arg(outcome.reportError)
                : QStringLiteral("\n\nThe report is in %1")
                      .arg(QDir::toNativeSeparators(outcome.reportPath));
    // The exclamation icon appears when any song was skipped, not reached or not imported.
    Prompter::tell(text,
                   outcome.skipped + outcome.notReached + outcome.notImported > 0
                       ? Prompter::Icon::Exclamation
                       : Prompter::Icon::Information,
                   QStringLiteral("Import Song Files"));
    // The dialog is accepted only when at least one song went in, so the caller refills the
    // library only then. Otherwise it is rejected even though Import was clicked.
    if (outcome.imported > 0)
        accept();
    else
        reject();
}
