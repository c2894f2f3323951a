// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPrinter.h"
#include "ScriptedPrompter.h"
#include "SongDatabase.h"
#include "SongUsage.h"
#include "TempDatabase.h"
#include "UsageReportModel.h"
#include "frmUsageReport.h"

#include <QAbstractItemModelTester>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <ctime>
#include <memory>

namespace {

// Parses "yyyy-MM-dd HH:mm:ss" as a wall-clock time in the zone that initTestCase sets. Text that
// does not match that pattern gives an invalid QDateTime.
QDateTime local(const char *text)
{
    return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// The usage report window: its counts over a range of local days, its order, CSV and print.
class TestUsageReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstShowsTheLastThreeMonths();
    void countsOverARange_data();
    void countsOverARange();
    void titleOfTheLatestUseAndOfADeletedSong();
    void sortsByEachColumn_data();
    void sortsByEachColumn();
    void exportWritesTheTableAsCsv();
    void copyrightReportForAPeriod();
    void exportToAPlaceThatCannotBeWritten();
    void printsAHeadingAndALinePerSong();

private:
    // Songs by title; their ids count from 1 in this order.
    void addSongs(const QStringList &titles);
    // Records a use of song songId, marked by hand, at the local wall-clock time given in when.
    void sing(int songId, const char *when);
    // A window showing from..to.
    std::unique_ptr<frmUsageReport> report(QDate from, QDate to);
    // The rows as shown up to the key: "TITLE|times|last|key".
    static QStringList shown(const frmUsageReport &window);

    // Each test gets a fresh database from init. cleanup checks that the connection can no longer
    // be opened with an empty name, and only then destroys it.
    std::unique_ptr<TempDatabase> m_db;
    // Holds the answers a test queues in advance. cleanup fails the test if any answer was never
    // asked for, then clears the prompter for the next test.
    ScriptedPrompter m_prompter;
    // Given to each window through the factory in report, so a test can read what was printed.
    // init replaces it before every test, so documentsEnded starts again from zero.
    std::shared_ptr<RecordingPrinter> m_printer;
};

void TestUsageReport::initTestCase()
{
    // A zone with summer time: its last Sunday of March has 23 hours.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library reread TZ at once, so the local conversions below use the new
    // zone. The check proves the zone took effect: local midnight on 1 March is one hour ahead of
    // UTC in winter, which is 23:00 UTC on the day before.
    tzset();
    QCOMPARE(local("2024-03-01 00:00:00").toUTC().time(), QTime(23, 0));
}

void TestUsageReport::init()
{
    // Each test starts on its own empty database. If open fails, the test stops here.
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    m_printer = std::make_shared<RecordingPrinter>();
}

void TestUsageReport::cleanup()
{
    QCOMPARE(m_prompter.unusedAnswers(), 0);
    m_prompter.reset();
    // Opening with an empty name must report failure. The temporary database is released only
    // after that check.
    QVERIFY(!OpenDatabase(QString()));
    m_db.reset();
}

void TestUsageReport::addSongs(const QStringList &titles)
{
    // Each title is saved in C Major with its other fields empty. A failed save stops the test.
    for (const QString &title : titles)
        QVERIFY(SaveSong(title, QStringLiteral("C Major"), {}, {}, 0, 0));
}

void TestUsageReport::sing(int songId, const char *when)
{
    // The use is stored as the UTC instant of that local time, so the report must map each local
    // day back to a span of UTC. In this zone, 31 March 2024 spans only 23 hours.
    QVERIFY(addSongUsage(songId, local(when).toUTC(), UsageMarking::ByHand));
}

std::unique_ptr<frmUsageReport> TestUsageReport::report(QDate from, QDate to)
{
    // Whenever the window asks for a printer, the factory hands it the test's RecordingPrinter.
    auto window = std::make_unique<frmUsageReport>(
        nullptr, [this]() -> std::shared_ptr<Printer> { return m_printer; });
    // From is set before to. The tests rely on a change of either date edit refilling the model,
    // as sortsByEachColumn shows when it moves dtpTo.
    window->findChild<QDateEdit *>(QStringLiteral("dtpFrom"))->setDate(from);
    window->findChild<QDateEdit *>(QStringLiteral("dtpTo"))->setDate(to);
    return window;
}

QStringList TestUsageReport::shown(const frmUsageReport &window)
{
    // Reads the model rather than the table view, so rows come in the model's own order and with
    // its display text.
    const UsageReportModel *model = window.model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        // Columns 0 through LastKeyColumn, inclusive: title, times sung, last sung and key. Any
        // column after the key is left out.
        for (int c = 0; c <= UsageReportModel::LastKeyColumn; ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void TestUsageReport::firstShowsTheLastThreeMonths()
{
    // Built without a printer factory, since only its starting dates and a header are read. The
    // expected dates are taken from today's date, read right after construction.
    const frmUsageReport window;
    const QDate today = QDate::currentDate();
    QCOMPARE(window.findChild<QDateEdit *>(QStringLiteral("dtpFrom"))->date(), today.addMonths(-3));
    QCOMPARE(window.findChild<QDateEdit *>(QStringLiteral("dtpTo"))->date(), today);
    // Column 1 is the count column.
    QCOMPARE(window.model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Times Sung"));
}

void TestUsageReport::countsOverARange_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("rows");
    // Song 1's uses sit one second either side of each edge of March. Only the two inside count,
    // and the later of them sets the last date.
    QTest::newRow("a month: both end days whole, the days around out")
        << QDate(2024, 3, 1) << QDate(2024, 3, 31)
        << QStringList{"AMAZING GRACE|2|2024-03-31|C Major", "BE STILL|1|2024-03-15|C Major"};
    QTest::newRow("the first day alone") << QDate(2024, 3, 1) << QDate(2024, 3, 1)
                                         << QStringList{"AMAZING GRACE|1|2024-03-01|C Major"};
    // In this zone the clocks change on this day. A use at 23:59:59 local must still fall on it.
    QTest::newRow("the last day alone, of 23 hours")
        << QDate(2024, 3, 31) << QDate(2024, 3, 31)
        << QStringList{"AMAZING GRACE|1|2024-03-31|C Major"};
    // Both 29 Feb 23:59:59 and 1 Mar 00:00:00 fall in the range, giving 2 uses with 1 March as the
    // last.
    QTest::newRow("across the month's start") << QDate(2024, 2, 29) << QDate(2024, 3, 1)
                                              << QStringList{"AMAZING GRACE|2|2024-03-01|C Major"};
    // When the end comes before the start, the report shows no rows; the dates are not swapped.
    QTest::newRow("to before from") << QDate(2024, 3, 2) << QDate(2024, 3, 1) << QStringList{};
    QTest::newRow("nothing sung") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << QStringList{};
}

void TestUsageReport::countsOverARange()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, rows);
    // Song 1 gets one use just outside each end of March and one at each end inside it. Song 2
    // gets a single midday use, so a second row appears.
    addSongs({"AMAZING GRACE", "BE STILL"});
    for (const char *when : {"2024-02-29 23:59:59", "2024-03-01 00:00:00", "2024-03-31 23:59:59",
                             "2024-04-01 00:00:00"})
        sing(1, when);
    sing(2, "2024-03-15 12:00:00");
    // The window returned by report is a temporary, and it lives until the end of this full
    // expression, while shown reads it.
    QCOMPARE(shown(*report(from, to)), rows);
}

// The title and the key of the latest use in the range.
void TestUsageReport::titleOfTheLatestUseAndOfADeletedSong()
{
    // The misspelt "BE STIL" lets the title recorded with the early use be told apart from the
    // title after the later save.
    addSongs({"BE STIL", "GONE"});
    sing(1, "2024-03-03 10:00:00");
    sing(2, "2024-03-03 10:05:00");
    // The last argument is 1, where addSongs passes 0. The expected rows show that this call
    // retitles song 1 to BE STILL in D Major.
    QVERIFY(SaveSong(QStringLiteral("BE STILL"), QStringLiteral("D Major"), {}, {}, 0, 1));
    sing(1, "2024-03-10 10:00:00");
    // GONE is deleted after its use. Its row must still appear, with the title and key it had when
    // it was sung.
    QVERIFY(DeleteSong(2));
    // Over the whole month, song 1's latest use (10 March) came after the retitling. Its row
    // therefore shows the new title and D Major, with 2 uses.
    QCOMPARE(shown(*report(QDate(2024, 3, 1), QDate(2024, 3, 31))),
             (QStringList{"BE STILL|2|2024-03-10|D Major", "GONE|1|2024-03-03|C Major"}));
    // Up to 5 March, the only use of song 1 came before the retitling, so the row carries the old
    // title and C Major.
    QCOMPARE(shown(*report(QDate(2024, 3, 1), QDate(2024, 3, 5))),
             (QStringList{"BE STIL|1|2024-03-03|C Major", "GONE|1|2024-03-03|C Major"}));
}

void TestUsageReport::sortsByEachColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("titles");
    // Titles by the user's order: case and accents do not split them.
    QTest::newRow("title") << 0 << Qt::AscendingOrder
                           << QStringList{"AMAZING GRACE", "be still", "COME", "ÉCOUTE"};
    QTest::newRow("title, descending")
        << 0 << Qt::DescendingOrder << QStringList{"ÉCOUTE", "COME", "be still", "AMAZING GRACE"};
    // Counts in this setup are AMAZING GRACE 1, COME 2, be still 3 and ÉCOUTE 4. Ascending and
    // descending are therefore exact reversals of each other.
    QTest::newRow("times sung") << 1 << Qt::AscendingOrder
                                << QStringList{"AMAZING GRACE", "COME", "be still", "ÉCOUTE"};
    QTest::newRow("times sung, descending")
        << 1 << Qt::DescendingOrder << QStringList{"ÉCOUTE", "be still", "COME", "AMAZING GRACE"};
    // The latest uses are ÉCOUTE on 1 March, be still on 5 March, AMAZING GRACE on 10 March and
    // COME on 20 March.
    QTest::newRow("last sung") << 2 << Qt::AscendingOrder
                               << QStringList{"ÉCOUTE", "be still", "AMAZING GRACE", "COME"};
}

