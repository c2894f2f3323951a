// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "ModalDriver.h"
#include "Performance.h"
#include "RichTextBox.h"
#include "SongDatabase.h"
#include "SongUsage.h"
#include "frmShowSong.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace {

// Written by the program before set-list rows had keys of their own: songs AMAZING GRACE
// (G Major, HYMN), BE STILL (D Major, capo 3), COME THOU FOUNT (Eb Major, HYMN); the list
// EVENING holds 3, 1, 2.
QString fixture()
{
    return qEnvironmentVariable("MELVANE_SOURCE_DIR") +
           u"/tests/view/fixtures/library-before-row-keys.mdb"_s;
}

const QStringList ListTables = {u"Songs"_s, u"SongStyles"_s, u"SongLists"_s, u"SongListItems"_s};

// The statements that made each table of the file at path, by table.
QMap<QString, QString> tableDefinitions(const QString &path)
{
    QMap<QString, QString> definitions;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"definitions"_s);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(u"SELECT name, sql FROM sqlite_master WHERE type = 'table'"_s);
            while (query.next())
                definitions.insert(query.value(0).toString(), query.value(1).toString());
        }
    }
    QSqlDatabase::removeDatabase(u"definitions"_s);
    return definitions;
}

// The earlier release's own statements as it opens a library, reads it, saves a list and writes
// its history; each must run on db, and the file check last must pass. "" when all did, else the
// statement that failed.
QString runEarlierReleaseStatements(QSqlDatabase db)
{
    QSqlQuery query(db);
    for (const QString &statement :
         {u"SELECT SongID, SongTitle, SongKey, Words, Notes, SongStyleID FROM Songs"_s,
          u"SELECT SongListID, Description FROM SongLists"_s,
          u"DELETE FROM SongListItems WHERE SongListID = 1"_s,
          u"INSERT INTO SongListItems (SongListID, SongID) VALUES (1, 1)"_s,
          u"INSERT INTO SongUsage (SongID, SongTitle, UsedAt, MarkedBy) VALUES (1, 'X',"
          " '2026-12-01 10:00:00', 'Hand')"_s,
          u"PRAGMA integrity_check"_s}) {
        if (!query.exec(statement))
            return statement + u": "_s + query.lastError().text();
    }
    return query.next() && query.value(0).toString() == u"ok"_s ? QString() : u"integrity"_s;
}

} // namespace

// A library from before set-list rows had keys: it opens and its list performs as it did; the
// tables every release reads stay as that release made them, in it and in a library made now.
class TestEarlierLibrary : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensAndPerformsAsBefore();
    void listTablesStayAsTheEarlierReleaseMadeThem();
    void gainsDetailsAndStillOpensInTheEarlierRelease();

private:
    QTemporaryDir m_dir;
    QString m_copy;
};

