// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFaults.h"
#include "CommandLineImport.h"

#include "DataFolder.h"
#include "IntegrityCheck.h"
#include "LockHolder.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "ReadOnlyPlace.h"
#include "SongDatabase.h"
#include "SongFileImport.h"
#include "SongListView.h"
#include "StepHook.h"
#include "frmImportSongs.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Fault-injection tests for the song library. Each test builds a library through MainWindowFixture
// or a copied template and then spoils it: it inverts bytes in a song page, zeroes the header,
// fills a small tmpfs to a chosen number of free bytes, or holds the file lock from a second
// process. The test then drives the window, the file or command-line import, or IntegrityCheck.
// Finally it checks what the user was told and that the file on disk is still consistent. The
// helpers read the file through a separate SQLite connection, so checks never go through the
// program's own open database. runImportChild is the body of the child process that the kill test
// starts from this same executable.
constexpr int SongCount = 300;
// The time a blocked save is expected to wait before giving up. The lock test allows 100 ms less
// for timer slack.
constexpr int LockWaitMs = 5000;

QString songTitle(int number)
{
    // Padded to three digits: 7 gives "SONG 007" and 300 gives "SONG 300".
    return u"SONG %1"_s.arg(number, 3, 10, QLatin1Char('0'));
}

QString songWords(int number)
{
    // The sentence repeated eight times spreads the 300 songs over several table pages.
    // damageSongPage refuses a table with fewer than three leaf pages.
    return u"Words of song %1, line after line. "_s.arg(number).repeated(8);
}

// The songs of the library the damage tests spoil: SongCount songs of style 1.
QList<Song> librarySongs()
{
    QList<Song> songs;
    // Style 1 is the single style ("HYMN") that the tests create with these songs.
    for (int i = 1; i <= SongCount; ++i)
        songs.append({0, songTitle(i), u"C"_s, songWords(i), {}, 1});
    return songs;
}

// Runs sql on path through a connection of its own; the first column of every row.
QStringList firstColumn(const QString &path, const QString &sql)
{
    QStringList values;
    {
        // A named connection of its own, so reading the file leaves the program's default
        // connection alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"peek"_s);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(sql)) {
            while (query.next())
                values.append(query.value(0).toString());
        }
        // An error becomes a row starting "error: ". A comparison with the expected rows then
        // fails and shows the SQLite message.
        if (query.lastError().isValid())
            values.append(u"error: "_s + query.lastError().text());
    }
    // Called only after the block has destroyed the query and the database handle, which
    // removeDatabase requires to avoid a still-in-use warning.
    QSqlDatabase::removeDatabase(u"peek"_s);
    return values;
}

QStringList quickCheckOf(const QString &path)
{
    // A sound file gives the single row "ok"; a damaged one gives one row per problem.
    return firstColumn(path, u"PRAGMA quick_check"_s);
}

// Inverts 100 bytes at the start of a page that holds song rows, in the middle of the table.
bool damageSongPage(const QString &path)
{
    const QStringList leaves =
        firstColumn(path, u"SELECT pageno FROM dbstat WHERE name = 'Songs' AND pagetype = 'leaf'"
                          " ORDER BY pageno"_s);
    const QStringList pageSize = firstColumn(path, u"PRAGMA page_size"_s);
    // With fewer than three leaves there is no page strictly in the middle of the table to damage.
    if (leaves.size() < 3 || pageSize.size() != 1)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Page numbers start at 1, so page n begins at (n-1) times the page size. For example, leaves
    // 2 to 9 with 4096-byte pages pick leaves.at(4), which is page 6, at offset 20480.
    const qint64 at = (leaves.at(leaves.size() / 2).toLongLong() - 1) * pageSize.first().toInt();
    file.seek(at);
    QByteArray bytes = file.read(100);
    // Flipping every bit of the page's first 100 bytes spoils the page header and cell pointers of
    // that one page, while the pages around it stay readable.
    for (char &byte : bytes)
        byte = char(~byte);
    file.seek(at);
    return file.write(bytes) == bytes.size();
}

