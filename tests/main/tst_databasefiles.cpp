// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "DatabaseFiles.h"
#include "ListContents.h"
#include "ListFills.h"
#include "MainWindowFixture.h"
#include "MainWindowHelpers.h"
#include "Marks.h"
#include "ProgramValues.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "TempDatabase.h"
#include "frmPerform.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Runs statements on a file through a connection of its own, as another program would.
bool runElsewhere(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        // The connection and its query live in this inner scope so both are destroyed before
        // removeDatabase below; Qt warns that a connection is still in use if a QSqlDatabase or
        // query on it outlives that call.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"elsewhere"_s);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        // Once a statement fails, the short-circuit skips every later one and false is returned.
        // If the open failed, nothing runs. An empty list returns only whether the open succeeded.
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
    }
    // The fixed connection name is removed on every call, so the next call can add it again
    // without clashing with a leftover connection.
    QSqlDatabase::removeDatabase(u"elsewhere"_s);
    return ok;
}

// The open database's songs, one "title|key|words|notes|style" a song, in SongID order.
QStringList storedSongs()
{
    // Reads through the program's own connection, so it sees whichever library the window has open
    // at the moment, also after a switch or an import.
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    QStringList songs;
    // A failed query, for example on a file with no Songs table, yields an empty list instead of
    // failing the test.
    if (query.exec(u"SELECT SongTitle, SongKey, Words, Notes, SongStyleID FROM Songs"
                   " ORDER BY SongID"_s)) {
        while (query.next()) {
            QStringList fields;
            // The five columns are taken in SELECT order, and NULL reads as an empty string. For
            // example, a song inserted as ('O''ER THE HILLS', 'E Minor', '{\rtf1 it''s}',
            // 'Leader''s note', 2) becomes "O'ER THE HILLS|E Minor|{\rtf1 it's}|Leader's note|2".
            for (int c = 0; c < 5; ++c)
                fields << query.value(c).toString();
            songs << fields.join(u'|');
        }
    }
    return songs;
}

// A file's bytes and last change, to tell that nothing wrote to it.
std::pair<QByteArray, QDateTime> fileState(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty pair, so two such states compare equal. Callers
    // check that the bytes are non-empty before relying on the comparison.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The modification time is kept with the bytes, so a write that leaves the content identical
    // still shows up as a change.
    return {file.readAll(), QFileInfo(path).lastModified()};
}

// Succeeds only if the file opens and every byte is written. WriteOnly truncates an existing file,
// and an empty but non-null array leaves an empty file, which SQLite then treats as a new
// database.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A database at path with the four tables and no constraints, as another program may write it.
const QStringList LooseSchema = {
    u"CREATE TABLE Songs (SongID INTEGER PRIMARY KEY, SongTitle, SongKey, Words, Notes,"
    " SongStyleID)"_s,
    u"CREATE TABLE SongStyles (SongStyleID INTEGER PRIMARY KEY, Description)"_s,
    u"CREATE TABLE SongLists (SongListID INTEGER PRIMARY KEY, Description)"_s,
    u"CREATE TABLE SongListItems (SongListID, SongID)"_s};

} // namespace

// The library of every test: styles HYMN (1) and WORSHIP (2), songs 1 AMAZING GRACE (HYMN),
// 2 BLESSED BE (WORSHIP), 3 ZION (no style); song 1 marked used, song 2 selected, all three in
// the set list (which marks all three selected).
class TestDatabaseFiles : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init before each test function (and before each data row), so every test starts
    // from a fresh fixture and the same library.
    void init();
    // Runs after each test function, even one whose checks failed.
    void cleanup();

    void newCreatesOpensAndRefusesTakenOrUnusableNames();
    void cancelledCommandsChangeNothing_data();
    void cancelledCommandsChangeNothing();
    void openingClearsMarksAlsoForTheSameFile();
    void unusableFilesChangeNothing_data();
    void unusableFilesChangeNothing();
    void missingTemplateChangesNothing();
    void newNeverTakesInALeftoverJournal();
    void importLeavesTheSourceAsItWas();
    void openReportsASettingsStoreItCannotWriteOnce();
    void importIntoItselfDoublesEverySong();
    void importKeepsValuesAndStyleIds();
    void importFailures_data();
    void importFailures();
    void cancelledStepsKeepWhatWasDone();
    void indexBuildReportsAndCancelLeavesTheScan();

