// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

// Tarnwick's component contract: everything a host needs to create the library's control by its
// class identifier without linking the library. Header-only (with Asker.h, which it includes);
// a host includes it and resolves the four entry points with QLibrary.
//
// A host may use:
// - the class identifier ClassId ("Tarnwick.Folvix") and the per-user component registry
//   (registryFile(), one group per class identifier, key "Library" = the library's absolute,
//   canonical path);
// - the four entry points, resolved by name (the function types below);
// - ClassFactory, obtained from DllGetClassObject for FactoryVersion, to create and save
//   instances;
// - PropertyStore, the host's per-instance store of persisted properties (MemoryPropertyStore
//   is a ready one);
// - Asker, to answer the control's questions itself instead of the library's modal boxes;
// - the created control as a QWidget: its Q_PROPERTY properties, Q_INVOKABLE methods and
//   signals, named as in Folvix.h.

#include "Asker.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWidget;

namespace Tarnwick {

inline constexpr char ClassId[] = "Tarnwick.Folvix";

// The version of ClassFactory's layout; it changes with every change of that interface, and
// DllGetClassObject serves only a host that asks for its own.
inline constexpr int FactoryVersion = 2;

// Results of the entry points, with the values of the component model they follow.
enum Result : long
{
    ResultOk = 0,
    ResultFalse = 1,
    ResultNoInterface = static_cast<long>(0x80004002),
    ResultFail = static_cast<long>(0x80004005),
    ResultClassNotAvailable = static_cast<long>(0x80040111),
    ResultRegistryError = static_cast<long>(0x80040153),
};

// The per-user component registry of this library: an ini file, one group per class
// identifier.
inline QString registryFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("tarnwick-components.ini"));
}
inline QString registryLibraryKey(const QString &classId)
{
    return classId + QStringLiteral("/Library");
}

// The host's store of one placed instance's persisted properties.
class PropertyStore
{
public:
    virtual ~PropertyStore() = default;
    virtual QVariant read(const QString &name, const QVariant &defaultValue) const = 0;
    // A value equal to its default is not kept.
    virtual void write(const QString &name, const QVariant &value,
                       const QVariant &defaultValue) = 0;
};

class MemoryPropertyStore : public PropertyStore
{
public:
    MemoryPropertyStore() = default;
    explicit MemoryPropertyStore(QVariantMap values) : m_values(std::move(values)) {}

    QVariant read(const QString &name, const QVariant &defaultValue) const override
    {
        return m_values.value(name, defaultValue);
    }
    void write(const QString &name, const QVariant &value, const QVariant &defaultValue) override
    {
        if (value == defaultValue)
            m_values.remove(name);
        else
            m_values.insert(name, value);
    }
    const QVariantMap &values() const { return m_values; }

private:
    QVariantMap m_values;
};

class ClassFactory
{
public:
    // Creates the control as a child of parent. With a store its properties are read from it,
    // without one the control is placed new with its defaults. The store is not kept. Every
    // question and message of the control, also one while it is created, goes to asker (not
    // owned; it must outlive the control), or to real modal boxes when asker is null.
    virtual QWidget *CreateInstance(QWidget *parent, const PropertyStore *store, Asker *asker) = 0;
    // Writes the control's persisted properties into store.
    virtual void SaveInstance(const QWidget *control, PropertyStore *store) = 0;

protected:
    ~ClassFactory() = default;
};

// The entry points, exported with C linkage under these names.
using DllRegisterServerFn = long (*)();
using DllUnregisterServerFn = long (*)();
// Sets *factory to the class's ClassFactory, or fails with ResultClassNotAvailable for a class
// it does not serve and ResultNoInterface when factoryVersion is not its FactoryVersion.
using DllGetClassObjectFn = long (*)(const char *classId, int factoryVersion,
                                     ClassFactory **factory);
// ResultOk when no instance is alive, else ResultFalse.
using DllCanUnloadNowFn = long (*)();

} // namespace Tarnwick
