// SPDX-License-Identifier: LGPL-3.0-or-later
#include "ComponentLoader.h"
#include "Tarnwick.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// The library as a host sees it: loaded by its class identifier alone, its control reached by
// names only.
class TestTarnwickComponent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void entryPointsExported();
    void createdByIdentifierBesideProgram();
    void registryComesFirst();
    void registeredWhenMissingOrGone();
    void unknownIdentifiers_data();
    void unknownIdentifiers();
    void propertiesThroughHostStore();
    void registrationStoresCanonicalPath();
    void otherFactoryVersionPassedOver();
    void thirdPartyHost();

private:
    // The path is built from the test program's own folder and is not resolved through links, so
    // it can equal `loader.libraryPath()` exactly. Where the registry must hold the resolved file,
    // the tests compare against `canonicalFilePath()` of this path instead.
    QString besideProgram() const
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath("libtarnwick.so");
    }
    // `resolve` gives null when the library cannot be loaded or lacks the symbol. A caller that
    // needs the pointer checks it before calling it, as `createdByIdentifierBesideProgram` does.
    template <typename Fn> Fn entryPoint(const char *name)
    {
        // Destroying a `QLibrary` does not unload the library, so the returned function pointer
        // still points into loaded code after this object goes out of scope.
        QLibrary library(besideProgram());
        return reinterpret_cast<Fn>(library.resolve(name));
    }
    // Returns an empty string when the registry file or the key is absent, which
    // `registeredWhenMissingOrGone` relies on after removing the entry.
    QString registered() const
    {
        return QSettings(Tarnwick::registryFile(), QSettings::IniFormat)
            .value(Tarnwick::registryLibraryKey("Tarnwick.Folvix"))
            .toString();
    }
    // Runs the third-party host; its output lines.
    QStringList runHost(const QStringList &arguments, const QString &workingFolder = {});

    // Lives as long as the test object, so the `HOME` and XDG folders set below stay valid for
    // every test function and are removed at the end of the run.
    QTemporaryDir m_home;
};

// The registry and settings live in a home of this run's own, also when run by hand.
void TestTarnwickComponent::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // Set before any call to `Tarnwick::registryFile()`; the check two lines down proves the
    // registry path now lies under this folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.path()));
    QVERIFY(Tarnwick::registryFile().startsWith(m_home.path() + "/config/"));
    QCOMPARE(QFileInfo(Tarnwick::registryFile()).fileName(), "tarnwick-components.ini");
}

void TestTarnwickComponent::init()
{
    // Runs before each test function, so every test starts with no registry file and entries
    // written by one test (as in `otherFactoryVersionPassedOver`) never reach the next.
    QFile::remove(Tarnwick::registryFile());
}

QStringList TestTarnwickComponent::runHost(const QStringList &arguments,
                                           const QString &workingFolder)
{
    QProcess host;
    // An empty `workingFolder` leaves the host in the test's current directory.
    host.setWorkingDirectory(workingFolder);
    host.start(TARNWICK_HOST, arguments);
    // On timeout the single line "did not finish" is returned, so a `QCOMPARE` against the
    // expected lines fails with a readable message instead of hanging.
    if (!host.waitForFinished(60000)) {
        host.kill();
        return {"did not finish"};
    }
    QStringList lines = QString::fromLocal8Bit(host.readAllStandardOutput()).split('\n');
    // Splitting output that ends in a newline leaves an empty last element; removing empties keeps
    // the expected lists free of it.
    lines.removeAll(QString());
    // A failing exit code becomes an extra line such as "exit 1", so a comparison of lines also
    // catches a host that printed everything and then failed.
    if (host.exitCode() != 0)
        lines.append(QStringLiteral("exit %1").arg(host.exitCode()));
    return lines;
}