private:
    // What a command that changes nothing must leave as it was.
    struct Observed
    {
        // The main window's title, which names the open library.
        QString caption;
        // Every stored setting as "key=value", in the order storedKeys gives them.
        QStringList settings;
        // Every entry in the fixture's home folder, so a stray new file or a leftover part file is
        // noticed.
        QStringList homeFiles;
        QStringList library;
        // The set list's song ids, in row order.
        QList<int> setList;
        QStringList songs;
        // The used and selected marks as the program holds them in memory.
        QString used, selected;
    };
    Observed observe();
    // Also saves a song into the open library after comparing. It must therefore be the last check
    // of a test, and its before-state must be taken at the starting library, because DatabasePath
    // is compared with m_libraryPath.
    void verifyUnchanged(const Observed &before);
    // The state right after a switch to an empty library at path.
    void verifySwitchedToEmpty(const QString &path);

    // These look the widgets up by object name on each call, so they always refer to the window
    // the fixture currently holds.
    frmPerform *window() const { return m_fixture->window(); }
    SongListView *songs() { return window()->findChild<SongListView *>(u"lvwSongs"_s); }
    SongListView *setList() { return window()->findChild<SongListView *>(u"lvwSongList"_s); }
    ComboBox *combo(const QString &name) { return window()->findChild<ComboBox *>(name); }

    // Owns the window, the home folder and the prompter; cleanup resets it.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Points into the fixture and is left dangling once m_fixture is reset.
    ScriptedPrompter *m_prompter = nullptr;
    // The library that every test starts in, read from the "Database" setting right after
    // makeDatabase wrote it.
    QString m_libraryPath;
};

void TestDatabaseFiles::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_prompter = &m_fixture->prompter();
    QVERIFY(m_fixture->makeDatabase(
        {u"HYMN"_s, u"WORSHIP"_s},
        {{0, u"AMAZING GRACE"_s, u"G Major"_s, u"{\\rtf1 grace}"_s, u"slow"_s, 1},
         {0, u"BLESSED BE"_s, u"D Major"_s, u"{\\rtf1 blessed}"_s, u""_s, 2},
         {0, u"ZION"_s, u"Unknown Key"_s, u"{\\rtf1 zion}"_s, u"it's old"_s, 0}}));
    m_libraryPath = readSetting(u"Database"_s);
    QVERIFY(m_fixture->openWindow());
    // Marks are set after the window opens, so the window shows them as the class comment
    // describes.
    MarkUsed(1, UsageMarking::ByHand);
    MarkSelected(2);
    // Clicking the button fills the set list with all three songs, which also marks them selected.
    window()->findChild<QPushButton *>(u"cmdAddAll"_s)->click();
    QCOMPARE(setList()->rowCount(), 3);
    // Stored, so that switching library throws no unsaved work away (and asks nothing).
    const int kept = AddSongList(u"KEPT"_s);
    QVERIFY(SaveSongListItems(setList(), kept));
    // Selecting the stored list in the combo makes the set list count as saved work.
    QVERIFY(FillSongListCombo(combo(u"cboSongList"_s), kept, {}));
}

void TestDatabaseFiles::cleanup()
{
    m_fixture->deleteWindow();
    // The number of unused answers is read before the reset, because m_prompter points into the
    // fixture. A test that scripted an answer nobody asked for fails here.
    const int unused = m_prompter->unusedAnswers();
    m_fixture.reset();
    QCOMPARE(unused, 0);
}