// The texts of the messages shown so far that contain part.
QStringList messagesWith(const ScriptedPrompter &prompter, const QString &part)
{
    QStringList texts;
    for (const ScriptedPrompter::Question &question : prompter.asked()) {
        // Only plain messages count. Inputs and file dialogs the prompter answered are left out.
        if (question.kind == ScriptedPrompter::Kind::Message && question.text.contains(part))
            texts.append(question.text);
    }
    return texts;
}

// Fills the file system holding folder up to free bytes left: the filler is written until the
// system refuses more, then cut back.
bool fillUpTo(const QString &folder, qint64 free)
{
    const QByteArray name = QFile::encodeName(folder + u"/filler"_s);
    // Raw POSIX calls are used so that the loop ends on the first refused or short write, such as
    // ENOSPC.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray chunk(1 << 16, 'x');
    qint64 written = 0;
    for (;;) {
        const ssize_t n = ::write(fd, chunk.constData(), size_t(chunk.size()));
        // Any error or zero-byte write ends the fill, not only a full disk.
        if (n <= 0)
            break;
        written += n;
    }
    // Cutting the filler back frees exactly free bytes. For example, 3,000,000 written with free
    // 16384 leaves 2,983,616. With free 0 the file keeps its size, and if fewer than free bytes
    // were ever written the file is emptied.
    const bool cut = ::ftruncate(fd, std::max<qint64>(written - free, 0)) == 0;
    ::close(fd);
    return cut;
}

// A size-limited file system on folder for the owner's life; not mounted where this user may not
// mount.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &folder, const QString &size) : m_folder(folder)
    {
        // Mounting needs privilege. Any non-zero result, including a mount command that cannot
        // start, leaves m_mounted false, and the tests skip.
        m_mounted = QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size="_s + size,
                                                   u"tmpfs"_s, folder}) == 0;
    }
    ~SmallFileSystem()
    {
        // The lazy unmount detaches the file system even if a file on it is still open.
        if (m_mounted)
            QProcess::execute(u"umount"_s, {u"-l"_s, m_folder});
    }
    // Copying is disabled so that the unmount runs only once.
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

void DataFaults::cleanup()
{
    // Clears the hook and closes the library even when a test failed halfway.
    setWriteWaitHook({});
    OpenDatabase(QString());
}

