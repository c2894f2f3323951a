// SPDX-License-Identifier: LGPL-3.0-or-later
// A host written by someone else: it has only the public header, loads the library from the
// path it is given, and drives the control by names. It prints what happened, one line each,
// and exits non-zero at the first step that fails.
//
//     TarnwickHost LIBRARY FOLDER     create the control and work in FOLDER
//     TarnwickHost register LIBRARY   register the library, from another working folder

#include "Tarnwick.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QMetaMethod>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// Prints one line and flushes at once, so a process reading this host's output through a pipe sees
// each step as it happens, including the steps before an early exit.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Prints the reason with the prefix FAILED and returns 1, so `return failed(...)` in main both
// reports the step and sets the non-zero exit status.
int failed(const QString &why)
{
    say(QStringLiteral("FAILED ") + why);
    return 1;
}

} // namespace

// Answers the control's questions without a screen (Yes to every question) and records its
// events.
class Host : public QObject, public Tarnwick::Asker
{
    Q_OBJECT
public:
    // Picks Yes whenever the offered buttons include it and Ok otherwise. The icon is ignored, and
    // the title and text are printed so the output shows every question the control asked.
    QMessageBox::StandardButton message(const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon, const QString &title) override
    {
        say(QStringLiteral("asked ") + title + QStringLiteral(": ") + text);
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    // Prints the prompt and returns an empty string, so every input the control asks for comes
    // back empty and the default text is not used.
    QString input(const QString &prompt, const QString &title, const QString &) override
    {
        say(QStringLiteral("asked ") + title + QStringLiteral(": ") + prompt);
        return {};
    }

public slots:
    // These slots are reached only through the string-based connections in main; each prints the
    // event name and its path on one line.
    void onFolderChange(const QString &path) { say(QStringLiteral("FolderChange ") + path); }
    void onFolderAdd(const QString &path) { say(QStringLiteral("FolderAdd ") + path); }
    void onFolderDelete(const QString &path) { say(QStringLiteral("FolderDelete ") + path); }
};

int main(int argc, char **argv)
{
    // Created before the argument check because the control is a QWidget, and a widget needs an
    // application object to exist when it is made.
    QApplication app(argc, argv);
    if (argc != 3)
        return failed(QStringLiteral("usage: TarnwickHost LIBRARY FOLDER | register LIBRARY"));
    // The register form resolves DllRegisterServer through QLibrary, which loads the library on
    // the first resolve. The working folder is then moved to the file system root before the call,
    // so registration runs from a folder unrelated to the path the library was loaded by.
    if (qstrcmp(argv[1], "register") == 0) {
        QLibrary library(QString::fromLocal8Bit(argv[2]));
        auto registerServer =
            reinterpret_cast<Tarnwick::DllRegisterServerFn>(library.resolve("DllRegisterServer"));
        if (!registerServer)
            return failed(library.errorString());
        // The path it was loaded by means nothing from here.
        if (!QDir::setCurrent(QDir::rootPath()))
            return failed(QStringLiteral("cannot leave the working folder"));
        // The result code is printed as a number and not checked here; whoever reads the output
        // decides whether it succeeded.
        say(QStringLiteral("registered %1").arg(registerServer()));
        return 0;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);

    QLibrary library(QString::fromLocal8Bit(argv[1]));
    // Loaded explicitly, so a missing or unloadable library is reported with the loader's own
    // error text before any symbol is looked up.
    if (!library.load())
        return failed(library.errorString());
    auto getClassObject =
        reinterpret_cast<Tarnwick::DllGetClassObjectFn>(library.resolve("DllGetClassObject"));
    auto canUnloadNow =
        reinterpret_cast<Tarnwick::DllCanUnloadNowFn>(library.resolve("DllCanUnloadNow"));
    if (!getClassObject || !canUnloadNow)
        return failed(QStringLiteral("entry points missing"));
    Tarnwick::ClassFactory *factory = nullptr;
    // Asks for the class at the current factory version. A non-Ok result and a null factory are
    // both treated as failure.
    if (getClassObject(Tarnwick::ClassId, Tarnwick::FactoryVersion, &factory) !=
            Tarnwick::ResultOk ||
        !factory)
        return failed(QStringLiteral("no class factory"));

    Host host;
    // The store starts with ShowHidden set to true, so the "created" line shows whether the
    // control read the store when it was created.
    Tarnwick::MemoryPropertyStore store({{QStringLiteral("ShowHidden"), true}});
    // The unique_ptr owns the control so it can be destroyed explicitly by the reset below, before
    // DllCanUnloadNow is asked.
    std::unique_ptr<QWidget> control(factory->CreateInstance(nullptr, &store, &host));
    if (!control)
        return failed(QStringLiteral("no control"));
    say(QStringLiteral("created ShowHidden=%1 SelectedDrive=%2")
            .arg(control->property("ShowHidden").toBool())
            .arg(control->property("SelectedDrive").toString()));

    // String-based SIGNAL/SLOT connections are used because a host with only the public header has
    // no typed signals to name. A misspelled name fails only at run time, with a warning, and the
    // connection is simply not made.
    QObject::connect(control.get(), SIGNAL(FolderChange(QString)), &host,
                     SLOT(onFolderChange(QString)));
    QObject::connect(control.get(), SIGNAL(FolderAdd(QString)), &host, SLOT(onFolderAdd(QString)));
    QObject::connect(control.get(), SIGNAL(FolderDelete(QString)), &host,
                     SLOT(onFolderDelete(QString)));

    // setProperty returns false for a name that is not a declared property, so this checks that
    // both properties exist and that both writes were accepted.
    if (!control->setProperty("SelectedFolder", folder) ||
        !control->setProperty("MenuEnabled", true))
        return failed(QStringLiteral("properties not written"));
    QString error;
    bool showErrorMsg = true;
    // Calls AddFolder by name with an error out-parameter and the showErrorMsg flag, both captured
    // by reference. invokeMethod returns false when no invokable method with that name takes these
    // argument types.
    auto addFolder = [&](const QString &name) {
        return QMetaObject::invokeMethod(control.get(), "AddFolder", Q_ARG(QString, name),
                                         Q_ARG(QString *, &error), Q_ARG(bool, showErrorMsg));
    };
    // "made" creates a folder under FOLDER, and "   " is a blank name. The error string is shared
    // by both calls, so the line printed next shows what the second call left in it.
    if (!addFolder(QStringLiteral("made")) || !addFolder(QStringLiteral("   ")))
        return failed(QStringLiteral("AddFolder not called"));
    say(QStringLiteral("ErrMsg ") + error);
    // Deletes the folder that was just made, by its full path, with both trailing flags set. Host
    // answers Yes to any confirmation, so the run does not stop on a question.
    if (!QMetaObject::invokeMethod(control.get(), "DeleteFolder",
                                   Q_ARG(QString, folder + QStringLiteral("/made")),
                                   Q_ARG(QString *, &error), Q_ARG(bool, true), Q_ARG(bool, true)))
        return failed(QStringLiteral("DeleteFolder not called"));

    // The factory writes the control's properties back into the same store that it was created
    // from, and the printed key list shows which keys the store holds afterwards.
    factory->SaveInstance(control.get(), &store);
    say(QStringLiteral("saved ") + store.values().keys().join(QLatin1Char(',')));
    // The control is destroyed before DllCanUnloadNow is asked, so the answer is about a library
    // that has no live control.
    control.reset();
    say(QStringLiteral("can unload %1").arg(canUnloadNow() == Tarnwick::ResultOk));
    return 0;
}

#include "TarnwickHost.moc"