TestDatabaseFiles::Observed TestDatabaseFiles::observe()
{
    Observed o;
    o.caption = window()->windowTitle();
    const auto keys = storedKeys();
    for (const QString &key : keys)
        o.settings << key + u'=' + readSetting(key);
    // QDir's default name sort makes the listing independent of the order in which files were
    // created.
    o.homeFiles = QDir(m_fixture->home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    o.library = titles(songs());
    o.setList = tagsOf(*setList());
    o.songs = storedSongs();
    o.used = programValues().UsedMarks;
    o.selected = programValues().SelectedMarks;
    return o;
}

void TestDatabaseFiles::verifyUnchanged(const Observed &before)
{
    const Observed now = observe();
    QCOMPARE(now.caption, before.caption);
    QCOMPARE(now.settings, before.settings);
    QCOMPARE(now.homeFiles, before.homeFiles);
    QCOMPARE(now.library, before.library);
    QCOMPARE(now.setList, before.setList);
    QCOMPARE(now.songs, before.songs);
    QCOMPARE(programValues().DatabasePath, m_libraryPath);
    QCOMPARE(now.used, before.used);
    QCOMPARE(now.selected, before.selected);
    // The old library is still open and takes writes.
    QVERIFY(SaveSong(u"STILL HERE"_s, u"C Major"_s, {}, {}, 0, 0));
}

void TestDatabaseFiles::verifySwitchedToEmpty(const QString &path)
{
    // The caption is the program name and version, then the library path in brackets.
    QCOMPARE(window()->windowTitle(), u"Melvane 1.0.30 ["_s + path + u']');
    QCOMPARE(readSetting(u"Database"_s), path);
    QCOMPARE(programValues().DatabasePath, path);
    // Switching library clears both marks in the settings store, not only in memory.
    QCOMPARE(readSetting(u"Used"_s), QString());
    QCOMPARE(readSetting(u"Selected"_s), QString());
    QCOMPARE(entriesOf(*combo(u"cboSongStyles"_s)), QStringList{u"< ALL >"_s});
    QCOMPARE(entriesOf(*combo(u"cboSongList"_s)), QStringList{u"< None >"_s});
    QCOMPARE(songs()->rowCount(), 0);
    QCOMPARE(setList()->rowCount(), 0);
    // Compared with the canonical form of path, so a home folder reached through a symbolic link
    // still matches the file the connection reports.
    QCOMPARE(openDatabaseFile(), QFileInfo(path).canonicalFilePath());
}

void TestDatabaseFiles::newCreatesOpensAndRefusesTakenOrUnusableNames()
{
    // The name "Sunday" becomes sunday.mdb in the home folder, which is where the next lines look
    // for it.
    m_prompter->answerInput(u"Sunday"_s);
    TRIGGER(window(), "mnFileNew");
    const QString sunday = m_fixture->home() + u"/sunday.mdb"_s;
    QVERIFY(QFile::exists(sunday));
    verifySwitchedToEmpty(sunday);
    QCOMPARE(m_prompter->asked().first().text,
             u"Please enter the name of the new Song Database:"_s);
    QCOMPARE(m_prompter->asked().first().title, u"New Database"_s);

    // Taken and unusable names are asked again; an empty answer ends the command.
    m_prompter->answerInput(u"SUNDAY"_s);
    m_prompter->answerInput(u"a/b"_s);
    m_prompter->answerInput(u".."_s);
    m_prompter->answerInput(QString(300, u'x'));
    m_prompter->answerInput(QString());
    // One OK for each of the four refused names; only two of the message texts are checked below.
    for (int i = 0; i < 4; ++i)
        m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "mnFileNew");
    QVERIFY(m_prompter->askedMessage(u"Song Database name 'sunday' already exists!"_s,
                                     Prompter::Icon::Exclamation, u"Database Exists"_s));
    QVERIFY(m_prompter->askedMessage(
        u"Song Database name 'a/b' cannot be used as a file name: it contains \"/\", which "
        "separates folders."_s,
        Prompter::Icon::Exclamation, u"New Database"_s));
    // Only the template and sunday.mdb remain, so no refused name left a file behind.
    QCOMPARE(QDir(m_fixture->home()).entryList(QDir::Files),
             (QStringList{u"blank.dat"_s, u"sunday.mdb"_s}));
    QCOMPARE(programValues().DatabasePath, sunday);
}

void TestDatabaseFiles::cancelledCommandsChangeNothing_data()
{
    QTest::addColumn<QString>("entry");
    // Each row names the menu action that the test triggers and then cancels.
    QTest::newRow("open") << u"mnFileOpen"_s;
    QTest::newRow("new") << u"mnFileNew"_s;
    QTest::newRow("import") << u"mnFileImport"_s;
}

