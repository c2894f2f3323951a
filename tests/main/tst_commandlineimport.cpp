// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"
#include "SongDatabase.h"
#include "TempDatabase.h"
#include "TestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The program run as administrators run it: `melvane --import FILE... --database FILE`, a
// process of its own, its lines and exit code read back.
class TestCommandLineImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void exitCodesAndLines_data();
    void exitCodesAndLines();
    void folderIsImportedWhole();
    void emptyServerDatabaseGetsALibrary();
    void libraryIsMadeWhereNoneIs_data();
    void libraryIsMadeWhereNoneIs();
    void versionIsPrintedAlone();

private:
    // Made anew in init, so each test and each data row gets its own folder and library; that
    // folder is the program's working directory, so names such as test.mdb and c.txt resolve
    // there.
    std::unique_ptr<TempDatabase> m_db;
};

void TestCommandLineImport::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    // gone.cho is not among these files, so the row that names it gets the system's "No such file
    // or directory" reason.
    const std::pair<const char *, QByteArray> files[] = {
        {"a.cho", "{title: Alpha}\n[C]One\n{ns}\n{title: Beta}\n[G]Two\n"},
        {"c.txt", "Gamma\n\nD\nThree\n"},
        {"bad.xml", "<?xml version=\"1.0\"?><!DOCTYPE song [<!ENTITY x \"y\">]><song/>"},
        // A title holding a line break that would print a line of its own, and a chord that
        // is none.
        {"forged.xml", "<song><properties><titles><title>Evil&#10;Imported 'Forged' from x."
                       "</title></titles></properties><lyrics><verse name=\"v1\"><lines>Go"
                       "</lines></verse></lyrics></song>"},
        {"notes.cho", "{title: Noted}\n{key: H}\n[Zz]Go\n"},
    };
    for (const auto &[name, content] : files) {
        QFile file(m_db->folder() + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // No writer ever opens it: reading it would wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(m_db->folder() + u"/pipe.cho"_s).constData(), 0600), 0);
}

void TestCommandLineImport::exitCodesAndLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("stored");
    // Columns: the arguments, the exit code, the output lines without the final report line, and
    // the titles found in the library afterwards, sorted and in capitals as they come back.
    QTest::newRow("everything imported")
        << QStringList{u"--import"_s, u"a.cho"_s, u"c.txt"_s, u"--database"_s, u"test.mdb"_s} << 0
        << QStringList{u"Imported 'Alpha' from a.cho."_s, u"Imported 'Beta' from a.cho."_s,
                       u"Imported 'Gamma' from c.txt."_s,
                       u"Found 3 songs: 3 imported, 0 already there, 0 skipped."_s}
        << QStringList{u"ALPHA"_s, u"BETA"_s, u"GAMMA"_s};
    // The option order differs from the first row, and one skipped file makes the exit code 1
    // although c.txt was imported.
    QTest::newRow("something skipped")
        << QStringList{u"--database"_s, u"test.mdb"_s, u"--import"_s,
                       u"bad.xml"_s,    u"c.txt"_s,    u"gone.cho"_s}
        << 1
        << QStringList{u"Skipped bad.xml: it declares XML entities, which are refused."_s,
                       u"Imported 'Gamma' from c.txt."_s,
                       u"Skipped gone.cho: No such file or directory."_s,
                       u"Found 3 songs: 1 imported, 0 already there, 2 skipped."_s}
        << QStringList{u"GAMMA"_s};
    // The printed title shows its line break as a backslash and n, so no output line can pass for
    // an import line, while the stored title keeps the real break; the notes on a song follow its
    // line, indented by two spaces.
    QTest::newRow("notes and escapes")
        << QStringList{u"--import"_s, u"forged.xml"_s, u"notes.cho"_s, u"--database"_s,
                       u"test.mdb"_s}
        << 0
        << QStringList{u"Imported 'Evil\\nImported 'Forged' from x.' from forged.xml."_s,
                       u"Imported 'Noted' from notes.cho."_s,
                       u"  Line 3: \"[Zz]\" is not a chord and stays words."_s,
                       u"  The key \"H\" is not one of the key names; it is kept in the notes."_s,
                       u"Found 2 songs: 2 imported, 0 already there, 0 skipped."_s}
        << QStringList{u"EVIL\nIMPORTED 'FORGED' FROM X."_s, u"NOTED"_s};
    // The pipe is refused by its type, so the run ends instead of blocking on a read that never
    // gets data.
    QTest::newRow("named pipe")
        << QStringList{u"--import"_s, u"pipe.cho"_s, u"c.txt"_s, u"--database"_s, u"test.mdb"_s}
        << 1
        << QStringList{u"Skipped pipe.cho: it is a named pipe, not a file."_s,
                       u"Imported 'Gamma' from c.txt."_s,
                       u"Found 2 songs: 1 imported, 0 already there, 1 skipped."_s}
        << QStringList{u"GAMMA"_s};
    // a.cho is a song file, not a database: exit 1, no lines and nothing stored; with no lines, no
    // report line is expected either.
    QTest::newRow("library that does not open")
        << QStringList{u"--import"_s, u"c.txt"_s, u"--database"_s, u"a.cho"_s} << 1 << QStringList()
        << QStringList();
    QTest::newRow("server where nothing listens")
        << QStringList{u"--import"_s, u"c.txt"_s, u"--database"_s,
                       u"postgresql://postgres@127.0.0.1:1/songs"_s}
        << 1 << QStringList() << QStringList();
    // Both usage errors exit with 2 and print nothing on standard output.
    QTest::newRow("no files") << QStringList{u"--import"_s} << 2 << QStringList() << QStringList();
    QTest::newRow("unknown option") << QStringList{u"--import"_s, u"c.txt"_s, u"--frobnicate"_s}
                                    << 2 << QStringList() << QStringList();
}