void DataFaults::damagedLibraryGoesReadOnlyAndSavesARepairedCopy()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase({u"HYMN"_s}, librarySongs()));
    const int list = AddSongList(u"SUNDAY"_s);
    QVERIFY(saveSongListItems(list, {1, 2, 3}));
    const QString damaged = openDatabaseFile();
    OpenDatabase(QString());
    QVERIFY(damageSongPage(damaged));
    // Confirms the damage really made the file fail SQLite's own check before the program sees it.
    QVERIFY(quickCheckOf(damaged) != QStringList{u"ok"_s});

    // Queued for the damage message shown later, which the test answers with No.
    fixture.prompter().answerMessage(QMessageBox::No);
    QVERIFY(fixture.openWindow());
    frmPerform *window = fixture.window();
    // Opening the window does not start the check by itself. It stays pending until
    // startLibraryCheck is called.
    QVERIFY(window->libraryCheckPending());
    window->startLibraryCheck();
    // The check's own thread reports.
    QTRY_COMPARE_WITH_TIMEOUT(messagesWith(fixture.prompter(), u"is damaged"_s).size(), 1, 60000);
    QVERIFY(messagesWith(fixture.prompter(), u"is damaged"_s).first().contains(damaged));
    QVERIFY2(window->windowTitle().endsWith(u" (read only)"_s), qPrintable(window->windowTitle()));
    const QList<std::function<bool()>> writes = {
        [] { return SaveSong(u"NEW"_s, u"C"_s, {}, {}, 0, 0); },
        [list] { return saveSongListItems(list, {4}); },
        [] { return AddStyle(u"NEW"_s); },
    };
    for (const auto &write : writes) {
        QVERIFY(!write());
        // The low byte of an extended SQLite result code is its primary code.
        QCOMPARE(LastErrorNumber() & 0xFF, 8); // SQLITE_READONLY
        QVERIFY2(LastErrorDescription().contains(u"read-only here (it is damaged"_s),
                 qPrintable(LastErrorDescription()));
    }

    // The copy keeps the songs' ids, so the set list stays as it is.
    auto *setList = window->findChild<SongListView *>(u"lvwSongList"_s);
    // The set list is filled before the repair so the test can check it still matches afterwards.
    window->findChild<QPushButton *>(u"cmdAddAll"_s)->click();
    const QList<SongRow> setListRows = setList->rows();
    QVERIFY(!setListRows.isEmpty());

    const QString repaired = fixture.home() + u"/repaired.mdb"_s;
    fixture.prompter().answerSaveFile(repaired);
    fixture.prompter().answerMessage(QMessageBox::Yes);
    window->findChild<QAction *>(u"mnFileSaveRepairedCopy"_s)->trigger();
    const QStringList report = messagesWith(fixture.prompter(), u"The repaired copy"_s);
    QCOMPARE(report.size(), 1);
    QCOMPARE(quickCheckOf(repaired), QStringList{u"ok"_s});
    // The repaired copy replaced the damaged file as the open library, and writes are allowed
    // again.
    QCOMPARE(openDatabaseFile(), QFileInfo(repaired).canonicalFilePath());
    QVERIFY(!window->windowTitle().contains(u"read only"_s));
    QCOMPARE(setList->rows().size(), setListRows.size());

    // Every song is in the copy with its words: those of the damaged page read from the indexes,
    // marked and counted.
    int incomplete = 0;
    for (int i = 1; i <= SongCount; ++i) {
        Song song;
        QCOMPARE(FindSong(i, song), 1);
        QCOMPARE(song.SongTitle, songTitle(i));
        QCOMPARE(song.Words, songWords(i));
        incomplete += song.Notes.startsWith(u"[Recovered in part: "_s) ? 1 : 0;
    }
    // Some songs lost their stored row and were rebuilt from indexes, but not all. So the damage
    // hit one page, and the count in the report can be checked against the marked notes.
    QVERIFY(incomplete > 0 && incomplete < SongCount);
    QVERIFY2(report.first().contains(
                 u" holds %1 songs (%2 of them incomplete"_s.arg(SongCount).arg(incomplete)),
             qPrintable(report.first()));
    QCOMPARE(styleDescription(1), std::optional<QString>(u"HYMN"_s));
    QCOMPARE(firstColumn(repaired, u"SELECT Description FROM SongLists"_s),
             QStringList{u"SUNDAY"_s});
    // The set list items still point at songs 1 to 3, which is the reason the ids must be kept.
    QCOMPARE(firstColumn(repaired, u"SELECT SongID FROM SongListItems ORDER BY rowid"_s),
             (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QVERIFY(SaveSong(u"NEW"_s, u"C"_s, {}, {}, 0, 0));
}

// The damage question waits for the about box: the Enter that closes the box must not answer it.
void DataFaults::damageIsToldAfterTheAboutBox()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase({u"HYMN"_s}, librarySongs()));
    const QString damaged = openDatabaseFile();
    OpenDatabase(QString());
    QVERIFY(damageSongPage(damaged));

    // Which window was modal (the about box) when the check started; the box is closed as soon
    // as it is up, and no check waits to start while it is.
    QStringList modalAtCheck;
    // Records which modal widget, if any, was up when the check step ran. An empty name means none
    // was.
    setStepHook([&modalAtCheck](const char *step) {
        if (qstrcmp(step, "library check") == 0) {
            QWidget *modal = QApplication::activeModalWidget();
            modalAtCheck << (modal ? modal->objectName() : QString());
        }
    });
    const auto unhook = qScopeGuard([] { setStepHook({}); });
    frmPerform *window = fixture.newWindow();
    // Starts true so the test fails if the driver never reached the about box.
    bool pendingUnderTheBox = true;
    // The single handler meets the about box, notes whether a check was pending under it, and
    // closes it.
    const ModalDriver driver({[&](QWidget *about) {
        pendingUnderTheBox = window->libraryCheckPending();
        about->close();
    }});
    fixture.prompter().answerMessage(QMessageBox::No);
    QVERIFY(window->load(frmPerform::AboutBox::Show));
    QVERIFY(driver.done());
    // No check was pending while the about box was up.
    QVERIFY(!pendingUnderTheBox);
    QVERIFY(window->libraryCheckPending());
    window->startLibraryCheck();
    // Nothing is asked before the check reports, so the Enter that closed the box could not have
    // answered the damage question.
    QCOMPARE(fixture.prompter().asked().size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(messagesWith(fixture.prompter(), u"is damaged"_s).size(), 1, 60000);
    QCOMPARE(modalAtCheck, QStringList{QString()});
}

