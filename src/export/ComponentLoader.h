// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Tarnwick {
class Asker;
class ClassFactory;
class PropertyStore;
} // namespace Tarnwick

// The host side of the component layer: finds the library that serves a class identifier and
// creates its control, known only as a QWidget with named properties, methods and signals.
class ComponentLoader
{
public:
    // Loads the library of classId: the one the per-user component registry names, else the
    // library named after the identifier's first part ("Tarnwick.Folvix": libtarnwick.so) beside
    // the program, else that library in the installed program's library folder. A library is
    // used only when its class factory is of this program's version. report() says why each
    // place passed over (or every place, on failure) was not used.
    bool load(const QString &classId);
    // Registers classId's library per user, through its own DllRegisterServer, when the
    // registry has no entry for it or names a file that is gone. The library is the first of
    // the program's places that loads. True when the registry names an existing file after.
    static bool registerIfMissing(const QString &classId);
    // A new control, read from store or placed new without one, asking its questions through
    // asker (the library's own boxes when null); nullptr when it failed.
    QWidget *create(QWidget *parent, const Tarnwick::PropertyStore *store = nullptr,
                    Tarnwick::Asker *asker = nullptr);
    void save(const QWidget *control, Tarnwick::PropertyStore *store);

    QString report() const { return m_report; }
    // The file the control came from.
    QString libraryPath() const { return m_libraryPath; }

private:
    // The places outside the registry, in the order they are tried.
    static QStringList programPlaces(const QString &classId);
    bool tryLibrary(const QString &path, const QString &classId, QString *reason);

    Tarnwick::ClassFactory *m_factory = nullptr;
    QString m_libraryPath;
    QString m_report;
};