void TestCommandLineImport::exitCodesAndLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, stored);

    QProcess melvane;
    melvane.setWorkingDirectory(m_db->folder());
    // MELVANE_PROGRAM is a string literal naming the program under test.
    melvane.start(QStringLiteral(MELVANE_PROGRAM), arguments);
    QVERIFY(melvane.waitForFinished(60000));
    const QString out = QString::fromUtf8(melvane.readAllStandardOutput());
    const QString err = QString::fromUtf8(melvane.readAllStandardError());
    QCOMPARE(melvane.exitStatus(), QProcess::NormalExit);
    QVERIFY2(melvane.exitCode() == exitCode, qPrintable(out + err));
    // SkipEmptyParts drops the empty piece after the last newline.
    QStringList outLines = out.split(u'\n', Qt::SkipEmptyParts);
    // A missing file is named by its full path.
    for (QString &line : outLines)
        line.replace(m_db->folder() + u'/', QString());
    // Every import ends naming its report, written beside the library.
    if (!lines.isEmpty()) {
        // After the folder prefix is stripped the report's name is relative, so the folder is put
        // back before checking that the file exists.
        const QString report = u"The report is in "_s;
        QVERIFY(!outLines.isEmpty() && outLines.last().startsWith(report));
        QVERIFY(QFile::exists(m_db->folder() + u'/' + outLines.takeLast().sliced(report.size())));
    }
    QCOMPARE(outLines, lines);
    // Standard error is empty just when the run succeeded or printed lines: "something skipped"
    // exits with 1 but has lines, so it is empty; "no files" exits with 2 and has none, so
    // something is there.
    QCOMPARE(err.isEmpty(), exitCode == 0 || !lines.isEmpty());

    // Reopens the library the program wrote, to see what it stored.
    QVERIFY(m_db->open());
    const std::optional<QList<SongRow>> rows = songRows(0, u"-"_s);
    QVERIFY(rows);
    QStringList titles;
    for (const SongRow &row : *rows)
        titles << row.text;
    // Sorting makes the check independent of the order in which songs come back.
    titles.sort();
    QCOMPARE(titles, stored);
}

// A folder of song files with a subfolder and a damaged file, twice: the count adds up, the
// damaged file is named with its reason, and the second time the good songs are already there.
void TestCommandLineImport::folderIsImportedWhole()
{
    const QStringList arguments = {u"--import"_s, QStringLiteral(MELVANE_FIXTURES) + u"/opensong"_s,
                                   u"--database"_s, u"test.mdb"_s};
    // The third time the leader asks for the songs again.
    const QStringList summaries = {u"Found 11 songs: 10 imported, 0 already there, 1 skipped."_s,
                                   u"Found 11 songs: 0 imported, 10 already there, 1 skipped."_s,
                                   u"Found 11 songs: 10 imported, 0 already there, 1 skipped."_s};
    // All three runs use the same test.mdb, since m_db lasts the whole test; the damaged file
    // makes every run exit with 1.
    for (int run = 0; run < 3; ++run) {
        const QString &summary = summaries.at(run);
        QProcess melvane;
        melvane.setWorkingDirectory(m_db->folder());
        melvane.start(QStringLiteral(MELVANE_PROGRAM),
                      arguments + (run == 2 ? QStringList{u"--add-again"_s} : QStringList()));
        QVERIFY(melvane.waitForFinished(60000));
        QCOMPARE(melvane.exitCode(), 1);
        const QStringList lines =
            QString::fromUtf8(melvane.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 2);
        // The summary is next to last because the report line comes last.
        QCOMPARE(lines.at(lines.size() - 2), summary);
        // filter matches substrings, so the fixtures path before "/Songs" does not matter.
        QCOMPARE(lines.filter(u"/Songs/Unfinished Draft: it is not well-formed XML"_s).size(), 1);
        QCOMPARE(lines.filter(u"Set list 'SUNDAY' made from Sunday with 4 songs."_s).size(), 1);
    }
}