// A check stopped by the next one, or by its owner going, is never reported: a damage message
// for a library that is no longer open would mislead.
void DataFaults::stoppedCheckIsNeverReported()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase({u"HYMN"_s}, librarySongs()));
    const QString damaged = openDatabaseFile();
    OpenDatabase(QString());
    const QString sound = fixture.home() + u"/sound.mdb"_s;
    // The copy is taken before the damage, so sound.mdb stays undamaged.
    QVERIFY(QFile::copy(damaged, sound));
    QVERIFY(damageSongPage(damaged));

    using Report = std::pair<QString, QStringList>;
    QList<Report> reports;
    {
        IntegrityCheck check;
        // With the check as the context object, the connection ends when the check object is
        // destroyed.
        connect(&check, &IntegrityCheck::checked, &check,
                [&](const QString &path, const QStringList &problems) {
                    reports.append({path, problems});
                });
        check.start(damaged);
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 60000);
        QCOMPARE(reports.at(0).first, damaged);
        QVERIFY(!reports.at(0).second.isEmpty());

        // The first start is stopped by the one straight after it, so only the sound file's report
        // arrives. The last start is then stopped by the object's destruction.
        check.start(damaged);
        check.start(sound);
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 2, 60000);
        QCOMPARE(reports.at(1), Report(sound, {}));
        check.start(damaged);
    }
    // The checks' threads have ended with the object: whatever they posted is delivered now.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(reports.size(), 2);
}

void DataFaults::readOnlyPlaceShowsInCaptionAndRefusesWrites()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase({}, {{0, u"KEPT"_s, u"C"_s, {}, {}, 0}}));
    const QString folder = QFileInfo(openDatabaseFile()).absolutePath();
    OpenDatabase(QString());
    ReadOnlyPlace readOnly(folder);
    // The test only means something if writing is truly refused, so it skips when neither way
    // works for this user.
    if (!readOnly.holds())
        QSKIP("Neither permissions nor a read-only bind mount stop this user from writing.");
    QVERIFY(fixture.openWindow());
    QVERIFY2(fixture.window()->windowTitle().endsWith(u"] (read only)"_s),
             qPrintable(fixture.window()->windowTitle()));

    // The list name is answered first, then the OK of the refusal message.
    fixture.prompter().answerInput(u"SUNDAY"_s);
    fixture.prompter().answerMessage(QMessageBox::Ok);
    fixture.window()->findChild<QAction *>(u"mnListAdd"_s)->trigger();
    QVERIFY2(messagesWith(fixture.prompter(), u"is read-only here"_s).size() == 1,
             qPrintable(fixture.prompter().describe()));
    fixture.deleteWindow();
}

void DataFaults::fullDiskSaysSoAndKeepsWhatWasStored_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<int>("keyBytes");
    // No room even for the journal: the insert itself fails.
    QTest::newRow("during the save") << qint64(0) << 10;
    // Room for the journal of the few pages changed, not for the new pages written at the
    // commit (fewer than the page cache holds, so none is written before it).
    QTest::newRow("at the commit") << qint64(256 * 1024) << 600 * 1024;
}