void TestDatabaseFiles::cancelledCommandsChangeNothing()
{
    QFETCH(QString, entry);
    const Observed before = observe();
    // New asks for a name and the other commands ask for a file; an empty answer cancels either
    // kind.
    if (entry == u"mnFileNew")
        m_prompter->answerInput(QString());
    else
        m_prompter->answerOpenFile(QString());
    QAction *action = window()->findChild<QAction *>(entry);
    // Checking that the action exists and is enabled keeps the test from passing on a trigger that
    // did nothing.
    QVERIFY(action && action->isEnabled());
    action->trigger();
    verifyUnchanged(before);
    const ScriptedPrompter::Question asked = m_prompter->asked().first();
    // The name prompt of New is checked in its own test, so only the file dialogs' caption, filter
    // and folder are checked here.
    if (entry != u"mnFileNew") {
        QCOMPARE(asked.title, entry == u"mnFileOpen" ? u"Open Melvane Database"_s
                                                     : u"Import Songs from Database"_s);
        // The filter is a description and a pattern joined by "|".
        QCOMPARE(asked.filter, u"Melvane DB (*.mdb)|*.mdb"_s);
        QCOMPARE(asked.folder, m_fixture->home());
    }
}

void TestDatabaseFiles::openingClearsMarksAlsoForTheSameFile()
{
    // The zoom and the switch come back as they were stored.
    writeSetting(u"Zoom"_s, u"3"_s);
    writeSetting(u"AutoUsed"_s, u"0"_s);
    // The same file that is already open; the marks must still be cleared.
    m_prompter->answerOpenFile(m_libraryPath);
    TRIGGER(window(), "mnFileOpen");
    QCOMPARE(readSetting(u"Used"_s), QString());
    QCOMPARE(readSetting(u"Selected"_s), QString());
    // A colour of 0 on every row means no song shows a used or selected mark.
    QCOMPARE(colours(songs()), (QList<int>{0, 0, 0}));
    QCOMPARE(titles(songs()), (QStringList{u"AMAZING GRACE"_s, u"BLESSED BE"_s, u"ZION"_s}));
    QCOMPARE(entriesOf(*combo(u"cboSongStyles"_s)),
             (QStringList{u"< ALL >"_s, u"HYMN"_s, u"WORSHIP"_s}));
    QCOMPARE(combo(u"cboSongStyles"_s)->currentIndex(), 0);
    // The set list empties even though the KEPT list is still stored in the library.
    QCOMPARE(setList()->rowCount(), 0);
    QCOMPARE(combo(u"cboFontZoom"_s)->currentIndex(), 3);
    QVERIFY(!window()->findChild<QCheckBox *>(u"chkAutoUsed"_s)->isChecked());

    // A second library with no songs, styles or lists, which is what verifySwitchedToEmpty
    // expects.
    TempDatabase other(u"other.mdb"_s);
    m_prompter->answerOpenFile(other.path());
    TRIGGER(window(), "mnFileOpen");
    verifySwitchedToEmpty(other.path());
}

void TestDatabaseFiles::unusableFilesChangeNothing_data()
{
    // A null array means no file is written at all, while an empty non-null array makes an empty
    // file.
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QStringList>("schema");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QByteArray() << QStringList() << u"14 - unable to open"_s;
    // 2048 bytes, all zero except for the fixed 19-byte header written at the start.
    QByteArray jet(2048, '\0');
    jet.replace(0, 19, QByteArray("\0\1\0\0Standard Jet DB", 19));
    QTest::newRow("Jet database") << jet << QStringList()
                                  << u"is a Microsoft Access (Jet) database"_s;
    // 100 copies of one line: 2500 bytes of plain text.
    QTest::newRow("text file") << QByteArray("Amazing grace, how sweet\n").repeated(100)
                               << QStringList() << u"is a text file"_s;
    // The file is created empty, and a SQLite connection then adds a single unrelated table.
    QTest::newRow("SQLite without the tables")
        << QByteArray("") << QStringList{u"CREATE TABLE Notes (Text)"_s}
        << u"is not a song database: it has no table Songs"_s;
}