void TestTarnwickComponent::entryPointsExported()
{
    QProcess nm;
    // `nm -D --defined-only` lists only the dynamic symbols the library itself defines, the ones a
    // host can resolve by name.
    nm.start("nm", {"-D", "--defined-only", TARNWICK_LIBRARY});
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    const QString symbols = QString::fromLatin1(nm.readAllStandardOutput());
    for (const char *name :
         {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
        QVERIFY2(symbols.contains(QStringLiteral(" T ") + QString::fromLatin1(name) + '\n'), name);
}

void TestTarnwickComponent::createdByIdentifierBesideProgram()
{
    ComponentLoader loader;
    QVERIFY2(loader.load("Tarnwick.Folvix"), qPrintable(loader.report()));
    QCOMPARE(loader.libraryPath(), besideProgram());
    auto canUnloadNow = entryPoint<Tarnwick::DllCanUnloadNowFn>("DllCanUnloadNow");
    QVERIFY(canUnloadNow);
    // With no objects alive the library reports it may be unloaded; creating a control turns this
    // to `ResultFalse`, and destroying it turns it back.
    QCOMPARE(canUnloadNow(), Tarnwick::ResultOk);

    std::unique_ptr<QWidget> control(loader.create(nullptr));
    QVERIFY(control);
    QCOMPARE(canUnloadNow(), Tarnwick::ResultFalse);
    QCOMPARE(control->property("SelectedDrive").toString(), "C:");
    QCOMPARE(control->property("SelectedFolder").toString(), "/");
    QCOMPARE(control->property("AutoRefresh").toBool(), true);

    QTemporaryDir dir;
    QVERIFY(control->setProperty("SelectedFolder", dir.path()));
    QSignalSpy added(control.get(), SIGNAL(FolderAdd(QString)));
    // A marker value: the first `AddFolder` must leave it as it is, while the second, for a folder
    // that now exists, must write an error into it.
    QString error = "untouched";
    // `invokeMethod` reaches `AddFolder` by name only, as a host would; the `QString*` argument
    // lets the control hand back its error text.
    QVERIFY(QMetaObject::invokeMethod(control.get(), "AddFolder", Q_ARG(QString, "made"),
                                      Q_ARG(QString *, &error), Q_ARG(bool, false)));
    QVERIFY(QFileInfo(dir.filePath("made")).isDir());
    QCOMPARE(added.count(), 1);
    QCOMPARE(error, "untouched");
    QVERIFY(QMetaObject::invokeMethod(control.get(), "AddFolder", Q_ARG(QString, "made"),
                                      Q_ARG(QString *, &error), Q_ARG(bool, false)));
    QVERIFY(error != "untouched");

    // Destroying the control before the last check shows `DllCanUnloadNow` follows the live
    // objects rather than how many were ever created.
    control.reset();
    QCOMPARE(canUnloadNow(), Tarnwick::ResultOk);
}

void TestTarnwickComponent::registryComesFirst()
{
    auto registerServer = entryPoint<Tarnwick::DllRegisterServerFn>("DllRegisterServer");
    auto unregisterServer = entryPoint<Tarnwick::DllUnregisterServerFn>("DllUnregisterServer");
    // Registering writes the canonical path of the library the entry point came from, which is
    // this program's neighbour.
    QCOMPARE(registerServer(), Tarnwick::ResultOk);
    const QString key = Tarnwick::registryLibraryKey("Tarnwick.Folvix");
    QCOMPARE(QSettings(Tarnwick::registryFile(), QSettings::IniFormat).value(key).toString(),
             QFileInfo(besideProgram()).canonicalFilePath());

    // Registered under another name, the library is found there.
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("libregistered.so");
    QVERIFY(QFile::link(besideProgram(), elsewhere));
    // Each `QSettings` here is a temporary destroyed at the end of its statement, which writes the
    // value out before the loader reads the file.
    QSettings(Tarnwick::registryFile(), QSettings::IniFormat).setValue(key, elsewhere);
    ComponentLoader loader;
    QVERIFY2(loader.load("Tarnwick.Folvix"), qPrintable(loader.report()));
    // The loader uses the registered path exactly as stored, link and all, rather than resolving
    // it.
    QCOMPARE(loader.libraryPath(), elsewhere);

    // A registry entry naming a missing file falls back to the library beside the program.
    QSettings(Tarnwick::registryFile(), QSettings::IniFormat).setValue(key, dir.filePath("gone"));
    // The same loader is reused: a second `load` replaces the path found by the first.
    QVERIFY(loader.load("Tarnwick.Folvix"));
    QCOMPARE(loader.libraryPath(), besideProgram());

    QCOMPARE(unregisterServer(), Tarnwick::ResultOk);
    QVERIFY(!QSettings(Tarnwick::registryFile(), QSettings::IniFormat).contains(key));
}

// The program's start registers the library when the registry lacks it or names a file that is
// gone, and leaves an entry naming an existing file alone.
void TestTarnwickComponent::registeredWhenMissingOrGone()
{
    const QString key = Tarnwick::registryLibraryKey("Tarnwick.Folvix");
    const QString canonical = QFileInfo(besideProgram()).canonicalFilePath();
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("libregistered.so");
    QVERIFY(QFile::link(besideProgram(), elsewhere));
    // Three cases run in turn. With no entry and with one naming a missing file, the library is
    // registered under its canonical path; a link that exists is kept as written, not resolved.
    const QStringList entries = {QString(), dir.filePath("gone"), elsewhere};
    const QStringList expected = {canonical, canonical, elsewhere};
    for (int i = 0; i < entries.size(); ++i) {
        {
            QSettings registry(Tarnwick::registryFile(), QSettings::IniFormat);
            registry.remove("Tarnwick.Folvix");
            if (!entries[i].isEmpty())
                registry.setValue(key, entries[i]);
        }
        QVERIFY(ComponentLoader::registerIfMissing("Tarnwick.Folvix"));
        QCOMPARE(registered(), expected[i]);
    }
    QSettings(Tarnwick::registryFile(), QSettings::IniFormat).remove("Tarnwick.Folvix");
}

void TestTarnwickComponent::unknownIdentifiers_data()
{
    QTest::addColumn<QString>("classId");
    QTest::addColumn<QString>("reason");
    // This identifier's library exists but does not serve the class, so the report says "does not
    // serve". For "Nowhere.Thing" the report names "libnowhere".
    QTest::newRow("class the library does not serve") << "Tarnwick.Other"
                                                      << "does not serve";
    QTest::newRow("no such library") << "Nowhere.Thing"
                                     << "libnowhere";
}

void TestTarnwickComponent::unknownIdentifiers()
{
    QFETCH(QString, classId);
    QFETCH(QString, reason);
    ComponentLoader loader;
    QVERIFY(!loader.load(classId));
    QVERIFY2(loader.report().contains("is not registered"), qPrintable(loader.report()));
    QVERIFY2(loader.report().contains(reason), qPrintable(loader.report()));
    // After a failed `load`, `create` returns null rather than a control.
    QVERIFY(!loader.create(nullptr));
}

// Loaded by a relative path through a link, then asked from another working folder: the
// registry gets the file itself.
void TestTarnwickComponent::registrationStoresCanonicalPath()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("links"));
    // The link and the relative path make the host resolve both the working folder and the link;
    // the registry must still name the real file.
    QVERIFY(QFile::link(TARNWICK_LIBRARY, dir.filePath("links/libalias.so")));
    QCOMPARE(runHost({"register", "links/libalias.so"}, dir.path()), QStringList{"registered 0"});
    const QString canonical = QFileInfo(TARNWICK_LIBRARY).canonicalFilePath();
    // `canonicalFilePath` is empty for a missing file, and `registered()` is empty with no entry,
    // so without this check two empty strings would compare equal.
    QVERIFY(!canonical.isEmpty());
    QCOMPARE(registered(), canonical);
}

