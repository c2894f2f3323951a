// The component entry points: registration in the per-user component registry and the class
// factory of the one creatable class.

#include "Folvix.h"
#include "QtAsker.h"
#include "Tarnwick.h"
#include "tarnwick_export.h"

#include <QSettings>

#include <dlfcn.h>
#include <exception>

namespace {

using namespace Tarnwick;

class FolvixFactory final : public ClassFactory
{
public:
    QWidget *CreateInstance(QWidget *parent, const PropertyStore *store) override
    {
        try {
            auto *control = new Folvix(parent);
            if (store)
                control->ReadProperties(*store);
            else
                control->InitNew();
            return control;
        } catch (const std::exception &e) {
            QtAsker(parent).message(QString::fromLocal8Bit(e.what()), QMessageBox::Ok,
                                    QMessageBox::Warning, QStringLiteral("Initialise Error"));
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

// The path of this library, as the loader found it.
QString libraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&libraryPath), &info) == 0 || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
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

extern "C" TARNWICK_EXPORT long DllGetClassObject(const char *classId, ClassFactory **factory)
{
    if (!factory)
        return ResultFail;
    *factory = nullptr;
    if (!classId || qstrcmp(classId, ClassId) != 0)
        return ResultClassNotAvailable;
    *factory = &s_factory;
    return ResultOk;
}

extern "C" TARNWICK_EXPORT long DllCanUnloadNow()
{
    return Folvix::liveInstances() == 0 ? ResultOk : ResultFalse;
}