void TestDatabaseFiles::unusableFilesChangeNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, schema);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"chosen.mdb"_s);
    // isNull, not isEmpty, tells the "missing" row apart from the empty file of the last row.
    if (!content.isNull())
        QVERIFY(writeFile(path, content));
    if (!schema.isEmpty())
        QVERIFY(runElsewhere(path, schema));
    const Observed before = observe();
    m_prompter->answerOpenFile(path);
    // One OK for the error message that the open must show.
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "mnFileOpen");
    const ScriptedPrompter::Question told = m_prompter->asked().last();
    // Only the fixed start and the row's reason are checked, and the full text is printed if the
    // check fails.
    QVERIFY2(told.text.startsWith(u"Database could not be opened! Error Number: "_s) &&
                 told.text.contains(reason),
             qPrintable(told.text));
    QCOMPARE(told.title, u"Database Connection Error"_s);
    verifyUnchanged(before);
}

void TestDatabaseFiles::missingTemplateChangesNothing()
{
    // A folder where the template belongs: it can be neither read nor written.
    QVERIFY(QFile::remove(m_fixture->home() + u"/blank.dat"_s));
    QVERIFY(QDir(m_fixture->home()).mkdir(u"blank.dat"_s));
    const Observed before = observe();
    m_prompter->answerInput(u"Sunday"_s);
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "mnFileNew");
    // On failure, describe prints every question asked, to show what came instead.
    QVERIFY2(m_prompter->asked().last().text.startsWith(
                 u"The new Song Database could not be created! Error: "_s),
             qPrintable(m_prompter->describe()));
    // The home-file comparison inside verifyUnchanged also shows that no sunday.mdb was left
    // behind.
    verifyUnchanged(before);
}

// A library once named sunday.mdb, deleted while its rollback journal was hot (the program that
// wrote it was killed mid-save): the journal beside the name holds that library's songs, and the
// engine would replay it into whatever file takes the name.
void TestDatabaseFiles::newNeverTakesInALeftoverJournal()
{
    const QString sunday = m_fixture->home() + u"/sunday.mdb"_s;
    // The journal is made against a copy of the real library, so it holds real songs.
    QVERIFY(QFile::copy(m_libraryPath, sunday));
    const QString saved = m_fixture->home() + u"/saved-journal"_s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"killed"_s);
        db.setDatabaseName(sunday);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Without syncs the journal is valid from its first page on, as one synced before a
        // kill is.
        QVERIFY(query.exec(u"PRAGMA synchronous = OFF"_s));
        // Inside the open transaction, the DELETE makes SQLite write the original pages to
        // sunday.mdb-journal. That file is copied while it is still live.
        QVERIFY(query.exec(u"BEGIN"_s));
        QVERIFY(query.exec(u"DELETE FROM Songs"_s));
        QVERIFY(QFile::copy(sunday + u"-journal"_s, saved));
        // The rollback and the closing connection remove the real journal, so only the saved copy
        // survives.
        QVERIFY(query.exec(u"ROLLBACK"_s));
    }
    QSqlDatabase::removeDatabase(u"killed"_s);
    QVERIFY(QFile::remove(sunday));
    // Leaves a journal beside a name that has no database: the state of a library deleted after
    // the kill.
    QVERIFY(QFile::rename(saved, sunday + u"-journal"_s));

    m_prompter->answerInput(u"Sunday"_s);
    TRIGGER(window(), "mnFileNew");
    verifySwitchedToEmpty(sunday);
    // An empty library shows the journal's songs were not replayed into the new file, and the
    // journal itself is gone.
    QCOMPARE(storedSongs(), QStringList());
    QVERIFY(!QFile::exists(sunday + u"-journal"_s));
}

// An import reads its source and never writes to it, also when it is in another journal mode
// than the program's.
void TestDatabaseFiles::importLeavesTheSourceAsItWas()
{
    TempDatabase made(u"source.mdb"_s);
    const QString source = made.path();
    // The source is switched to WAL mode, and a song is added, by a connection other than the
    // program's.
    QVERIFY(runElsewhere(source, {u"PRAGMA journal_mode = WAL"_s,
                                  u"INSERT INTO Songs (SongTitle, SongKey) VALUES ('WAL SONG', "
                                  "'C Major')"_s}));
    // Taken after the other connection closed, so the state records what the import must leave
    // alone.
    const auto before = fileState(source);
    QVERIFY(!before.first.isEmpty());

    m_prompter->answerOpenFile(source);
    TRIGGER(window(), "mnFileImport");
    // The source set only the title and key. The other fields come back empty, with a style id of
    // 0.
    QCOMPARE(storedSongs().last(), u"WAL SONG|C Major|||0"_s);
    QVERIFY(fileState(source) == before);
}

