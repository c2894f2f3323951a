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
    void init();
    void entryPointsExported();
    void createdByIdentifierBesideProgram();
    void registryComesFirst();
    void unknownIdentifiers_data();
    void unknownIdentifiers();
    void propertiesThroughHostStore();

private:
    QString besideProgram() const
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath("libtarnwick.so");
    }
    template <typename Fn> Fn entryPoint(const char *name)
    {
        QLibrary library(besideProgram());
        return reinterpret_cast<Fn>(library.resolve(name));
    }
};

void TestTarnwickComponent::init()
{
    QFile::remove(Tarnwick::registryFile());
}

void TestTarnwickComponent::entryPointsExported()
{
    QProcess nm;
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
    QVERIFY2(loader.load("Tarnwick.Folvix"), qPrintable(loader.errorString()));
    QCOMPARE(loader.libraryPath(), besideProgram());
    auto canUnloadNow = entryPoint<Tarnwick::DllCanUnloadNowFn>("DllCanUnloadNow");
    QVERIFY(canUnloadNow);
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
    QString error = "untouched";
    QVERIFY(QMetaObject::invokeMethod(control.get(), "AddFolder", Q_ARG(QString, "made"),
                                      Q_ARG(QString *, &error), Q_ARG(bool, false)));
    QVERIFY(QFileInfo(dir.filePath("made")).isDir());
    QCOMPARE(added.count(), 1);
    QCOMPARE(error, "untouched");
    QVERIFY(QMetaObject::invokeMethod(control.get(), "AddFolder", Q_ARG(QString, "made"),
                                      Q_ARG(QString *, &error), Q_ARG(bool, false)));
    QVERIFY(error != "untouched");

    control.reset();
    QCOMPARE(canUnloadNow(), Tarnwick::ResultOk);
}

void TestTarnwickComponent::registryComesFirst()
{
    auto registerServer = entryPoint<Tarnwick::DllRegisterServerFn>("DllRegisterServer");
    auto unregisterServer = entryPoint<Tarnwick::DllUnregisterServerFn>("DllUnregisterServer");
    QCOMPARE(registerServer(), Tarnwick::ResultOk);
    const QString key = Tarnwick::registryLibraryKey("Tarnwick.Folvix");
    QCOMPARE(QSettings(Tarnwick::registryFile(), QSettings::IniFormat).value(key).toString(),
             besideProgram());

    // Registered under another name, the library is found there.
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("libregistered.so");
    QVERIFY(QFile::link(besideProgram(), elsewhere));
    QSettings(Tarnwick::registryFile(), QSettings::IniFormat).setValue(key, elsewhere);
    ComponentLoader loader;
    QVERIFY2(loader.load("Tarnwick.Folvix"), qPrintable(loader.errorString()));
    QCOMPARE(loader.libraryPath(), elsewhere);

    // A registry entry naming a missing file falls back to the library beside the program.
    QSettings(Tarnwick::registryFile(), QSettings::IniFormat).setValue(key, dir.filePath("gone"));
    QVERIFY(loader.load("Tarnwick.Folvix"));
    QCOMPARE(loader.libraryPath(), besideProgram());

    QCOMPARE(unregisterServer(), Tarnwick::ResultOk);
    QVERIFY(!QSettings(Tarnwick::registryFile(), QSettings::IniFormat).contains(key));
}

void TestTarnwickComponent::unknownIdentifiers_data()
{
    QTest::addColumn<QString>("classId");
    QTest::addColumn<QString>("reason");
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
    QVERIFY2(loader.errorString().contains("is not registered"), qPrintable(loader.errorString()));
    QVERIFY2(loader.errorString().contains(reason), qPrintable(loader.errorString()));
    QVERIFY(!loader.create(nullptr));
}

void TestTarnwickComponent::propertiesThroughHostStore()
{
    ComponentLoader loader;
    QVERIFY(loader.load("Tarnwick.Folvix"));
    Tarnwick::MemoryPropertyStore store({{"ShowSystem", true}});
    std::unique_ptr<QWidget> control(loader.create(nullptr, &store));
    QVERIFY(control);
    QCOMPARE(control->property("ShowSystem").toBool(), true);
    QCOMPARE(control->property("MenuEnabled").toBool(), false);

    QSignalSpy changed(control.get(), SIGNAL(PropertyChanged(QString)));
    QVERIFY(control->setProperty("MenuEnabled", true));
    QCOMPARE(changed.count(), 1);
    loader.save(control.get(), &store);
    QCOMPARE(store.values(), QVariantMap({{"ShowSystem", true}, {"MenuEnabled", true}}));
}

QTEST_MAIN(TestTarnwickComponent)
#include "tst_tarnwickcomponent.moc"
