// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "ServerAddress.h"
#include "ServerWatchdog.h"
#include "SongDatabase.h"
#include "SongFileImport.h"
#include "SongUsage.h"
#include "StepHook.h"
#include "TempDatabase.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <csignal>

using namespace Qt::StringLiterals;

// A library on a server shared by leaders on other machines: each other leader is this program
// started again as a second process ("--leader ACTION ADDRESS ..."), with a connection of its own.
namespace {

int runLeader(const QStringList &arguments)
{
    const QString action = arguments.value(0);
    if (!OpenDatabase(arguments.value(1)))
        return 2;
    if (action == QLatin1String("edit-song")) {
        const int songId = arguments.value(2).toInt();
        Song song;
        if (FindSong(songId, song) != 1)
            return 2;
        return SaveSong(arguments.value(3), song.SongKey, song.Words, song.Notes, song.SongStyleID,
                        songId, song.Revision)
                   ? 0
                   : 1;
    }
    if (action == QLatin1String("save-list")) {
        const int listId = AddSongList(arguments.value(2));
        QList<int> songIds;
        for (const QString &id : arguments.mid(3))
            songIds.append(id.toInt());
        return listId != 0 && saveSongListItems(listId, songIds) ? 0 : 1;
    }
    return 125;
}

// Another leader's step; its exit status.
int asAnotherLeader(const QStringList &arguments)
{
    QProcess leader;
    leader.setProcessChannelMode(QProcess::ForwardedChannels);
    leader.start(QCoreApplication::applicationFilePath(), QStringList{u"--leader"_s} + arguments);
    if (!leader.waitForFinished(60000))
        return -1;
    return leader.exitStatus() == QProcess::NormalExit ? leader.exitCode() : -1;
}

// Restarts the test server, stopping it at once as a crash or a restart by its administrator
// would; the socket's folder is the server's folder. True when it is up again.
bool restartServer(const QString &address)
{
    return QProcess::execute(
               u"bash"_s, {qEnvironmentVariable("MELVANE_SOURCE_DIR") + u"/scripts/pg-server.sh"_s,
                           u"restart"_s, parseServerAddress(address)->host}) == 0;
}

QList<int> itemsOf(int listId)
{
    const std::optional<QList<SongRow>> rows = songListRows(listId);
    QList<int> ids;
    for (const SongRow &row : rows.value_or(QList<SongRow>()))
        ids.append(row.tag);
    return ids;
}

} // namespace

class TestServerLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyDatabaseGetsALibraryOnlyWhenAsked();
    void connectionFailuresNameTheirCause_data();
    void connectionFailuresNameTheirCause();
    void passwordIsAskedOnlyWhenWanted();
    void secondOfTwoConcurrentSavesIsAsked();
    void listSavedByOneLeaderIsSeenByAnother();
    void restartWhileSavingKeepsTheOldList();
    void idleConnectionIsReplacedAfterARestart();
    void usageNamesTheLatestTitle();
    void statementsHaveATimeLimit();
    void stalledServerIsCutOff();
    void stalledServerStopsAnImportToldOnce();
    void waitForAStalledServerCanBeStopped();
    void serverStalledInsideAnImportCanBeStopped();
    void serverStalledWhileOpeningCanBeStopped_data();
    void serverStalledWhileOpeningCanBeStopped();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestServerLibrary::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
}

void TestServerLibrary::cleanup()
{
    OpenDatabase(QString());
    m_db.reset();
}

void TestServerLibrary::emptyDatabaseGetsALibraryOnlyWhenAsked()
{
    QVERIFY(!OpenDatabase(m_db->path()));
    QCOMPARE(LastErrorNumber(), NoLibraryOnServer);
    QVERIFY(!isDatabaseOpen());

    QVERIFY2(CreateServerLibrary(m_db->path()), qPrintable(LastErrorText()));
    QVERIFY(isServerLibraryOpen());
    QVERIFY(SaveSong(u"FIRST"_s, u"G"_s, {}, {}, 0, 0));
    QVERIFY(!CreateServerLibrary(m_db->path()));
    QVERIFY2(LastErrorDescription().contains(u"already holds a song library"_s),
             qPrintable(LastErrorDescription()));
    QVERIFY(OpenDatabase(m_db->path()));
    QCOMPARE(songRows(0, u"-"_s)->size(), 1);

    // Tables of another program are no library, and nothing is created beside them.
    TempDatabase other;
    QVERIFY(other.runElsewhere({u"CREATE TABLE Songs (Title TEXT)"_s}));
    QVERIFY(!OpenDatabase(other.path()));
    QVERIFY2(LastErrorDescription().contains(u"no column Songs.SongID"_s),
             qPrintable(LastErrorDescription()));
    QVERIFY(!CreateServerLibrary(other.path()));
}

