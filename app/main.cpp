// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLineImport.h"
#include "ComponentLoader.h"
#include "InstanceGate.h"
#include "LibraryWindow.h"
#include "MainStartUp.h"
#include "Prompter.h"
#include "ServerAddress.h"
#include "Tarnwick.h"
#include "Version.h"
#include "frmPerform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

bool hasOption(int argc, char *argv[], std::initializer_list<const char *> options)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : options) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// Help, version and an import are printed, never shown, so they need no display.
bool asksForTextOnly(int argc, char *argv[])
{
    return hasOption(argc, argv,
                     {"-h", "-?", "--help", "--help-all", "-v", "--version", "--import"});
}

// Help (without Qt's options) and the version need no windowing at all, whose start may warn
// about the desktop session on the way.
bool asksForHelpOrVersion(int argc, char *argv[])
{
    return hasOption(argc, argv, {"-h", "-?", "--help", "-v", "--version"});
}

// With MELVANE_EXIT_AFTER_START set (for the package test) a start ends by itself: this answers
// the about box, and main closes the window once it is shown. Any other window in the about
// box's place ends the program with status 3.
void answerAboutBox(QObject *window)
{
    QTimer::singleShot(0, window, [] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("frmAbout")) {
            std::fprintf(stderr, "melvane: start-up stopped at %s\n",
                         box ? qPrintable(box->windowTitle()) : "no window");
            std::_Exit(3);
        }
        box->accept();
    });
}

// The running copy's windows come to the front when a later copy hands over to it: the main or
// library window, and over it whatever modal window is open.
void bringToFront()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible() || window->windowType() != Qt::Window)
            continue;
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->raise();
        window->activateWindow();
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

// Song files named on the command line: previewed and imported (when the user agrees) in the main
// window; while the library window has its place they are not taken, and the user is told.
void importIntoMainWindow(const QStringList &files)
{
    if (files.isEmpty())
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *main = qobject_cast<frmPerform *>(window); main && main->isVisible()) {
            main->importSongFiles(files);
            return;
        }
    }
    Prompter::tell(QStringLiteral("The song files given to Melvane were not imported, because the "
                                  "song library window is open:\n") +
                       files.join(QLatin1Char('\n')) +
                       QStringLiteral("\n\nReturn to the main window and use File > Import Song "
                                      "Files... there."),
                   Prompter::Icon::Exclamation, QStringLiteral("Import Song Files"));
}

// A file named on the command line is found from the folder the program started in; a server
// address is taken as it is.
QString libraryLocation(const QString &argument)
{
    return isServerAddress(argument) ? argument : QFileInfo(argument).absoluteFilePath();
}

} // namespace

int main(int argc, char *argv[])
{
    if (asksForTextOnly(argc, argv) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options (-style, -platform, ...) off the command line.
    const std::unique_ptr<QCoreApplication> app =
        asksForHelpOrVersion(argc, argv) ? std::make_unique<QCoreApplication>(argc, argv)
                                         : std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Melvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(MelvaneVersion::Text));
    QApplication::setDesktopFileName(QStringLiteral("org.melvane.Melvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Words and chords for leading songs from a screen."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Open the song database <file>, or the server library "
                       "postgresql://user@host:port/database, for this run; the stored choice "
                       "stays."),
        QStringLiteral("file"));
    parser.addOption(database);
    const QCommandLineOption import(
        QStringLiteral("import"),
        QStringLiteral("Import the song files and folders named after the options (ChordPro, "
                       "chords over words, OpenLyrics, OpenSong songs and sets, OpenLP songs "
                       "databases) into the song database, without a window."));
    parser.addOption(import);
    const QCommandLineOption addAgain(
        QStringLiteral("add-again"),
        QStringLiteral("With --import: add songs that are already in the song database (same "
                       "title and words) again."));
    parser.addOption(addAgain);
    const QCommandLineOption newInstance(
        QStringLiteral("new-instance"),
        QStringLiteral("Open a window of its own even when Melvane is already running."));
    parser.addOption(newInstance);
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Song files to import: with --import at once, else in the window after a "
                       "preview that asks first (in the running window when there is one)."),
        QStringLiteral("[FILE...]"));
    const bool parsed = parser.parse(QApplication::arguments());
    if (!parsed || (parser.isSet(import) && parser.positionalArguments().isEmpty())) {
        std::fprintf(
            stderr,
            "melvane: %s\nUsage: melvane [--database FILE|ADDRESS] [--new-instance] [Qt options] "
            "[FILE...]\n"
            "       melvane --import FILE|FOLDER... [--add-again] [--database FILE|ADDRESS]\n"
            "Try 'melvane --help' for more information.\n",
            qPrintable(parsed ? QStringLiteral("--import needs the song files to import.")
                              : parser.errorText()));
        return 2;
    }
    // Prints the help (with Qt's options for --help-all) or the version and ends, when asked.
    parser.process(*app);
    QStringList songFiles;
    for (const QString &file : parser.positionalArguments())
        songFiles.append(QFileInfo(file).absoluteFilePath());
    const QString library =
        parser.isSet(database) ? libraryLocation(parser.value(database)) : QString();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!library.isEmpty() && !createMissingLibrary(library, out, err))
        return 1;
    if (parser.isSet(import)) {
        const int status =
            importFromCommandLine(songFiles, library, out, err, parser.isSet(addAgain));
        InstanceGate::tellLibraryChanged();
        return status;
    }
    if (!library.isEmpty())
        setCommandLineDatabase(library);

    InstanceGate gate;
    if (!parser.isSet(newInstance)) {
        if (InstanceGate::handOver(songFiles))
            return 0;
        gate.listen();
        QObject::connect(&gate, &InstanceGate::forwardRequested, [](const QStringList &files) {
            bringToFront();
            importIntoMainWindow(files);
        });
        QObject::connect(&gate, &InstanceGate::libraryChanged, [] {
            for (LibraryWindow *window : LibraryWindow::openWindows())
                window->rebuildStyleFilter(0, {});
        });
    }

    ComponentLoader::registerIfMissing(QString::fromLatin1(Tarnwick::ClassId));

    const bool exitAfterStart = qEnvironmentVariableIsSet("MELVANE_EXIT_AFTER_START");
    if (exitAfterStart)
        answerAboutBox(app.get());
    frmPerform *window = openMainWindow();
    if (!window)
        return 0;
    if (exitAfterStart)
        QTimer::singleShot(0, window, &QWidget::close);
    else if (!songFiles.isEmpty())
        QTimer::singleShot(0, window, [songFiles] { importIntoMainWindow(songFiles); });
    return app->exec();
}
