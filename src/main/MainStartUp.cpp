// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainStartUp.h"

#include "DataFolder.h"
#include "DatabaseFiles.h"
#include "ProgramValues.h"
#include "Prompter.h"
#include "SampleLibrary.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "frmPerform.h"

#include <QFile>

namespace {

// Empty when the command line named no library; while it is set, openStartLibrary tries it in
// place of the stored path and never stores a path the user then chooses.
QString s_commandLineDatabase;

// Returns false so a caller can end its start with "return reportInstallationFault();".
bool reportInstallationFault()
{
    Prompter::tell(QStringLiteral("Application not installed correctly!"), Prompter::Icon::Critical,
                   QStringLiteral("Application Error"));
    return false;
}

// A stored value the program cannot use is put back to its default, so that this start and the
// next work, and the user is told what was there.
void resetSettings(const QList<SettingReset> &resets)
{
    // All resets go into one message, one line each, so the user sees a single box however many
    // values were refused.
    QString text;
    for (const SettingReset &reset : resets) {
        writeSetting(reset.key, reset.defaultValue);
        text += QStringLiteral("The setting \"%1\" held \"%2\", which is not a value Melvane can "
                               "use; it has been set back to \"%3\".\n")
                    .arg(reset.key, reset.stored, reset.defaultValue);
    }
    Prompter::tell(text + QStringLiteral("\nSettings file: ") + settingsFileName(),
                   Prompter::Icon::Exclamation, QStringLiteral("Settings Error"));
}

} // namespace

void setCommandLineDatabase(const QString &path)
{
    s_commandLineDatabase = path;
}

bool makeFirstLibrary()
{
    const QString defaultPath = defaultLibraryPath();
    // The checks short-circuit: a stored library choice or a file already at the default path
    // returns true without making anything, so createSampleLibrary runs only when there is
    // neither.
    return hasSetting(SettingKey::Database) || QFile::exists(defaultPath) ||
           createSampleLibrary(defaultPath);
}

StartSettings readStartSettings(int zoomEntries)
{
    StartSettings start;
    // The failure is not shown here; its path and reason are kept for openStartLibrary, which
    // tells them only if opening that same path then fails.
    if (!makeFirstLibrary())
        start.firstStartFault = {defaultLibraryPath(), LastErrorText()};
    const ProgramSettingsRead read = readProgramSettings(defaultLibraryPath(), zoomEntries);
    if (!read.resets.isEmpty())
        resetSettings(read.resets);
    ProgramValues &values = programValues();
    values.ChordCol = read.values.ChordCol;
    rememberChordColour(values.ChordCol);
    values.BackCol = read.values.BackCol;
    values.TextCol = read.values.TextCol;
    values.UsedMarks = read.values.Used;
    values.SelectedMarks = read.values.Selected;
    // The caller gets every value read, also those not copied into programValues above.
    start.values = read.values;
    return start;
}

bool openStartLibrary(const QString &stored, FirstStartFault firstStartFault,
                      const std::function<LibraryOpen(const QString &)> &open)
{
    QString path = s_commandLineDatabase.isEmpty() ? stored : s_commandLineDatabase;
    // open is called again for each new path, and the loop is left only when it returns Opened or
    // through a return.
    for (LibraryOpen opened = open(path); opened != LibraryOpen::Opened; opened = open(path)) {
        // The file opened but its lists could not be read.
        if (isDatabaseOpen())
            return reportInstallationFault();
        // The kept first-start reason answers only for its own path, and only once: it is cleared
        // next, so later failures report the error record.
        const QString reason =
            path == firstStartFault.path ? firstStartFault.reason : LastErrorText();
        firstStartFault = {};
        // A damaged header offers a repair, and a repaired copy is tried at once without a file
        // dialog; a declined repair, like any result other than Failed, reaches the dialog with no
        // error message.
        if (opened == LibraryOpen::Failed && LastErrorNumber() == DamagedHeader) {
            if (const QString repaired = offerRepairOfFile(path); !repaired.isEmpty()) {
                path = repaired;
                continue;
            }
        } else if (opened == LibraryOpen::Failed)
            Prompter::tell(QStringLiteral("Database could not be opened! Error Number: ") + reason,
                           Prompter::Icon::Critical, QStringLiteral("Database Connection Error"));
        path = Prompter::current().openFile(QStringLiteral("Open Melvane Database"),
                                            QString::fromLatin1(LibraryFileFilter), dataFolder());
        if (path.isEmpty())
            return false;
    }
    // Only a path the user chose here is stored.
    if (s_commandLineDatabase.isEmpty() && path != stored)
        storeSetting(SettingKey::Database, path);
    return true;
}

void storeShutdownSettings(int zoom, bool autoUsed)
{
    ProgramSettings values;
    values.Zoom = zoom;
    // The marks are taken from the program-wide values as they stand now, not from the arguments.
    values.Used = programValues().UsedMarks;
    values.Selected = programValues().SelectedMarks;
    values.AutoUsed = autoUsed;
    writeShutdownSettings(values);
}

frmPerform *openMainWindow(const std::optional<SetListDraft> &carried)
{
    auto *window = new frmPerform;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window was never shown, so it is deleted directly; WA_DeleteOnClose acts only on a
    // close.
    if (!window->load(frmPerform::AboutBox::Show, carried)) {
        delete window;
        return nullptr;
    }
    window->showMaximized();
    return window;
}