void TestServerLibrary::connectionFailuresNameTheirCause_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("cause");
    ServerAddress missing = *parseServerAddress(qEnvironmentVariable("MELVANE_TEST_SERVER"));
    missing.database = u"no_such_library"_s;
    QTest::newRow("nothing listens")
        << u"postgresql://postgres@127.0.0.1:1/songs"_s << u"Connection refused"_s;
    QTest::newRow("no such database")
        << serverAddressText(missing) << u"database \"no_such_library\" does not exist"_s;
    QTest::newRow("no address") << u"postgresql://songs"_s << u"is no server address"_s;
}

void TestServerLibrary::connectionFailuresNameTheirCause()
{
    QFETCH(QString, address);
    QFETCH(QString, cause);
    QVERIFY(!OpenDatabase(address));
    QCOMPARE(LastErrorNumber(), 14);
    QVERIFY2(LastErrorDescription().contains(cause), qPrintable(LastErrorDescription()));
    QVERIFY(!isDatabaseOpen());
}

void TestServerLibrary::passwordIsAskedOnlyWhenWanted()
{
    // The test server lets its socket in freely and wants a password on 127.0.0.1.
    QVERIFY(m_db->open());
    ServerAddress address = *parseServerAddress(m_db->path());
    address.host = u"127.0.0.1"_s;
    const QString overNetwork = serverAddressText(address);
    const QByteArray stored = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    QVERIFY(!OpenDatabase(overNetwork));
    QCOMPARE(LastErrorNumber(), ServerPasswordNeeded);
    QVERIFY(!OpenDatabase(overNetwork, u"wrong"_s));
    QCOMPARE(LastErrorNumber(), ServerPasswordNeeded);
    QVERIFY2(LastErrorDescription().contains(u"password authentication failed"_s),
             qPrintable(LastErrorDescription()));
    QVERIFY2(OpenDatabase(overNetwork, u"melvane-test"_s), qPrintable(LastErrorText()));
    // As every PostgreSQL client, from the environment too.
    qputenv("PGPASSWORD", "melvane-test");
    QVERIFY2(OpenDatabase(overNetwork), qPrintable(LastErrorText()));
    if (stored.isNull())
        qunsetenv("PGPASSWORD");
    else
        qputenv("PGPASSWORD", stored);
}

void TestServerLibrary::secondOfTwoConcurrentSavesIsAsked()
{
    QVERIFY(m_db->open());
    QVERIFY(SaveSong(u"SHARED"_s, u"G"_s, u"words"_s, {}, 0, 0));
    Song mine;
    QCOMPARE(FindSong(1, mine), 1);

    // Another leader opened the same song and saved first.
    QCOMPARE(asAnotherLeader({u"edit-song"_s, m_db->path(), u"1"_s, u"THEIRS"_s}), 0);
    QVERIFY(!SaveSong(u"MINE"_s, mine.SongKey, mine.Words, mine.Notes, 0, 1, mine.Revision));
    QCOMPARE(LastErrorNumber(), SongChangedElsewhere);
    Song stored;
    QCOMPARE(FindSong(1, stored), 1);
    QCOMPARE(stored.SongTitle, u"THEIRS"_s);

    // Told, the leader overwrites; the other leader's next save from what it read is asked too.
    int revision = 0;
    QVERIFY(
        SaveSong(u"MINE"_s, mine.SongKey, mine.Words, mine.Notes, 0, 1, AnyRevision, &revision));
    QCOMPARE(revision, stored.Revision + 1);
    QVERIFY(!SaveSong(u"STALE"_s, {}, {}, {}, 0, 1, stored.Revision));
    QCOMPARE(LastErrorNumber(), SongChangedElsewhere);
    QVERIFY(SaveSong(u"FRESH"_s, {}, {}, {}, 0, 1, revision));
}