void DataFaults::fullDiskSaysSoAndKeepsWhatWasStored()
{
    QFETCH(qint64, free);
    QFETCH(int, keyBytes);
    QTemporaryDir dir;
    const SmallFileSystem small(dir.path(), u"4m"_s);
    if (!small.mounted())
        QSKIP("This user may not mount a small file system, and no other makes a disk full.");
    const auto close = qScopeGuard([] { OpenDatabase(QString()); });
    const QString library = dir.filePath(u"library.mdb"_s);
    QVERIFY(QFile::copy(ensureTemplate(), library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(OpenDatabase(library));
    QVERIFY(SaveSong(u"KEPT"_s, u"C"_s, songWords(1), {}, 0, 0));

    QVERIFY(fillUpTo(dir.path(), free));
    // The huge key makes the new row need many new pages.
    QVERIFY(!SaveSong(u"LOST"_s, QString(keyBytes, u'k'), songWords(2), {}, 0, 0));
    QCOMPARE(LastErrorNumber() & 0xFF, 13); // SQLITE_FULL
    QVERIFY2(LastErrorDescription().contains(u"The disk is full"_s), qPrintable(LastErrorText()));
    Song song;
    // The song stored before the failure is still readable in the same session.
    QCOMPARE(FindSong(1, song), 1);

    // The filler is removed and the file closed, so the check below sees what was really written
    // to disk.
    QVERIFY(QFile::remove(dir.filePath(u"filler"_s)));
    OpenDatabase(QString());
    QCOMPARE(quickCheckOf(library), QStringList{u"ok"_s});
    QCOMPARE(firstColumn(library, u"SELECT SongTitle || Words FROM Songs"_s),
             QStringList{u"KEPT"_s + songWords(1)});
}

void DataFaults::fullDataFolderIsNamedOnFirstStart_data()
{
    QTest::addColumn<qint64>("free");
    QTest::newRow("no room at all") << qint64(0);
    // With 16 KB free there is room for the lock but not for a new library.
    QTest::newRow("room for the lock, not the library") << qint64(16 * 1024);
}

void DataFaults::fullDataFolderIsNamedOnFirstStart()
{
    QFETCH(qint64, free);
    MainWindowFixture fixture;
    const QString folder = dataFolder();
    const SmallFileSystem small(folder, u"1m"_s);
    if (!small.mounted())
        QSKIP("This user may not mount a small file system, and no other makes a disk full.");
    QVERIFY(fillUpTo(folder, free));

    fixture.prompter().answerMessage(QMessageBox::Ok);
    // The empty file choice declines picking another library, so the load fails.
    fixture.prompter().answerOpenFile({});
    QVERIFY(!fixture.newWindow()->load(frmPerform::AboutBox::Skip));
    fixture.deleteWindow();
    const QString text = fixture.prompter().asked().value(0).text;
    // The first message must name the folder in quotes and give either the system's text for
    // ENOSPC or the program's own wording.
    QVERIFY2(text.contains(u'"' + folder + u'"') &&
                 (text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))) ||
                  text.contains(u"disk is full"_s)),
             qPrintable(text));
    // A full disk must not be reported as another copy holding the lock.
    QVERIFY(!text.contains(u"another copy"_s));
    QVERIFY(!QFile::exists(folder + u"/melvane.mdb"_s));
}

void DataFaults::lockHeldElsewhereShowsBusyAndNamesTheOtherProgram()
{
    QTemporaryDir dir;
    const QString library = dir.filePath(u"library.mdb"_s);
    QVERIFY(QFile::copy(ensureTemplate(), library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(OpenDatabase(library));

    // The lock is held by a second process, so this process's saves meet a real busy file.
    LockHolder holder(library);
    QVERIFY2(holder.holds(), "the second process could not lock the library");

    // When the busy cursor went up and came down, in ms from the save's start.
    QElapsedTimer clock;
    QList<std::pair<bool, qint64>> calls;
    // Each call notes whether waiting started or ended, and when.
    setWriteWaitHook([&](bool waiting) { calls.append({waiting, clock.elapsed()}); });
    clock.start();
    QVERIFY(!SaveSong(u"WAITS"_s, u"C"_s, {}, {}, 0, 0));
    const qint64 returned = clock.elapsed();
    QVERIFY(holder.release());

    QCOMPARE(LastErrorNumber() & 0xFF, 5); // SQLITE_BUSY
    QVERIFY2(LastErrorDescription().contains(u"another program is using the song database"_s),
             qPrintable(LastErrorText()));
    QCOMPARE(calls.size(), 2);
    // Exactly one up-and-down pair: the busy cursor went up once and came down once.
    QVERIFY(calls.at(0).first && !calls.at(1).first);
    // Both the call and the cursor lasted about LockWaitMs, so the save waited its full time
    // before giving up.
    QVERIFY(returned >= LockWaitMs - 100);
    QVERIFY(calls.at(1).second - calls.at(0).second >= LockWaitMs - 100);
    // With the lock gone, the next save works at once.
    QVERIFY(SaveSong(u"AFTER"_s, u"C"_s, {}, {}, 0, 0));
}

// With the file locked by another program the song cannot be read: Preview says so instead of
// doing nothing, and shows no song.
void DataFaults::previewTellsAReadThatFailed()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase({u"HYMN"_s}, librarySongs()));
    QVERIFY(fixture.openWindow());
    fixture.window()->findChild<SongListView *>(u"lvwSongs"_s)->setCurrentRow(1);
    LockHolder holder(openDatabaseFile());
    QVERIFY2(holder.holds(), "the second process could not lock the library");
    fixture.prompter().answerMessage(QMessageBox::Ok);
    // With no handlers, the driver only counts modal windows that were not expected; none may
    // appear.
    ModalDriver driver({});
    fixture.window()->findChild<QAction *>(u"mnEditPreview"_s)->trigger();
    QVERIFY(holder.release());
    QCOMPARE(driver.unexpected(), 0);
    const QStringList told =
        messagesWith(fixture.prompter(), u"Could not read the selected song!"_s);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(u"another program is using the song database"_s),
             qPrintable(told.first()));
    fixture.deleteWindow();
}