void TestTarnwickComponent::otherFactoryVersionPassedOver()
{
    // The library itself serves only its own version.
    auto getClassObject = entryPoint<Tarnwick::DllGetClassObjectFn>("DllGetClassObject");
    Tarnwick::ClassFactory *factory = nullptr;
    // A version the library does not serve gives `ResultNoInterface` and leaves the out pointer
    // null.
    QCOMPARE(getClassObject("Tarnwick.Folvix", Tarnwick::FactoryVersion + 1, &factory),
             Tarnwick::ResultNoInterface);
    QVERIFY(!factory);

    // The registry is pointed at a library built with another factory version, so the loader must
    // pass it over.
    QSettings(Tarnwick::registryFile(), QSettings::IniFormat)
        .setValue(Tarnwick::registryLibraryKey("Tarnwick.Folvix"), TARNWICK_OTHER_VERSION);
    ComponentLoader loader;
    QVERIFY2(loader.load("Tarnwick.Folvix"), qPrintable(loader.report()));
    // The loader falls back to the library beside the program, still loads successfully, and
    // explains the skip in `report()`. Creating a control then works.
    QCOMPARE(loader.libraryPath(), besideProgram());
    QCOMPARE(loader.report(), QStringLiteral("%1 is of another version: it has no class factory "
                                             "of version %2")
                                  .arg(TARNWICK_OTHER_VERSION)
                                  .arg(Tarnwick::FactoryVersion));
    std::unique_ptr<QWidget> control(loader.create(nullptr));
    QVERIFY(control);
}

