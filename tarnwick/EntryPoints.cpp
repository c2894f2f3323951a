// SPDX-License-Identifier: LGPL-3.0-or-later
// The component entry points: registration in the per-user component registry and the class
// factory of the one creatable class.

#include "Folvix.h"
#include "QtAsker.h"
#include "Tarnwick.h"
#include "tarnwick_export.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>
#include <exception>

namespace {

using namespace Tarnwick;

class FolvixFactory final : public ClassFactory
{
public:
    QWidget *CreateInstance(QWidget *parent, const PropertyStore *store, Asker *asker) override
    {
        try {
            auto *control = new Folvix(parent, asker);
            if (store)
                control->ReadProperties(*store);
            else
                control->InitNew();
            return control;
        } catch (const std::exception &e) {
            QtAsker ownAsker(parent);
            (asker ? asker : &ownAsker)
                ->message(QString::fromLocal8Bit(e.what()), QMessageBox::Ok, QMessageBox::Warning,
                          QStringLiteral("Initialise Error"));
            return nullptr;
        }
    }

    void SaveInstance(const QWidget *control, PropertyStore *store) override
    {
        if (const auto *folvix = qobject_cast<const Folvix *>(control); folvix && store)
            folvix->WriteProperties(*store);
    }
};

FolvixFactory s_factory;

// The absolute, canonical path of this library's file. The loader keeps the path it was given,
// which may be relative (to a working folder that has changed since) or go through links; the
// kernel's map of this process names the file itself.
QString libraryPath()
{
    const auto here = reinterpret_cast<quintptr>(&libraryPath);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        // Each line: start-end perms offset device inode path. The file reports no size, so
        // it is read to its end in one go.
        const QList<QByteArray> lines = maps.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const int dash = line.indexOf('-');
            const int space = line.indexOf(' ');
            const int path = line.indexOf('/');
            if (dash < 0 || space < dash || path < 0)
                continue;
            const quintptr start = line.left(dash).toULongLong(nullptr, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            if (here >= start && here < end)
                return QFile::decodeName(line.mid(path));
        }
    }
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&libraryPath), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
}

long syncRegistry(QSettings &registry)
{
    registry.sync();
    return registry.status() == QSettings::NoError ? ResultOk : ResultRegistryError;
}

} // namespace

extern "C" TARNWICK_EXPORT long DllRegisterServer()
{
    const QString path = libraryPath();
    if (path.isEmpty())
        return ResultFail;
    QSettings registry(registryFile(), QSettings::IniFormat);
    registry.setValue(registryLibraryKey(QString::fromLatin1(ClassId)), path);
    return syncRegistry(registry);
}

extern "C" TARNWICK_EXPORT long DllUnregisterServer()
{
    QSettings registry(registryFile(), QSettings::IniFormat);
    registry.remove(QString::fromLatin1(ClassId));
    return syncRegistry(registry);
}

extern "C" TARNWICK_EXPORT long DllGetClassObject(const char *classId, int factoryVersion,
                                                  ClassFactory **factory)
{
    if (!factory)
        return ResultFail;
    *factory = nullptr;
    if (!classId || qstrcmp(classId, ClassId) != 0)
        return ResultClassNotAvailable;
    if (factoryVersion != FactoryVersion)
        return ResultNoInterface;
    *factory = &s_factory;
    return ResultOk;
}

extern "C" TARNWICK_EXPORT long DllCanUnloadNow()
{
    return Folvix::liveInstances() == 0 ? ResultOk : ResultFalse;
}
