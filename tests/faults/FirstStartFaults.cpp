// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstStartFaults.h"

#include "DataFolder.h"
#include "SampleLibrary.h"
#include "SongDatabase.h"
#include "StepHook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rounds = 20;
// What the first library holds.
constexpr int SampleSongs = 5;
constexpr int SampleStyles = 2;

std::unique_ptr<QProcess> startFirstStart(const QString &folder)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QCoreApplication::applicationFilePath(),
                   {u"--child"_s, u"first-start"_s, folder});
    return process;
}

int rowCount(const QString &table)
{
    QSqlQuery query(QSqlDatabase::database(transferConnectionName()));
    return query.exec(u"SELECT COUNT(*) FROM "_s + table) && query.next() ? query.value(0).toInt()
                                                                          : -1;
}

// What is wrong with the database file at path, which should hold these rows; "" when it is
// whole. A missing file is whole when it may be missing.
QString fault(const QString &path, int songs, int styles, bool mayBeMissing)
{
    const QFileInfo file(path);
    if (!file.exists())
        return mayBeMissing ? QString() : path + u" is missing"_s;
    if (file.size() == 0)
        return path + u" is empty"_s;
    QString problem;
    if (!OpenTransferDatabase(path))
        problem = path + u" does not open: "_s + LastErrorText();
    else if (rowCount(u"Songs"_s) != songs || rowCount(u"SongStyles"_s) != styles)
        problem = u"%1 holds %2 songs and %3 styles"_s.arg(path)
                      .arg(rowCount(u"Songs"_s))
                      .arg(rowCount(u"SongStyles"_s));
    CloseTransferDatabase();
    return problem;
}

// The data folder after first starts: both files whole (or, after a kill, absent) and no
// partial file left behind by a start that finished.
QString folderFault(const QString &folder, bool mayBeMissing)
{
    QString problem = fault(folder + u"/blank.dat"_s, 0, 0, mayBeMissing);
    if (problem.isEmpty())
        problem = fault(folder + u"/melvane.mdb"_s, SampleSongs, SampleStyles, mayBeMissing);
    return problem;
}

} // namespace

int runFirstStartChild(const QStringList &args)
{
    if (args.size() < 2 || args.at(0) != u"first-start"_s)
        return -1;
    // This program's own environment has a data folder of its own; the parent names the shared one.
    qputenv("MELVANE_HOME", QFile::encodeName(args.at(1)));
    // Named a step, the copy stops there and waits for the parent, which kills it.
    const QByteArray stopAt = args.value(2).toUtf8();
    setStepHook([stopAt](const char *step) {
        if (stopAt != step)
            return;
        std::printf("at %s\n", step);
        std::fflush(stdout);
        char line[16];
        while (std::fgets(line, sizeof line, stdin)) {
        }
    });
    return createSampleLibrary(dataFolder() + u"/melvane.mdb"_s) ? 0 : 1;
}

void FirstStartFaults::twoCopiesAtOnceLeaveWholeFiles()
{
    for (int round = 0; round < Rounds; ++round) {
        QTemporaryDir home;
        const QString folder = home.filePath(u"melvane"_s);
        const auto first = startFirstStart(folder);
        const auto second = startFirstStart(folder);
        for (QProcess *copy : {first.get(), second.get()}) {
            QVERIFY(copy->waitForFinished(120000));
            QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
            QCOMPARE(copy->exitCode(), 0);
        }
        const QString problem = folderFault(folder, false);
        QVERIFY2(problem.isEmpty(), qPrintable(u"round %1: "_s.arg(round) + problem));
        QCOMPARE(QDir(folder).entryList({u"*.part"_s, u"*.lock"_s}, QDir::Files), QStringList());
    }
}

void FirstStartFaults::killedFirstStartLeavesNoLibraryOrAWholeOne_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("templateThere");
    QTest::newRow("template written, not in place") << u"template written"_s << false;
    QTest::newRow("library copied") << u"library copied"_s << true;
    QTest::newRow("library filled, not in place") << u"library filled"_s << true;
}

void FirstStartFaults::killedFirstStartLeavesNoLibraryOrAWholeOne()
{
    QFETCH(QString, step);
    QFETCH(bool, templateThere);
    QTemporaryDir home;
    const QString folder = home.filePath(u"melvane"_s);
    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.start(QCoreApplication::applicationFilePath(),
               {u"--child"_s, u"first-start"_s, folder, step});
    QByteArray said;
    while (!said.contains('\n') && copy.waitForReadyRead(120000))
        said += copy.readAllStandardOutput();
    QCOMPARE(said, u"at %1\n"_s.arg(step).toUtf8());
    ::kill(pid_t(copy.processId()), SIGKILL);
    QVERIFY(copy.waitForFinished());

    // Killed there, the copy left what was whole, and nothing under the files' own names that is
    // not.
    QCOMPARE(QFile::exists(folder + u"/blank.dat"_s), templateThere);
    QVERIFY(!QFile::exists(folder + u"/melvane.mdb"_s));
    const QString problem = folderFault(folder, true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The next start is not held up by what the killed one left, and makes the whole library.
    const auto next = startFirstStart(folder);
    QVERIFY(next->waitForFinished(120000));
    QCOMPARE(next->exitCode(), 0);
    const QString after = folderFault(folder, false);
    QVERIFY2(after.isEmpty(), qPrintable(u"next start: "_s + after));
    QCOMPARE(QDir(folder).entryList({u"*.part"_s}, QDir::Files), QStringList());
}
