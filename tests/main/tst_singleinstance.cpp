// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceGate.h"
#include "TempDatabase.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The program started a second time by the same user, as a process of its own, while this test
// plays the running copy.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void laterCopy_data();
    void laterCopy();
    void socketOfAKilledCopyDoesNotBlock();

private:
    // Runs the program with these arguments in a data folder of its own; its exit code, or -1
    // when it did not end by itself.
    int run(const QStringList &arguments, const QString &dataFolder);
};

int TestSingleInstance::run(const QStringList &arguments, const QString &dataFolder)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"MELVANE_HOME"_s, dataFolder);
    environment.insert(u"MELVANE_EXIT_AFTER_START"_s, u"1"_s);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(MELVANE_PROGRAM), arguments);
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

void TestSingleInstance::laterCopy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("handsOver");
    QTest::addColumn<QStringList>("files"); // handed over to be imported
    QTest::addColumn<bool>("tellsLibraryChanged");
    QTest::newRow("plain start") << QStringList() << true << QStringList() << false;
    QTest::newRow("with a library")
        << QStringList{u"--database"_s, u"test.mdb"_s} << true << QStringList() << false;
    QTest::newRow("song files") << QStringList{u"a.cho"_s, u"b.cho"_s} << true
                                << QStringList{u"a.cho"_s, u"b.cho"_s} << false;
    QTest::newRow("new instance") << QStringList{u"--new-instance"_s} << false << QStringList()
                                  << false;
    QTest::newRow("version") << QStringList{u"--version"_s} << false << QStringList() << false;
    QTest::newRow("help") << QStringList{u"--help"_s} << false << QStringList() << false;
    // The running window shows the songs at once.
    QTest::newRow("import") << QStringList{u"--import"_s, u"a.cho"_s, u"--database"_s,
                                           u"test.mdb"_s}
                            << false << QStringList() << true;
}

void TestSingleInstance::laterCopy()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, handsOver);
    QFETCH(QStringList, files);
    QFETCH(bool, tellsLibraryChanged);
    TempDatabase db;
    QVERIFY(db.isValid());
    QFile song(db.folder() + u"/a.cho"_s);
    QVERIFY(song.open(QIODevice::WriteOnly));
    song.write("{title: Alpha}\n[C]One\n");
    song.close();
    for (QStringList *list : {&arguments, &files}) {
        for (QString &argument : *list) {
            if (argument.contains(u'.'))
                argument = db.folder() + u'/' + argument;
        }
    }
    InstanceGate running;
    QVERIFY(running.listen());
    QSignalSpy forward(&running, &InstanceGate::forwardRequested);
    QSignalSpy libraryChanged(&running, &InstanceGate::libraryChanged);

    QTemporaryDir dataFolder;
    QCOMPARE(run(arguments, dataFolder.path()), 0);
    // A copy that handed over made nothing: the first start's library is the mark of a start.
    QCOMPARE(QFile::exists(dataFolder.filePath(u"melvane.mdb"_s)),
             !handsOver && arguments.value(0) == u"--new-instance"_s);
    if (handsOver) {
        QTRY_COMPARE(forward.size(), 1);
        QCOMPARE(forward.first().first().toStringList(), files);
    }
    if (tellsLibraryChanged)
        QTRY_COMPARE(libraryChanged.size(), 1);
    QCOMPARE(forward.size(), handsOver ? 1 : 0);
    QCOMPARE(libraryChanged.size(), tellsLibraryChanged ? 1 : 0);
}

void TestSingleInstance::socketOfAKilledCopyDoesNotBlock()
{
    // What a killed copy leaves: the socket file, with nobody listening on it.
    const QByteArray path = QFile::encodeName(InstanceGate::socketPath());
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(socket >= 0);
    ::unlink(path.constData());
    QCOMPARE(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(socket);
    QVERIFY(QFile::exists(InstanceGate::socketPath()));

    QTemporaryDir dataFolder;
    QCOMPARE(run({}, dataFolder.path()), 0);
    QVERIFY(QFile::exists(dataFolder.filePath(u"melvane.mdb"_s)));

    // And the copy that starts now listens in its place.
    InstanceGate gate;
    QVERIFY(gate.listen());
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