void TestUsageReport::sortsByEachColumn()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, titles);
    // Song ids 1 to 4 follow this order, and the sing calls below use those ids.
    addSongs({"AMAZING GRACE", "be still", "COME", "ÉCOUTE"});
    sing(1, "2024-03-10 10:00:00");
    for (const char *when : {"2024-03-02 10:00:00", "2024-03-03 10:00:00", "2024-03-05 10:00:00"})
        sing(2, when);
    for (const char *when : {"2024-03-04 10:00:00", "2024-03-20 10:00:00"})
        sing(3, when);
    // Four uses of song 4 at the same instant. Each of them counts; duplicates are not merged.
    for (int i = 0; i < 4; ++i)
        sing(4, "2024-03-01 10:00:00");
    const auto window = report(QDate(2024, 3, 1), QDate(2024, 3, 31));
    auto *table = window->findChild<QTableView *>(QStringLiteral("lvwUsage"));
    // Sorting and refilling keep the model consistent for every view of it.
    QAbstractItemModelTester tester(table->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Sorting through the view reaches the model's sort, and the tester checks every signal the
    // model sends while doing it.
    table->sortByColumn(column, order);
    const auto shownTitles = [&window] {
        QStringList result;
        // counts() is read instead of cell text, so the order checked is the model's own order.
        for (const UsageCount &count : window->model()->counts())
            result << count.title;
        return result;
    };
    QCOMPARE(shownTitles(), titles);
    // Another range keeps the order chosen.
    window->findChild<QDateEdit *>(QStringLiteral("dtpTo"))->setDate(QDate(2024, 4, 30));
    // The wider range adds no uses, so the same songs return. Their order must still follow the
    // chosen column and direction.
    QCOMPARE(shownTitles(), titles);
}