void TestEarlierLibrary::init()
{
    QVERIFY(QFile::exists(fixture()));
    m_copy = m_dir.filePath(u"evening.mdb"_s);
    QFile::remove(m_copy);
    QVERIFY(QFile::copy(fixture(), m_copy));
    QVERIFY(QFile::setPermissions(m_copy, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY2(OpenDatabase(m_copy), qPrintable(LastErrorText()));
}

void TestEarlierLibrary::cleanup()
{
    CloseTransferDatabase();
}

void TestEarlierLibrary::opensAndPerformsAsBefore()
{
    const std::optional<QList<Entry>> lists = songListEntries();
    QVERIFY(lists && lists->size() == 1);
    const std::optional<QList<SongRow>> rows = songListRows(lists->first().id);
    QVERIFY(rows);
    QStringList titles;
    for (const SongRow &row : *rows) {
        titles.append(row.text);
        QVERIFY(row.sung.isSongsOwn());
    }
    QCOMPARE(titles, QStringList({u"COME THOU FOUNT"_s, u"AMAZING GRACE"_s, u"BE STILL"_s}));
    Song before;
    QCOMPARE(FindSong(2, before), 1);

    QStringList shown;
    const auto next = [&shown](QWidget *w) {
        auto *view = qobject_cast<frmShowSong *>(w);
        QVERIFY(view);
        shown << view->findChild<QLabel *>(u"lblTitle"_s)->text() + u" | "_s +
                     view->rtfWords()->document()->firstBlock().text().simplified();
        for (int tick = 0; tick < 10; ++tick)
            view->tmrUsed_Timer();
        view->findChild<QPushButton *>(u"cmdNext"_s)->click();
    };
    ModalDriver driver({next, next, next});
    PerformanceOptions options;
    options.autoUsed = true;
    QVERIFY(PerformSetList(*rows, options));
    QVERIFY(driver.done());
    QCOMPARE(shown, QStringList({u"COME THOU FOUNT (in Eb Major - HYMN style) | Eb Ab"_s,
                                 u"AMAZING GRACE (in G Major - HYMN style) | G C D"_s,
                                 // The song's own capo: D G/B A played from the third fret.
                                 u"BE STILL (in D Major)  Capo 3 | B E/G# F#"_s}));
    Song after;
    QCOMPARE(FindSong(2, after), 1);
    QCOMPARE(after.Words, before.Words);
    // The history written before has no key; what is sung now has one.
    QCOMPARE(lastSungKey(1), std::optional(u"G Major"_s));
}

// The earlier release checks a library by the columns of these tables and writes its lists and
// history by name: a library written now, with keys in it, must look the same to it.
void TestEarlierLibrary::listTablesStayAsTheEarlierReleaseMadeThem()
{
    const QMap<QString, QString> earlier = tableDefinitions(fixture());
    QVERIFY(saveSongListItems(1, {1, 2}, {{u"A Major"_s, 2}, {}}));
    QVERIFY(
        addSongUsage(1, QDateTime::currentDateTimeUtc(), UsageMarking::Performance, u"A Major"_s));
    const QString made = m_dir.filePath(u"made-now.mdb"_s);
    QCOMPARE(CreateDatabaseFromTemplate(made, [](qint64, qint64) { return true; }),
             StepResult::Done);
    for (const QString &path : {m_copy, made}) {
        const QMap<QString, QString> now = tableDefinitions(path);
        for (const QString &table : ListTables)
            QCOMPARE(now.value(table), earlier.value(table));
    }
    QVERIFY(OpenDatabase(made));
    QVERIFY(saveSongListItems(AddSongList(u"NOW"_s), {}, {}));

    // The earlier release's own statements on both: its list save and its history row.
    for (const QString &path : {m_copy, made}) {
        QVERIFY(OpenDatabase(path));
        QCOMPARE(runEarlierReleaseStatements(QSqlDatabase::database(mainConnectionName())),
                 QString());
    }
}

// Details given to a song of the earlier release's library live in tables of their own: the
// song tables stay as that release made them, and on a connection of its own, as its build
// opens a file, its statements read and write the library as before.
void TestEarlierLibrary::gainsDetailsAndStillOpensInTheEarlierRelease()
{
    const QMap<QString, QString> earlier = tableDefinitions(fixture());
    QVERIFY(!earlier.contains(u"SongDetails"_s));
    Song before;
    QCOMPARE(FindSong(1, before), 1);
    SongDetailValues details;
    details.authors = {{u"John Newton"_s, u"words"_s}};
    details.copyright = u"Public domain"_s;
    details.ccliNumber = u"22025"_s;
    details.songbooks = {{u"Hymns"_s, u"160"_s}};
    details.tempo = 80;
    details.timeSignature = u"3/4"_s;
    details.year = 1779;
    QVERIFY2(SaveSongDetails(1, details), qPrintable(LastErrorText()));

    // Opened again, the library has them.
    QVERIFY(OpenDatabase(m_copy));
    QCOMPARE(songDetails(1), std::optional(details));
    QCOMPARE(songsNumbered(u"#160"_s), QList<int>({1}));
    const QMap<QString, QString> now = tableDefinitions(m_copy);
    QVERIFY(now.contains(u"SongDetails"_s));
    for (const QString &table : ListTables)
        QCOMPARE(now.value(table), earlier.value(table));
    // The earlier release has the file to itself, as it would after this program closed.
    QVERIFY(!OpenDatabase(QString()));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"earlier"_s);
        db.setDatabaseName(m_copy);
        QVERIFY(db.open());
        QSqlQuery song(db);
        QVERIFY(song.exec(u"SELECT SongTitle, Words FROM Songs WHERE SongID = 1"_s) && song.next());
        QCOMPARE(song.value(0).toString(), before.SongTitle);
        QCOMPARE(song.value(1).toString(), before.Words);
        song.finish();
        QCOMPARE(runEarlierReleaseStatements(db), QString());
    }
    QSqlDatabase::removeDatabase(u"earlier"_s);
}

QTEST_MAIN(TestEarlierLibrary)
#include "tst_earlierlibrary.moc"
