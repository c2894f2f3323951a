#include "MainStartUp.h"

#include "DataFolder.h"
#include "ProgramValues.h"
#include "Prompter.h"
#include "SampleLibrary.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "frmPerform.h"

#include <QFile>

namespace {

QString s_commandLineDatabase;

bool reportInstallationFault()
{
    Prompter::tell(QStringLiteral("Application not installed correctly!"), Prompter::Icon::Critical,
                   QStringLiteral("Application Error"));
    return false;
}

} // namespace

void setCommandLineDatabase(const QString &path)
{
    s_commandLineDatabase = path;
}

std::optional<ProgramSettings> readStartSettings(int zoomEntries)
{
    const QString defaultPath = dataFolder() + QStringLiteral("/melvane.mdb");
    // The very first start gets a library to begin with.
    if (!hasSetting(SettingKey::Database) && !QFile::exists(defaultPath))
        createSampleLibrary(defaultPath);
    const ProgramSettingsRead read = readProgramSettings(defaultPath, zoomEntries);
    if (!read.failedKey.isEmpty()) {
        reportInstallationFault();
        return std::nullopt;
    }
    ProgramValues &values = programValues();
    values.ChordCol = read.values.ChordCol;
    values.BackCol = read.values.BackCol;
    values.TextCol = read.values.TextCol;
    values.UsedMarks = read.values.Used;
    values.SelectedMarks = read.values.Selected;
    return read.values;
}

bool openStartLibrary(const QString &stored, const std::function<bool(const QString &)> &open)
{
    QString path = s_commandLineDatabase.isEmpty() ? stored : s_commandLineDatabase;
    while (!open(path)) {
        // The file opened but its lists could not be read.
        if (isDatabaseOpen())
            return reportInstallationFault();
        Prompter::tell(QStringLiteral("Database could not be opened! Error Number: ") +
                           LastErrorText(),
                       Prompter::Icon::Critical, QStringLiteral("Database Connection Error"));
        path =
            Prompter::current().openFile(QStringLiteral("Open Melvane Database"),
                                         QStringLiteral("Melvane DB (*.mdb)|*.mdb"), dataFolder());
        if (path.isEmpty())
            return false;
    }
    if (s_commandLineDatabase.isEmpty() && path != stored)
        writeSetting(SettingKey::Database, path);
    return true;
}

void storeShutdownSettings(int zoom, bool autoUsed)
{
    ProgramSettings values;
    values.Zoom = zoom;
    values.Used = programValues().UsedMarks;
    values.Selected = programValues().SelectedMarks;
    values.AutoUsed = autoUsed;
    if (!writeShutdownSettings(values))
        Prompter::tell(
            QStringLiteral("The settings could not be stored: the used and selected marks, the "
                           "zoom and the automatic marking will be as they were at the next "
                           "start.\n\nSettings file: ") +
                settingsFileName(),
            Prompter::Icon::Exclamation, QStringLiteral("Settings Error"));
}

frmPerform *openMainWindow()
{
    auto *window = new frmPerform;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->load()) {
        delete window;
        return nullptr;
    }
    window->showMaximized();
    return window;
}