// A host with nothing but the public header: it asks and answers itself, so no modal box of
// the library's ever blocks it (one would hang this test, as nobody is there to close it).
void TestTarnwickComponent::thirdPartyHost()
{
    QTemporaryDir dir;
    // Run from the test's own working folder, with the library path and a folder to work in as the
    // host's two arguments.
    const QStringList lines = runHost({TARNWICK_LIBRARY, dir.path()});
    const QString made = dir.filePath("made");
    // The whole list is compared, so both each event and the order of events are checked. The
    // folder is added, a blank name is refused through the host's own prompt, the folder is
    // deleted after the host confirms, properties are saved, and the host reports whether the
    // library can unload.
    QCOMPARE(lines,
             QStringList({"created ShowHidden=1 SelectedDrive=C:", "FolderChange " + dir.path(),
                          "FolderAdd " + made, "asked Folder Error: Folder name cannot be blank!",
                          "ErrMsg Folder name cannot be blank!",
                          "asked Delete Folder: Delete the folder '" + made +
                              "' and all the files in it - Are you sure?",
                          "FolderDelete " + made, "saved MenuEnabled,SelectedFolder,ShowHidden",
                          "can unload 1"}));
    // Checks on disk that the host's confirmation did delete the folder.
    QVERIFY(!QFileInfo::exists(made));
}

void TestTarnwickComponent::propertiesThroughHostStore()
{
    ComponentLoader loader;
    QVERIFY(loader.load("Tarnwick.Folvix"));
    // Seeded with one property, so `create` must read `ShowSystem` from the store, while
    // `MenuEnabled`, absent from it, keeps its default false.
    Tarnwick::MemoryPropertyStore store({{"ShowSystem", true}});
    std::unique_ptr<QWidget> control(loader.create(nullptr, &store));
    QVERIFY(control);
    QCOMPARE(control->property("ShowSystem").toBool(), true);
    QCOMPARE(control->property("MenuEnabled").toBool(), false);

    QSignalSpy changed(control.get(), SIGNAL(PropertyChanged(QString)));
    QVERIFY(control->setProperty("MenuEnabled", true));
    // A single `setProperty` raises exactly one `PropertyChanged`.
    QCOMPARE(changed.count(), 1);
    loader.save(control.get(), &store);
    // The exact map shows `save` wrote `MenuEnabled` and kept `ShowSystem`, but put no other
    // property into this store.
    QCOMPARE(store.values(), QVariantMap({{"ShowSystem", true}, {"MenuEnabled", true}}));
}

// With the widgets module linked, `QTEST_MAIN` creates a `QApplication`, which the `QWidget`
// controls need.
QTEST_MAIN(TestTarnwickComponent)
#include "tst_tarnwickcomponent.moc"