void TestDatabaseFiles::openReportsASettingsStoreItCannotWriteOnce()
{
    // A folder where the store's file should be: neither the library's path nor the cleared
    // marks can be stored.
    const QString file = settingsFileName();
    // A directory is put at the settings file's path, so every write to the store fails.
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file));
    TempDatabase other(u"other.mdb"_s);
    m_prompter->answerOpenFile(other.path());
    m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "mnFileOpen");
    // The file dialog and exactly one message, even though both the path and the cleared marks
    // fail to store.
    QCOMPARE(m_prompter->asked().size(), 2);
    QVERIFY(m_prompter->asked()[1].text.startsWith(u"The settings could not be stored"_s));
    QVERIFY(m_prompter->asked()[1].text.endsWith(file));
    // The switch itself still happened, even though storing the settings failed.
    QCOMPARE(programValues().DatabasePath, other.path());
    // Removes the folder so the settings file can be written again afterwards.
    QVERIFY(QDir(file).removeRecursively());
}

void TestDatabaseFiles::importIntoItselfDoublesEverySong()
{
    const QStringList before = storedSongs();
    m_prompter->answerOpenFile(m_libraryPath);
    TRIGGER(window(), "mnFileImport");
    // The copies are appended after the originals in SongID order, with every value and style id
    // unchanged.
    QCOMPARE(storedSongs(), before + before);
    // The library view sorts by title, so each copy sits next to its original.
    QCOMPARE(titles(songs()), (QStringList{u"AMAZING GRACE"_s, u"AMAZING GRACE"_s, u"BLESSED BE"_s,
                                           u"BLESSED BE"_s, u"ZION"_s, u"ZION"_s}));
    // The marks and the set list are not the import's business.
    QCOMPARE(programValues().UsedMarks, u"1"_s);
    QCOMPARE(setList()->rowCount(), 3);
}

void TestDatabaseFiles::importKeepsValuesAndStyleIds()
{
    TempDatabase source(u"source.mdb"_s);
    // The source defines three styles of its own. The songs refer to ids 2 and 3, and doubled
    // quotes escape the apostrophes in SQL.
    QVERIFY(runElsewhere(
        source.path(),
        {u"INSERT INTO SongStyles (Description) VALUES ('OTHER'), ('STYLES'), ('THERE')"_s,
         u"INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID) VALUES"
         " ('O''ER THE HILLS', 'E Minor', '{\\rtf1 it''s}', 'Leader''s note', 2),"
         " ('NO SUCH STYLE', 'A Major', '', '', 3)"_s}));
    m_prompter->answerOpenFile(source.path());
    TRIGGER(window(), "mnFileImport");
    // mid(3) skips the three library songs from init; the style ids are stored as they were in the
    // source.
    QCOMPARE(storedSongs().mid(3), (QStringList{u"O'ER THE HILLS|E Minor|{\\rtf1 it's}|Leader's "
                                                u"note|2"_s,
                                                u"NO SUCH STYLE|A Major|||3"_s}));
    // The ids mean this library's styles: 2 is WORSHIP here, 3 is none.
    const QList<SongListView::Row> rows = songs()->rows();
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(2).text, u"NO SUCH STYLE"_s);
    // Id 3 matches no style in this library, so the style column shows the placeholder.
    QCOMPARE(rows.at(2).sub2, u"< None >"_s);
    QCOMPARE(rows.at(3).text, u"O'ER THE HILLS"_s);
    QCOMPARE(rows.at(3).sub2, u"WORSHIP"_s);
}

