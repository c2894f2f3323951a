// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

// A test program's own home: HOME, the XDG folders and MELVANE_HOME point into a temporary folder
// that is removed when the program ends, so a test run by hand never reads or writes a real user's
// settings, songs or files; and without a display it runs offscreen. CTest sets the same variables
// per test; these replace them.
//
// Declare one at namespace scope in the test's source, before QTEST_MAIN: it must be made before
// the application object, which is the first thing QTEST_MAIN's main makes.
class TestEnvironment
{
public:
    TestEnvironment()
    {
        if (!m_home.isValid())
            qFatal("No temporary home for the test: %s", qPrintable(m_home.errorString()));
        const QDir home(m_home.path());
        const auto set = [&home](const char *name, const QString &folder) {
            home.mkpath(folder);
            qputenv(name, QFile::encodeName(home.absoluteFilePath(folder)));
        };
        qputenv("HOME", QFile::encodeName(m_home.path()));
        set("XDG_CONFIG_HOME", QStringLiteral("config"));
        set("XDG_DATA_HOME", QStringLiteral("data"));
        set("XDG_CACHE_HOME", QStringLiteral("cache"));
        set("XDG_STATE_HOME", QStringLiteral("state"));
        set("MELVANE_HOME", QStringLiteral("melvane"));
        // Qt wants the runtime folder private to its user.
        set("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
        QFile::setPermissions(home.absoluteFilePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A run on a server library needs one: skipped without it, but never in CI, which starts
        // one.
        if (qEnvironmentVariable("MELVANE_TEST_ENGINE") == QLatin1String("server") &&
            !qEnvironmentVariableIsSet("MELVANE_TEST_SERVER")) {
            if (qEnvironmentVariableIsSet("CI"))
                qFatal("MELVANE_TEST_SERVER is not set: no server to run the tests on.");
            std::fprintf(stderr, "SKIP: MELVANE_TEST_SERVER is not set.\n");
            std::exit(77);
        }
    }
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

private:
    QTemporaryDir m_home;
};