void TestServerLibrary::listSavedByOneLeaderIsSeenByAnother()
{
    QVERIFY(m_db->open());
    for (const QString &title : {u"A"_s, u"B"_s, u"C"_s})
        QVERIFY(SaveSong(title, {}, {}, {}, 0, 0));
    QCOMPARE(songListEntries()->size(), 0);
    QCOMPARE(asAnotherLeader({u"save-list"_s, m_db->path(), u"SUNDAY"_s, u"3"_s, u"1"_s}), 0);
    const std::optional<QList<Entry>> lists = songListEntries();
    QVERIFY(lists);
    QCOMPARE(lists->size(), 1);
    QCOMPARE(lists->first().text, u"SUNDAY"_s);
    QCOMPARE(itemsOf(lists->first().id), (QList<int>{3, 1}));
}

void TestServerLibrary::restartWhileSavingKeepsTheOldList()
{
    QVERIFY(m_db->open());
    QList<int> songIds;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(SaveSong(QString::number(i), {}, {}, {}, 0, 0));
        songIds.append(i + 1);
    }
    const int listId = AddSongList(u"SUNDAY"_s);
    QVERIFY(saveSongListItems(listId, songIds));

    // The server goes down once the save has written its first item.
    bool restarted = false;
    setStepHook([&](const char *step) {
        if (!restarted && qstrcmp(step, "list item saved") == 0)
            restarted = restartServer(m_db->path());
    });
    const auto unhook = qScopeGuard([] { setStepHook({}); });
    QVERIFY(!saveSongListItems(listId, {3, 2, 1, 3, 2, 1}));
    QVERIFY(restarted);
    QVERIFY2(LastErrorDescription().contains(u"connection to the server of the song library was "
                                             "lost"_s),
             qPrintable(LastErrorDescription()));
    QVERIFY(isDatabaseOpen());

    // The next step connects again and finds the old list whole.
    QCOMPARE(itemsOf(listId), songIds);
    QCOMPARE(CountSongListItems(listId), 3);
    QVERIFY(saveSongListItems(listId, {2}));
    QCOMPARE(itemsOf(listId), QList<int>{2});
}

// A restart drops the connection while nobody uses it: a read or a transaction that finds it gone
// has written nothing and runs again on a new one; a lone write cannot know, so it is told.
void TestServerLibrary::idleConnectionIsReplacedAfterARestart()
{
    QVERIFY(m_db->open());
    QVERIFY(SaveSong(u"ONE"_s, {}, {}, {}, 0, 0));
    const auto restart = [this] { return restartServer(m_db->path()); };
    QVERIFY(restart());
    const std::optional<QList<SongRow>> rows = songRows(0, u"-"_s);
    QVERIFY2(rows, qPrintable(LastErrorText()));
    QCOMPARE(rows->size(), 1);
    QVERIFY(restart());
    QVERIFY2(SaveSong(u"TWO"_s, {}, {}, {}, 0, 0), qPrintable(LastErrorText()));
    QVERIFY(restart());
    QVERIFY(!AddStyle(u"HYMN"_s));
    QVERIFY2(LastErrorDescription().contains(u"connection to the server of the song library was "
                                             "lost"_s),
             qPrintable(LastErrorDescription()));
    QVERIFY(AddStyle(u"HYMN"_s));
    QCOMPARE(styleEntries()->size(), 1);
    QCOMPARE(songRows(0, u"-"_s)->size(), 2);
}

void TestServerLibrary::usageNamesTheLatestTitle()
{
    QVERIFY(m_db->open());
    QVERIFY(SaveSong(u"OLD NAME"_s, {}, {}, {}, 0, 0));
    const QDateTime monday(QDate(2026, 12, 7), QTime(10, 0), QTimeZone::utc());
    QVERIFY(addSongUsage(1, monday, UsageMarking::ByHand));
    QVERIFY(SaveSong(u"NEW NAME"_s, {}, {}, {}, 0, 1));
    QVERIFY(addSongUsage(1, monday.addDays(1), UsageMarking::ByHand));
    const std::optional<QList<UsageCount>> counts = usageCounts(monday, monday.addDays(7));
    QVERIFY(counts);
    QCOMPARE(counts->size(), 1);
    QCOMPARE(counts->first().timesSung, 2);
    QCOMPARE(counts->first().title, u"NEW NAME"_s);
}