void DataFaults::fullDiskImportTellsTheDisk_data()
{
    QTest::addColumn<qint64>("free");
    QTest::newRow("no room at all") << qint64(0);
    QTest::newRow("16 KB") << qint64(16 * 1024);
}

// A full disk may end the whole transaction, savepoints and all: each song then says the disk is
// full, not that a savepoint is missing.
void DataFaults::fullDiskImportTellsTheDisk()
{
    QFETCH(qint64, free);
    QTemporaryDir dir;
    QTemporaryDir files;
    const SmallFileSystem small(dir.path(), u"4m"_s);
    if (!small.mounted())
        QSKIP("This user may not mount a small file system, and no other makes a disk full.");
    const auto close = qScopeGuard([] { OpenDatabase(QString()); });
    const QString library = dir.filePath(u"library.mdb"_s);
    QVERIFY(QFile::copy(ensureTemplate(), library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(OpenDatabase(library));
    QVERIFY(SaveSong(u"KEPT"_s, u"C"_s, songWords(1), {}, 0, 0));
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths.append(files.filePath(u"song%1.cho"_s.arg(i)));
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The words are repeated 40 times so each imported song needs room the filled disk no
        // longer has.
        file.write(u"{title: Song %1}\n[C]%2\n"_s.arg(i).arg(songWords(i).repeated(40)).toUtf8());
    }

    QVERIFY(fillUpTo(dir.path(), free));
    SongFileImport import;
    import.read(paths);
    const SongFileImport::Outcome outcome = import.store();
    // At least one song was refused, and every file is counted once, either imported or skipped.
    QVERIFY(outcome.skipped > 0);
    QCOMPARE(outcome.imported + outcome.skipped, 3);
    for (const QString &line : outcome.lines) {
        QVERIFY2(line.startsWith(u"Imported"_s) ||
                     line.endsWith(u": The disk is full. Make room on it and try again."_s),
                 qPrintable(line));
    }

    QVERIFY(QFile::remove(dir.filePath(u"filler"_s)));
    OpenDatabase(QString());
    QCOMPARE(quickCheckOf(library), QStringList{u"ok"_s});
    // Only the songs reported as imported were added to the song stored before the disk was
    // filled.
    QCOMPARE(firstColumn(library, u"SELECT count(*) FROM Songs"_s),
             QStringList{QString::number(1 + outcome.imported)});
}

// The window opens a damaged library read-only; the command line does not write into it either,
// and says what is damaged and where the repair is.
void DataFaults::commandLineImportLeavesADamagedLibraryAlone()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase({u"HYMN"_s}, librarySongs()));
    const QString damaged = openDatabaseFile();
    OpenDatabase(QString());
    QVERIFY(damageSongPage(damaged));
    QFile song(fixture.home() + u"/new.cho"_s);
    QVERIFY(song.open(QIODevice::WriteOnly));
    song.write("{title: New}\n[C]Words\n");
    song.close();
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is read so the test can show it is unchanged byte for byte after the import.
    const QByteArray before = file.readAll();
    file.close();

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The command line ends with status 1 and prints nothing to standard output.
    QCOMPARE(importFromCommandLine({song.fileName()}, damaged, outStream, errStream), 1);
    QCOMPARE(out, QString());
    QVERIFY2(err.startsWith(u"melvane: the song database %1 is damaged, so nothing was imported "
                            "into it:\n  "_s.arg(damaged)),
             qPrintable(err));
    QVERIFY2(err.contains(u"File > Save a Repaired Copy..."_s), qPrintable(err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// A library whose header alone was zeroed does not open, but is offered the repair at once; the
// copy holds every song and opens in its place.
void DataFaults::zeroedHeaderIsOfferedARepairedCopyAtStart()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase({u"HYMN"_s}, librarySongs()));
    const QString damaged = openDatabaseFile();
    OpenDatabase(QString());
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // SQLite keeps its database header in the file's first 100 bytes, so only the header is
        // zeroed.
        QCOMPARE(file.write(QByteArray(100, '\0')), 100);
    }
    const QString repaired = fixture.home() + u"/repaired.mdb"_s;
    // Yes accepts the repair, the save answer names the copy, and Ok closes the report.
    fixture.prompter().answerMessage(QMessageBox::Yes);
    fixture.prompter().answerSaveFile(repaired);
    fixture.prompter().answerMessage(QMessageBox::Ok);
    QVERIFY2(fixture.openWindow(), qPrintable(fixture.prompter().describe()));
    QVERIFY2(messagesWith(fixture.prompter(), u"is damaged: its header"_s).size() == 1,
             qPrintable(fixture.prompter().describe()));
    // The file must be recognised as a damaged library, not dismissed as a non-library.
    QVERIFY(messagesWith(fixture.prompter(), u"not a song database"_s).isEmpty());
    QVERIFY2(messagesWith(fixture.prompter(), u" holds %1 songs, 1 song styles"_s.arg(SongCount))
                     .size() == 1,
             qPrintable(fixture.prompter().describe()));
    QCOMPARE(openDatabaseFile(), QFileInfo(repaired).canonicalFilePath());
    QCOMPARE(quickCheckOf(repaired), QStringList{u"ok"_s});
    Song song;
    // The last song and its words survived, so the copy reached the end of the table.
    QCOMPARE(FindSong(SongCount, song), 1);
    QCOMPARE(song.Words, songWords(SongCount));
    fixture.deleteWindow();
}