void TestUsageReport::exportWritesTheTableAsCsv()
{
    // One title holds a comma and quotes, one starts with an accented capital, and one sorts
    // first. Only song 3 gets details.
    addSongs({"COME, THOU \"FOUNT\"", "ÉCOUTE", "AMAZING GRACE"});
    SongDetailValues details;
    details.ccliNumber = "22025";
    details.authors = {{"John Newton", "words"}};
    details.copyright = "Public domain";
    QVERIFY(SaveSongDetails(3, details));
    sing(1, "2024-03-03 10:00:00");
    sing(1, "2024-03-10 10:00:00");
    // A use at 23:30 on the last day and one at 00:10 on the first day (next line) both fall
    // inside the range.
    sing(2, "2024-03-31 23:30:00");
    sing(3, "2024-03-01 00:10:00");
    const auto window = report(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QString path = m_db->folder() + QStringLiteral("/usage.csv");
    // The save dialog is answered in advance with a path in the temporary folder.
    m_prompter.answerSaveFile(path);
    window->findChild<QPushButton *>(QStringLiteral("cmdExport"))->click();

    // Exactly one question is asked: the save dialog. Its suggested name carries both ends of the
    // range.
    QCOMPARE(m_prompter.asked().size(), 1);
    const ScriptedPrompter::Question &q = m_prompter.asked().first();
    QCOMPARE(q.kind, ScriptedPrompter::Kind::SaveFile);
    QCOMPARE(q.title, QStringLiteral("Export Usage Report"));
    QCOMPARE(q.defaultText, QStringLiteral("Song Usage 2024-03-01 to 2024-03-31.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Lines end in CRLF and rows come in title order. A field holding a comma or quote is wrapped
    // in quotes, with inner quotes doubled. Songs without details get empty trailing fields. An
    // author is written as the name, then the part in brackets.
    QCOMPARE(file.readAll(),
             QByteArray("Title,Times Sung,Last Sung,Last Key,CCLI Number,Authors,Copyright\r\n"
                        "AMAZING GRACE,1,2024-03-01,C Major,22025,John Newton (words),"
                        "Public domain\r\n"
                        "\"COME, THOU \"\"FOUNT\"\"\",2,2024-03-10,C Major,,,\r\n"
                        "\xc3\x89"
                        "COUTE,1,2024-03-31,C Major,,,\r\n"));
}

// Laid out for a licence's report: a line per song sung in the period with its uses there,
// its number, authors and notice, quoted where they need it; a song deleted since keeps its
// title and its uses.
void TestUsageReport::copyrightReportForAPeriod()
{
    // NOT SUNG gets details but no uses, so it must be absent from the report.
    addSongs({"BLESSED BE YOUR NAME", "HOW GREAT THOU ART", "GONE", "NOT SUNG"});
    SongDetailValues blessed;
    blessed.ccliNumber = "3798438";
    // Authors without a part are joined with ", " and no brackets.
    blessed.authors = {{"Beth Redman", ""}, {"Matt Redman", ""}};
    blessed.copyright = "2002 Thankyou Music";
    QVERIFY(SaveSongDetails(1, blessed));
    SongDetailValues great;
    great.ccliNumber = "14181";
    great.authors = {{"Carl Boberg", "words"}, {"Stuart K. Hine", "translation"}};
    great.copyright = "1949 \"Stuart K. Hine\" Trust; admin. Hope Publishing";
    QVERIFY(SaveSongDetails(2, great));
    QVERIFY(SaveSongDetails(4, blessed));
    // Of song 1's five uses, the first and the last fall just outside March, which leaves 3.
    for (const char *when : {"2024-02-29 23:59:59", "2024-03-03 10:00:00", "2024-03-10 10:00:00",
                             "2024-03-17 10:00:00", "2024-04-01 00:00:00"})
        sing(1, when);
    sing(2, "2024-03-31 23:30:00");
    sing(3, "2024-03-10 10:05:00");
    // Deleted after its use, GONE must still be listed, with its title and its single use.
    QVERIFY(DeleteSong(3));

    const auto window = report(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QString path = m_db->folder() + QStringLiteral("/ccli.csv");
    m_prompter.answerSaveFile(path);
    window->findChild<QPushButton *>(QStringLiteral("cmdExportCopyright"))->click();

    QCOMPARE(m_prompter.asked().size(), 1);
    const ScriptedPrompter::Question &q = m_prompter.asked().first();
    QCOMPARE(q.title, QStringLiteral("Export Copyright Report"));
    QCOMPARE(q.defaultText, QStringLiteral("Copyright Report 2024-03-01 to 2024-03-31.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("Title,CCLI Number,Authors,Copyright,Uses\r\n"
                        "BLESSED BE YOUR NAME,3798438,\"Beth Redman, Matt Redman\","
                        "2002 Thankyou Music,3\r\n"
                        "GONE,,,,1\r\n"
                        "HOW GREAT THOU ART,14181,"
                        "\"Carl Boberg (words), Stuart K. Hine (translation)\","
                        "\"1949 \"\"Stuart K. Hine\"\" Trust; admin. Hope Publishing\",1\r\n"));
}

void TestUsageReport::exportToAPlaceThatCannotBeWritten()
{
    const auto window = report(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // The subfolder missing is never created, so the file cannot be opened for writing.
    const QString path = m_db->folder() + QStringLiteral("/missing/usage.csv");
    m_prompter.answerSaveFile(path);
    // The second queued answer acknowledges the error message. cleanup fails the test if either
    // answer is left over.
    m_prompter.answerMessage(QMessageBox::Ok);
    window->findChild<QPushButton *>(QStringLiteral("cmdExport"))->click();
    QCOMPARE(m_prompter.asked().size(), 2);
    const ScriptedPrompter::Question &q = m_prompter.asked().last();
    QCOMPARE(q.title, QStringLiteral("Export Error"));
    QCOMPARE(q.icon, Prompter::Icon::Exclamation);
    // Only the fixed start of the message and the path at its end are checked; the text between
    // them is not.
    QVERIFY2(q.text.startsWith(QStringLiteral("The usage report could not be exported! Error: ")) &&
                 q.text.endsWith(path),
             qPrintable(q.text));
    // A failed export leaves no file behind.
    QVERIFY(!QFile::exists(path));
}

void TestUsageReport::printsAHeadingAndALinePerSong()
{
    // BE STILL is added first but must print second, since the printed lines follow title order.
    addSongs({"BE STILL", "AMAZING GRACE"});
    sing(1, "2024-03-03 10:00:00");
    sing(1, "2024-03-10 10:00:00");
    sing(2, "2024-03-05 10:00:00");
    const auto window = report(QDate(2024, 3, 1), QDate(2024, 3, 31));
    window->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
    QCOMPARE(m_printer->documentsEnded, 1);
    // A heading with the range, then one line per song. The count word is singular for 1 and
    // plural for 2.
    QCOMPARE(m_printer->texts(0),
             (QStringList{"Song Usage 2024-03-01 to 2024-03-31",
                          "AMAZING GRACE - sung 1 time, last on 2024-03-05 in C Major",
                          "BE STILL - sung 2 times, last on 2024-03-10 in C Major"}));
    // Only the heading line is bold.
    QVERIFY(m_printer->lines.first().bold);
    QVERIFY(!m_printer->lines.last().bold);
}

QTEST_MAIN(TestUsageReport)
#include "tst_usagereport.moc"