void TestDatabaseFiles::importFailures_data()
{
    // An empty schema means the rows go into a copy of the template; otherwise a fresh file is
    // built from the schema.
    QTest::addColumn<QStringList>("schema"); // made elsewhere; empty: a copy of the template
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("targetStatements");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("imported");

    const QString insert =
        u"INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID) VALUES "_s;
    // The error text is compared only up to its length, so the error message that follows "1 - "
    // is not checked.
    QTest::newRow("no Songs table")
        << QStringList{u"CREATE TABLE SongStyles (SongStyleID INTEGER PRIMARY KEY, Description)"_s}
        << QStringList() << QStringList()
        << QStringList{u"There was an error importing songs from the selected database!\nError: "
                       "1 - "_s}
        << QStringList();
    // Another program's file may lack values: they are read as empty.
    QTest::newRow("values missing")
        << LooseSchema
        << QStringList{insert + u"('FIRST', 'C Major', '', '', 0)"_s,
                       insert + u"('NO NOTES', NULL, NULL, NULL, NULL)"_s,
                       u"INSERT INTO Songs (SongTitle) VALUES (NULL)"_s}
        << QStringList() << QStringList()
        << QStringList{u"FIRST|C Major|||0"_s, u"NO NOTES||||0"_s, u"||||0"_s};
    // However many songs the library refuses, one message names them, with the count imported.
    QStringList refusedRows{insert + u"('FIRST', 'C Major', '', '', 0)"_s};
    for (int i = 1; i <= 25; ++i)
        refusedRows << insert + u"('REFUSED %1', 'C Major', '', '', 0)"_s.arg(i);
    refusedRows << insert + u"('LAST', 'C Major', '', '', 0)"_s;
    // The trigger goes on the program's library, so the refusal happens while the songs are
    // stored. The expected message is a prefix: only the count, the header and the first two
    // refused names are checked.
    QTest::newRow("refused by the library")
        << QStringList() << refusedRows
        << QStringList{refusingTrigger(u"INSERT ON Songs"_s, u"NEW.SongTitle LIKE 'REFUSED%'"_s,
                                       u"no thanks"_s)}
        << QStringList{u"2 songs were imported.\n\nNot imported (25):\n'REFUSED 1' - Error: 1811 "
                       "- no thanks\n'REFUSED 2' - Error: 1811 - no thanks\n"_s}
        << QStringList{u"FIRST|C Major|||0"_s, u"LAST|C Major|||0"_s};
}

void TestDatabaseFiles::importFailures()
{
    QFETCH(QStringList, schema);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, targetStatements);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, imported);

    TempDatabase made(u"made.mdb"_s);
    // An empty schema uses the template copy itself; otherwise a new file is made beside it.
    const QString source = schema.isEmpty() ? made.path() : made.folder() + u"/loose.mdb"_s;
    QVERIFY(runElsewhere(source, schema + rows));
    // These statements run on the program's own library, for example to add the refusing trigger.
    for (const QString &statement : targetStatements)
        QVERIFY(QSqlQuery(QSqlDatabase::database(mainConnectionName())).exec(statement));
    const QStringList before = storedSongs();
    m_prompter->answerOpenFile(source);
    // One OK for each expected message; an extra message finds no answer and fails cleanup.
    for (qsizetype i = 0; i < messages.size(); ++i)
        m_prompter->answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "mnFileImport");
    QStringList told;
    for (const ScriptedPrompter::Question &q : m_prompter->asked()) {
        if (q.kind == ScriptedPrompter::Kind::Message) {
            QCOMPARE(q.title, u"Import Error"_s);
            QCOMPARE(q.icon, Prompter::Icon::Exclamation);
            // Each message is cut to the length of the expected one at the same index. Past the
            // end, value gives an empty string, so an extra message adds "" and the list
            // comparison fails.
            told << q.text.left(messages.value(told.size()).size());
        }
    }
    QCOMPARE(told, messages);
    QCOMPARE(storedSongs(), before + imported);
    // The view holds one row per stored song, so it grows by exactly the number imported.
    QCOMPARE(songs()->rowCount(), before.size() + imported.size());
    // The import's second connection is removed afterwards, also when it failed.
    QVERIFY(!QSqlDatabase::contains(transferConnectionName()));
}