void DataFaults::lockedLibraryImportWaitsOnce_data()
{
    QTest::addColumn<bool>("commandLine");
    QTest::addColumn<bool>("lockEnds");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("told");
    QTest::newRow("window, the lock ends")
        << false << true << 3 << u"Found 3 songs: 3 imported, 0 already there, 0 skipped."_s;
    QTest::newRow("window, stopped")
        << false << false << 0
        << u"another program is using the song database; try again when it has finished. 0 songs "
           "went in; the 3 files from there on were not imported."_s;
    QTest::newRow("command line, the lock ends")
        << true << true << 3 << u"Imported 'Song 2' from song2.cho."_s;
}

// Another program writing to the library: the import waits for it once, saying what for, then
// goes on with every file or stops and says how many went in.
void DataFaults::lockedLibraryImportWaitsOnce()
{
    QFETCH(bool, commandLine);
    QFETCH(bool, lockEnds);
    QFETCH(int, stored);
    QFETCH(QString, told);
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase({}, {{0, u"KEPT"_s, u"C"_s, {}, {}, 0}}));
    const QString library = openDatabaseFile();
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths.append(fixture.home() + u"/song%1.cho"_s.arg(i));
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(u"{title: Song %1}\n[C]%2\n"_s.arg(i).arg(songWords(i)).toUtf8());
    }
    // A writing lock, so the import has to wait rather than merely read.
    LockHolder holder(library, LockHolder::Kind::Writing);
    QVERIFY(holder.holds());

    SongFileImport import;
    import.read(paths);
    frmImportSongs preview(&import);
    int waits = 0;
    // The hook runs when the import starts waiting. It either releases the lock or cancels the
    // wait dialog, and it counts how many waits happened.
    setStepHook([&](const char *step) {
        if (qstrcmp(step, "import waits for the library") != 0)
            return;
        ++waits;
        if (lockEnds)
            QVERIFY(holder.release());
        else if (auto *wait = preview.findChild<QProgressDialog *>(u"dlgLockWait"_s))
            wait->cancel();
    });
    const auto unhook = qScopeGuard([] { setStepHook({}); });
    QString out;
    QString err;
    if (commandLine) {
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(importFromCommandLine(paths, library, outStream, errStream), 0);
        // The command line says once that it is waiting, then imports all three files.
        QCOMPARE(err.count(u"another program is writing to the song library"_s), 1);
        QCOMPARE(out.count(u"Imported '"_s), 3);
    } else {
        fixture.prompter().answerMessage(QMessageBox::Ok);
        preview.cmdImport_Click();
        // The last message shown is the import's summary.
        out = fixture.prompter().asked().constLast().text;
    }
    // The import waited exactly once, whether the lock ended or the wait was cancelled.
    QCOMPARE(waits, 1);
    QVERIFY2(out.contains(told), qPrintable(out));
    QVERIFY(holder.release());
    QCOMPARE(firstColumn(library, u"SELECT count(*) FROM Songs"_s),
             QStringList{QString::number(1 + stored)});
}