// A statement the server does not finish within the limit set on the connection is stopped
// there and told with its cause; the library stays usable.
void TestServerLibrary::statementsHaveATimeLimit()
{
    QVERIFY(m_db->open());
    QSqlQuery setting(mainDatabase());
    QVERIFY2(setting.exec(u"SELECT current_setting('statement_timeout')"_s) && setting.next(),
             qPrintable(setting.lastError().text()));
    QCOMPARE(setting.value(0).toString(), u"1min"_s);

    // The same limit, made short for the test, on a statement that cannot end by itself: it
    // waits for a lock a second connection holds until the test is over.
    QSqlDatabase holder = QSqlDatabase::cloneDatabase(mainDatabase(), u"lockholder"_s);
    const auto closeHolder = qScopeGuard([&holder] {
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"lockholder"_s);
    });
    QVERIFY2(holder.open(), qPrintable(holder.lastError().text()));
    QVERIFY(QSqlQuery(holder).exec(u"SELECT pg_advisory_lock(4242)"_s));
    QVERIFY(QSqlQuery(mainDatabase()).exec(u"SET statement_timeout = 100"_s));
    QSqlQuery stalled(mainDatabase());
    QVERIFY(!runQuery(stalled, u"SELECT pg_advisory_lock(4242)"_s));
    QVERIFY2(LastErrorCause().contains(u"did not finish the step within its time limit"_s),
             qPrintable(LastErrorText()));
    QVERIFY(SaveSong(u"AFTER"_s, u"G"_s, {}, {}, 0, 0));
}

// The server's process of this connection stopped (as a frozen machine stops it): the statement
// neither ends at the server's limit nor sees the connection close, and only the watchdog ends it.
void TestServerLibrary::stalledServerIsCutOff()
{
    QVERIFY(m_db->open());
    QVERIFY(SaveSong(u"KEPT"_s, u"G"_s, {}, {}, 0, 0));
    const auto pid = pid_t(libraryServerProcess());
    QVERIFY(pid > 0);
    setServerWatchdogLimit(200);
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    const auto resume = qScopeGuard([pid] {
        ::kill(pid, SIGCONT);
        setServerWatchdogLimit(ServerWatchdogLimitMs);
    });

    QSqlQuery stalled(mainDatabase());
    QVERIFY(!runQuery(stalled, u"UPDATE Songs SET SongKey = 'A'"_s));
    QVERIFY2(LastErrorCause().startsWith(u"The server of the song library stopped answering"_s),
             qPrintable(LastErrorText()));
    // The next step connects again, to a process of its own.
    Song song;
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongKey, u"G"_s);
}

// A server that stalls under an import stops it with one message that says how many songs went
// in, not one per song.
void TestServerLibrary::stalledServerStopsAnImportToldOnce()
{
    QVERIFY(m_db->open());
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths.append(m_db->folder() + u"/song%1.cho"_s.arg(i));
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(u"{title: Song %1}\n[C]Words\n"_s.arg(i).toUtf8());
    }
    // The whole server stops: this connection's process and the one that takes new connections,
    // so that connecting again does not help either.
    const auto pid = pid_t(libraryServerProcess());
    QVERIFY(pid > 0);
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        QSKIP("The server runs on another machine: it cannot be stopped from here.");
    pid_t server = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("PPid:"))
            server = line.mid(5).trimmed().toInt();
    }
    QVERIFY(server > 1);
    setServerWatchdogLimit(200);
    QCOMPARE(::kill(server, SIGSTOP), 0);
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    const auto resume = qScopeGuard([pid, server] {
        ::kill(pid, SIGCONT);
        ::kill(server, SIGCONT);
        setServerWatchdogLimit(ServerWatchdogLimitMs);
    });

    QStringList lines;
    SongFileImport::Hooks hooks;
    hooks.stored = [&lines](const QStringList &batch) { lines += batch; };
    SongFileImport import;
    const SongFileImport::Outcome outcome = import.importFiles(paths, hooks);
    QCOMPARE(outcome.imported, 0);
    QCOMPARE(outcome.notImported, 3);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(u"The server of the song library"_s) &&
                 lines.first().endsWith(u"0 songs went in; the 3 files from there on were not "
                                        "imported."_s),
             qPrintable(lines.first()));
}

// While a step waits for a stalled server, the application's events go on (its windows stay
// drawn), the wait is told, and stopping the wait ends the step with that cause.
void TestServerLibrary::waitForAStalledServerCanBeStopped()
{
    QVERIFY(m_db->open());
    QVERIFY(SaveSong(u"KEPT"_s, u"G"_s, {}, {}, 0, 0));
    const auto pid = pid_t(libraryServerProcess());
    QVERIFY(pid > 0);
    QList<bool> told;
    setServerWaitGlance(0);
    setServerWaitHook([&told](bool waiting) {
        told.append(waiting);
        // Runs only if the application's thread handles events while the step waits.
        if (waiting && told.size() == 1)
            QTimer::singleShot(0, [] { cancelServerWait(); });
    });
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    const auto resume = qScopeGuard([pid] {
        ::kill(pid, SIGCONT);
        setServerWaitGlance(ServerWaitGlanceMs);
        setServerWaitHook({});
    });

    QSqlQuery stalled(mainDatabase());
    QVERIFY(!runQuery(stalled, u"SELECT SongKey FROM Songs"_s));
    QCOMPARE(told, (QList<bool>{true, false}));
    QVERIFY2(LastErrorCause().startsWith(u"You stopped waiting for the server"_s),
             qPrintable(LastErrorText()));
    Song song;
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongKey, u"G"_s);
}