void TestDatabaseFiles::cancelledStepsKeepWhatWasDone()
{
    // Cancels the step when it has come to stopAt.
    qint64 stopAt = 0;
    // The label of each progress requested, one per step.
    QStringList labels;
    // Each step asks the factory for a reporter and continues while it returns true. Both lambdas
    // capture by reference, so changing stopAt later changes the running reporter. With stopAt 2,
    // the reports for 0 and 1 continue and the report for 2 cancels.
    DatabaseFiles files(window(), [&](const QString &label) -> ProgressReport {
        labels << label;
        return [&](qint64 done, qint64) { return done < stopAt; };
    });
    TempDatabase source(u"source.mdb"_s);
    QStringList statements;
    for (int i = 1; i <= 5; ++i)
        statements << u"INSERT INTO Songs (SongTitle, SongKey) VALUES ('SONG %1', 'C Major')"_s.arg(
            i);
    // Five numbered songs in the source, so the cancel falls partway through.
    QVERIFY(runElsewhere(source.path(), statements));
    const QStringList before = storedSongs();

    stopAt = 2;
    m_prompter->answerOpenFile(source.path());
    m_prompter->answerMessage(QMessageBox::Ok);
    // import returns true for a cancelled import too; what was stored before the cancel stays.
    QVERIFY(files.import());
    QVERIFY(m_prompter->askedMessage(u"2 songs were imported before the import was cancelled."_s,
                                     Prompter::Icon::Information, u"Import Cancelled"_s));
    QCOMPARE(storedSongs(),
             before + (QStringList{u"SONG 1|C Major|||0"_s, u"SONG 2|C Major|||0"_s}));

    // A new database cancelled before its copy is complete leaves no file and no switch.
    stopAt = 0;
    m_prompter->answerInput(u"Sunday"_s);
    QCOMPARE(files.createNew(), QString());
    QVERIFY(!QFile::exists(m_fixture->home() + u"/sunday.mdb"_s));
    // The copy goes to a .part file, and the cancel leaves neither that nor the final name.
    QVERIFY(!QFile::exists(m_fixture->home() + u"/sunday.mdb.part"_s));
    QCOMPARE(programValues().DatabasePath, m_libraryPath);
    // Exactly one label per step, in the order the steps ran.
    QCOMPARE(labels, (QStringList{u"Importing songs..."_s, u"Creating the song database..."_s}));
}

void TestDatabaseFiles::indexBuildReportsAndCancelLeavesTheScan()
{
    QStringList labels;
    QList<qint64> reports;
    // While true, the first report stops the index build.
    bool cancel = true;
    DatabaseFiles files(window(), [&](const QString &label) -> ProgressReport {
        labels << label;
        return [&](qint64 done, qint64) {
            reports << done;
            return !cancel;
        };
    });
    TempDatabase other(u"other.mdb"_s);
    // Dropping SongSearch makes the open build the search index again.
    QVERIFY(runElsewhere(other.path(),
                         {u"INSERT INTO Songs (SongTitle, Words) VALUES ('SONG', 'walrus')"_s,
                          u"DROP TABLE SongSearch"_s}));

    m_prompter->answerOpenFile(other.path());
    // The open succeeds and switches library even though the index build was cancelled.
    QCOMPARE(files.open(), other.path());
    QCOMPARE(labels, QStringList{u"Indexing the library for search..."_s});
    // Only the opening report of 0 came in before the cancel.
    QCOMPARE(reports, QList<qint64>{0});
    QVERIFY(!hasSearchIndex());
    const auto found = [] {
        const auto rows = searchSongRows(0, u"-"_s, u"walrus"_s, 0, -1);
        return rows && rows->size() == 1 && rows->constFirst().text == u"SONG"_s;
    };
    // Without the index, the search still finds the song by its words.
    QVERIFY(found());

    // Opened again, the build goes on to the end: one new progress, its last report the total.
    cancel = false;
    reports.clear();
    m_prompter->answerOpenFile(other.path());
    QCOMPARE(files.open(), other.path());
    // One new label: the second open started its own progress.
    QCOMPARE(labels.size(), 2);
    // The last report equals the library's one song, the total.
    QCOMPARE(reports.constLast(), 1);
    QVERIFY(hasSearchIndex());
    QVERIFY(found());
}

QTEST_MAIN(TestDatabaseFiles)
#include "tst_databasefiles.moc"