// Expects import, the library path, a step name, then song files, and returns -1 for anything
// else.
int runImportChild(const QStringList &args)
{
    if (args.size() < 4 || args.at(0) != u"import")
        return -1;
    const QByteArray stopAt = args.at(2).toUtf8();
    // On reaching the named step, the child prints "at <step>" and flushes, so the parent sees it
    // at once. It then blocks reading stdin until end of input. The parent never closes that, so
    // the child stays there until it is killed.
    setStepHook([stopAt](const char *step) {
        if (stopAt != step)
            return;
        std::printf("at %s\n", step);
        std::fflush(stdout);
        char line[16];
        while (std::fgets(line, sizeof line, stdin)) {
        }
    });
    QTextStream out(stdout);
    QTextStream err(stderr);
    return importFromCommandLine(args.mid(3), args.at(1), out, err);
}

void DataFaults::killedImportHasToldEverySongStored_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("stored");
    // At "songs told" the lines are out but nothing is stored yet; at "songs stored" all three are
    // in.
    QTest::newRow("told, not yet stored") << u"songs told"_s << 0;
    QTest::newRow("stored") << u"songs stored"_s << 3;
}

// A command-line import killed anywhere has printed an "Imported" line for every song stored.
void DataFaults::killedImportHasToldEverySongStored()
{
    QFETCH(QString, step);
    QFETCH(int, stored);
    QTemporaryDir dir;
    const QString library = dir.filePath(u"library.mdb"_s);
    QVERIFY(QFile::copy(ensureTemplate(), library));
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner);
    QStringList arguments = {u"--child"_s, u"import"_s, library, step};
    for (int i = 0; i < 3; ++i) {
        arguments.append(dir.filePath(u"song%1.cho"_s.arg(i)));
        QFile file(arguments.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(u"{title: Song %1}\n[C]%2\n"_s.arg(i).arg(songWords(i)).toUtf8());
    }
    QProcess child;
    // The child's errors go straight to this test's stderr; only standard output is read and
    // checked.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray said;
    // Output is read until the marker appears, or until no output comes for 120 s.
    while (!said.contains("at " + step.toUtf8()) && child.waitForReadyRead(120000))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains("at " + step.toUtf8()), said.constData());
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());

    // All three "Imported" lines were printed before either stopping point, even when none of the
    // songs was stored yet.
    QCOMPARE(QString::fromUtf8(said).count(u"Imported '"_s), 3);
    // The killed write left no damage: the file is consistent and holds either none or all of the
    // songs.
    QCOMPARE(quickCheckOf(library), QStringList{u"ok"_s});
    QCOMPARE(firstColumn(library, u"SELECT count(*) FROM Songs"_s),
             QStringList{QString::number(stored)});
}