void TestCommandLineImport::emptyServerDatabaseGetsALibrary()
{
    REQUIRE_TEST_SERVER();
    // The fixture drops its database when the test ends.
    TestServerDatabase server;
    QVERIFY(server.isValid());
    QProcess melvane;
    melvane.setWorkingDirectory(m_db->folder());
    // Nobody may be asked: no input, no display.
    melvane.setStandardInputFile(QProcess::nullDevice());
    melvane.start(QStringLiteral(MELVANE_PROGRAM),
                  {u"--import"_s, u"c.txt"_s, u"--database"_s, server.address()});
    QVERIFY(melvane.waitForFinished(60000));
    const QString err = QString::fromUtf8(melvane.readAllStandardError());
    QVERIFY2(melvane.exitCode() == 0, qPrintable(err));
    QStringList lines =
        QString::fromUtf8(melvane.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // A library on a server has no folder: the report goes to the data folder.
    const QString report = u"The report is in "_s;
    QVERIFY(!lines.isEmpty() && lines.constLast().startsWith(report));
    // The child inherits this process's environment, so both resolve the same data folder.
    QCOMPARE(QFileInfo(lines.takeLast().sliced(report.size())).absolutePath(), dataFolder());
    QCOMPARE(lines, QStringList({u"Imported 'Gamma' from c.txt."_s,
                                 u"Found 1 song: 1 imported, 0 already there, 0 skipped."_s}));

    // Opens the server database as "postgres", since the fixture was made without an owner.
    QVERIFY(OpenDatabase(server.address()));
    const std::optional<QList<SongRow>> rows = songRows(0, u"-"_s);
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1);
    QCOMPARE(rows->first().text, u"GAMMA"_s);
}

void TestCommandLineImport::libraryIsMadeWhereNoneIs_data()
{
    QTest::addColumn<QStringList>("database");
    QTest::addColumn<QString>("library"); // in the fresh data folder, or beside the song files
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("songs");
    // A fresh machine: the first library, with its sample songs, as the window's first start
    // makes it.
    QTest::newRow("first library") << QStringList() << u"melvane.mdb"_s << QString() << 5 + 1;
    QTest::newRow("new library named")
        << QStringList{u"--database"_s, u"new.mdb"_s} << u"new.mdb"_s
        << u"melvane: %1/new.mdb did not exist; it is a new empty song database now."_s << 1;
}

void TestCommandLineImport::libraryIsMadeWhereNoneIs()
{
    QFETCH(QStringList, database);
    QFETCH(QString, library);
    QFETCH(QString, said);
    QFETCH(int, songs);
    QTemporaryDir fresh;
    QProcess melvane;
    melvane.setWorkingDirectory(m_db->folder());
    // A fresh MELVANE_HOME leaves the program no library to find, and XDG_CONFIG_HOME keeps the
    // user's own configuration out of the run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"MELVANE_HOME"_s, fresh.filePath(u"melvane"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, fresh.filePath(u"config"_s));
    melvane.setProcessEnvironment(environment);
    melvane.start(QStringLiteral(MELVANE_PROGRAM),
                  QStringList{u"--import"_s, u"c.txt"_s} + database);
    QVERIFY(melvane.waitForFinished(60000));
    const QString out = QString::fromUtf8(melvane.readAllStandardOutput());
    QVERIFY2(melvane.exitCode() == 0, qPrintable(out + melvane.readAllStandardError()));
    QStringList expected{u"Imported 'Gamma' from c.txt."_s,
                         u"Found 1 song: 1 imported, 0 already there, 0 skipped."_s};
    if (!said.isEmpty())
        expected.prepend(said.arg(m_db->folder()));
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // The report line is dropped here, whatever its path.
    QVERIFY(!lines.isEmpty() && lines.takeLast().startsWith(u"The report is in "_s));
    QCOMPARE(lines, expected);

    // Without --database the library is made in the fresh data folder; with a relative name it is
    // made in the working folder.
    const QString path = database.isEmpty() ? fresh.filePath(u"melvane/"_s + library)
                                            : m_db->folder() + u'/' + library;
    QVERIFY(OpenDatabase(path));
    QCOMPARE(songRows(0, u"-"_s)->size(), songs);
    Song gamma;
    QCOMPARE(FindSong(songs, gamma), 1);
    QCOMPARE(gamma.SongTitle, u"GAMMA"_s);
    OpenDatabase(QString());
}

void TestCommandLineImport::versionIsPrintedAlone()
{
    QProcess melvane;
    melvane.start(QStringLiteral(MELVANE_PROGRAM), {u"--version"_s});
    QVERIFY(melvane.waitForFinished(60000));
    QCOMPARE(melvane.exitCode(), 0);
    // Only the exact line is printed, with nothing else on either channel.
    QCOMPARE(melvane.readAllStandardOutput(), QByteArray("Melvane 1.0.30\n"));
    QCOMPARE(melvane.readAllStandardError(), QByteArray());
}

// QTEST_MAIN supplies main, which runs every private slot of the class.
QTEST_MAIN(TestCommandLineImport)
#include "tst_commandlineimport.moc"
