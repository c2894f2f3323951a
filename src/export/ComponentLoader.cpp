// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComponentLoader.h"

#include "Tarnwick.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>
#include <QStringList>

// Every load starts from a cleared state, so a failed load leaves no factory from an earlier one.
// The registered path is tried first, then each program place in order. Each failure adds one line
// to m_report. A success at a program place keeps the earlier failures in the report, while a
// success at the registered path leaves the report empty.
bool ComponentLoader::load(const QString &classId)
{
    m_factory = nullptr;
    m_libraryPath.clear();
    m_report.clear();
    QStringList reasons;
    QString reason;

    // The registry is an INI file read through QSettings.
    const QSettings registry(Tarnwick::registryFile(), QSettings::IniFormat);
    const QString registered = registry.value(Tarnwick::registryLibraryKey(classId)).toString();
    if (registered.isEmpty())
        reasons.append(QStringLiteral("%1 is not registered in %2")
                           .arg(classId, QDir::toNativeSeparators(Tarnwick::registryFile())));
    else if (tryLibrary(registered, classId, &reason))
        return true;
    else
        reasons.append(reason);

    for (const QString &place : programPlaces(classId)) {
        if (tryLibrary(place, classId, &reason)) {
            m_report = reasons.join(QLatin1Char('\n'));
            return true;
        }
        reasons.append(reason);
    }
    m_report = reasons.join(QLatin1Char('\n'));
    return false;
}

// This returns true at once when the registry names a path that exists. Otherwise it calls
// DllRegisterServer at each program place in turn. After the first call that returns ResultOk, it
// reads the registry again and returns whether the path now recorded exists. A place without the
// entry point, or whose call fails, passes on to the next.
bool ComponentLoader::registerIfMissing(const QString &classId)
{
    const auto registeredFile = [&classId] {
        const QSettings registry(Tarnwick::registryFile(), QSettings::IniFormat);
        const QString path = registry.value(Tarnwick::registryLibraryKey(classId)).toString();
        return !path.isEmpty() && QFileInfo::exists(path);
    };
    if (registeredFile())
        return true;
    for (const QString &place : programPlaces(classId)) {
        QLibrary library(place);
        const auto registerServer =
            reinterpret_cast<Tarnwick::DllRegisterServerFn>(library.resolve("DllRegisterServer"));
        if (registerServer && registerServer() == Tarnwick::ResultOk)
            return registeredFile();
    }
    return false;
}

// The library name is classId up to its first dot, lower-cased. For example, "Foo.Bar" gives
// "foo", and the installed name becomes "libfoo.so." followed by TARNWICK_SOVERSION. QLibrary adds
// the platform suffix to the bare name that lies beside the program.
QStringList ComponentLoader::programPlaces(const QString &classId)
{
    const QString libraryName = classId.section(QLatin1Char('.'), 0, 0).toLower();
    const QDir program(QCoreApplication::applicationDirPath());
    // The build tree keeps the library beside the program; an installed program has it in its
    // library folder under the versioned name, as the dynamic linker would.
    const QString installed = QStringLiteral(MELVANE_LIBRARY_FOLDER "/lib") + libraryName +
                              QStringLiteral(".so.") + QString::number(TARNWICK_SOVERSION);
    return {program.filePath(libraryName), QDir::cleanPath(program.filePath(installed))};
}

// A library counts only if it loads, resolves all four entry points, and hands out a class factory
// of FactoryVersion for classId. ResultNoInterface is reported as another version of the library.
// Any other result is printed as eight hex digits, with -1 showing as ffffffff.
bool ComponentLoader::tryLibrary(const QString &path, const QString &classId, QString *reason)
{
    QLibrary library(path);
    if (!library.load()) {
        *reason = library.errorString();
        return false;
    }
    const char *entryPoints[] = {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject",
                                 "DllCanUnloadNow"};
    for (const char *name : entryPoints) {
        if (!library.resolve(name)) {
            *reason = QStringLiteral("%1 has no entry point %2")
                          .arg(library.fileName(), QString::fromLatin1(name));
            return false;
        }
    }
    auto getClassObject =
        reinterpret_cast<Tarnwick::DllGetClassObjectFn>(library.resolve("DllGetClassObject"));
    Tarnwick::ClassFactory *factory = nullptr;
    const long result =
        getClassObject(classId.toLatin1().constData(), Tarnwick::FactoryVersion, &factory);
    if (result == Tarnwick::ResultNoInterface) {
        *reason = QStringLiteral("%1 is of another version: it has no class factory of version %2")
                      .arg(library.fileName())
                      .arg(Tarnwick::FactoryVersion);
        return false;
    }
    if (result != Tarnwick::ResultOk || !factory) {
        *reason =
            QStringLiteral("%1 does not serve %2 (result 0x%3)")
                .arg(library.fileName(), classId)
                .arg(static_cast<unsigned long>(result) & 0xFFFFFFFFul, 8, 16, QLatin1Char('0'));
        return false;
    }
    // The library stays loaded: its controls live on after this loader.
    m_factory = factory;
    // The absolute path is kept for the message create gives when the control cannot be made.
    m_libraryPath = QFileInfo(library.fileName()).absoluteFilePath();
    return true;
}

QWidget *ComponentLoader::create(QWidget *parent, const Tarnwick::PropertyStore *store,
                                 Tarnwick::Asker *asker)
{
    // A report from a failed load is kept in place of the generic message.
    if (!m_factory) {
        if (m_report.isEmpty())
            m_report = QStringLiteral("No component library is loaded");
        return nullptr;
    }
    QWidget *control = m_factory->CreateInstance(parent, store, asker);
    // A failed creation replaces any earlier report.
    if (!control)
        m_report = QStringLiteral("%1 could not create its control").arg(m_libraryPath);
    return control;
}

void ComponentLoader::save(const QWidget *control, Tarnwick::PropertyStore *store)
{
    // With no component loaded, nothing is saved.
    if (m_factory)
        m_factory->SaveInstance(control, store);
}