// The server stalls while a batch of songs is being written: the import's own statements wait
// away from the application's thread too, and stopping the wait stops the import with one line.
void TestServerLibrary::serverStalledInsideAnImportCanBeStopped()
{
    QVERIFY(m_db->open());
    const QString path = m_db->folder() + u"/song.cho"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{title: Stalled}\n[C]Words\n");
    file.close();
    const auto pid = pid_t(libraryServerProcess());
    QVERIFY(pid > 0);
    bool stopped = false;
    setStepHook([pid, &stopped](const char *step) {
        if (qstrcmp(step, "songs begun") == 0 && !stopped)
            stopped = ::kill(pid, SIGSTOP) == 0;
    });
    setServerWaitGlance(0);
    // Only the wait for the stopped server is given up.
    setServerWaitHook([&stopped](bool waiting) {
        if (waiting && stopped)
            QTimer::singleShot(0, [] { cancelServerWait(); });
    });
    const auto resume = qScopeGuard([pid] {
        ::kill(pid, SIGCONT);
        setStepHook({});
        setServerWaitGlance(ServerWaitGlanceMs);
        setServerWaitHook({});
    });

    QStringList lines;
    SongFileImport::Hooks hooks;
    hooks.stored = [&lines](const QStringList &batch) { lines += batch; };
    SongFileImport import;
    const SongFileImport::Outcome outcome = import.importFiles({path}, hooks);
    QVERIFY(stopped);
    QCOMPARE(outcome.imported, 0);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(u"You stopped waiting for the server"_s),
             qPrintable(lines.first()));
}

void TestServerLibrary::serverStalledWhileOpeningCanBeStopped_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::newRow("before the library is checked") << QByteArray("server connected");
    QTest::newRow("before its added tables are made") << QByteArray("server library found");
}

// The server stalls while a library is being opened: the wait can be stopped from the window,
// the library is then not open, and nothing after the stall waits for the server again.
void TestServerLibrary::serverStalledWhileOpeningCanBeStopped()
{
    QFETCH(QByteArray, step);
    QVERIFY(m_db->open());
    QVERIFY(SaveSong(u"KEPT"_s, u"G"_s, {}, {}, 0, 0));
    pid_t pid = 0;
    setStepHook([&pid, step](const char *reached) {
        if (step == reached && pid == 0) {
            pid = pid_t(libraryServerProcess());
            ::kill(pid, SIGSTOP);
        }
    });
    setServerWaitGlance(0);
    // Only the wait for the stopped server is given up.
    int waits = 0;
    setServerWaitHook([&waits, &pid](bool waiting) {
        if (waiting && pid > 0 && ++waits == 1)
            QTimer::singleShot(0, [] { cancelServerWait(); });
    });
    const auto resume = qScopeGuard([&pid] {
        if (pid > 0)
            ::kill(pid, SIGCONT);
        setStepHook({});
        setServerWaitGlance(ServerWaitGlanceMs);
        setServerWaitHook({});
    });

    QVERIFY(!OpenDatabase(m_db->path()));
    QVERIFY2(pid > 0, qPrintable(LastErrorText()));
    QVERIFY(waits > 0);
    QCOMPARE(LastErrorDescription(), u"The song library on the server could not be opened: you "
                                     "stopped waiting for its server, so the connection to it "
                                     "was closed."_s);
    QVERIFY(!isDatabaseOpen());

    ::kill(pid, SIGCONT);
    pid = -1;
    QVERIFY2(OpenDatabase(m_db->path()), qPrintable(LastErrorText()));
    QCOMPARE(songRows(0, u"-"_s)->size(), 1);
}

int main(int argc, char *argv[])
{
    // The import converts songs with the fonts' measures, which want a GUI application.
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 2 && arguments.at(1) == QLatin1String("--leader"))
        return runLeader(arguments.mid(2));
    TestServerLibrary test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serverlibrary.moc"
