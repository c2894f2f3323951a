// SPDX-License-Identifier: GPL-3.0-or-later
#include "Children.h"
#include "MainWindowFixture.h"
#include "MainWindowHelpers.h"
#include "ModalDriver.h"
#include "ReadOnlyPlace.h"
#include "SongListView.h"
#include "UsageHistory.h"
#include "frmShowSong.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <ctime>
#include <memory>

namespace {

// Local times of the test's zone, where the local day and the UTC day differ around midnight.
QDateTime local(const QString &text)
{
    // QDateTime::fromString with this format gives a local time, so the zone set in initTestCase()
    // decides the UTC value: in Berlin summer time "2024-06-30 09:15" is 07:15 UTC. Text that does
    // not fit the format gives an invalid QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The history as "SongID TITLE UsedAt(UTC) MarkedBy", in the order written.
QStringList historyRows()
{
    QStringList rows;
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    // A failing query, such as one on a database without the table, gives one "no history" entry,
    // so a comparison with expected rows fails instead of matching an empty list.
    if (!query.exec(QStringLiteral("SELECT SongID, SongTitle, UsedAt, MarkedBy FROM SongUsage"
                                   " ORDER BY UsageID")))
        return {QStringLiteral("no history")};
    // UsedAt is read as text, so a comparison with row() holds only when the stored value reads
    // "yyyy-MM-dd HH:mm:ss" in UTC.
    while (query.next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString(), query.value(3).toString());
    return rows;
}

// Builds an expected line in the form historyRows() gives, turning the local time into UTC with
// seconds: row(2, "BE STILL", "2024-07-01 00:05", "Hand") gives "2 BE STILL 2024-06-30 22:05:00
// Hand".
QString row(int songId, const QString &title, const QString &localTime, const char *how)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::number(songId), title,
             local(localTime).toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             QLatin1String(how));
}

} // namespace

// The usage history as the main window's commands and a performance write it.
class TestUsageHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void usedByHandAndByPerformanceAddRowsAtTheirTimes();
    void unusedTakesBackTheLatestRowOfTheLocalDay();
    void resetAndDeletingKeepTheHistory();
    void readOnlyDatabaseRecordsNothingAndSaysSoOnce();

private:
    template <typename T> T *child(const char *name)
    {
        // The window belongs to the current fixture, so these helpers work only between init() and
        // cleanup().
        return ::child<T>(m_fixture->window(), name);
    }
    SongListView *songs() { return child<SongListView>("lvwSongs"); }
    void click(const char *button) { child<QPushButton>(button)->click(); }

    // Built afresh in every init() and destroyed in cleanup(), so each test starts with a new
    // database and window.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // The test's clock: each test sets it before a command that writes history, and the rows carry
    // that moment.
    QDateTime m_now;
    // The clock reads m_now at each call and returns it in UTC, so every stored UsedAt is the time
    // the test set last.
    UsageHistory m_history{[this] { return m_now.toUTC(); }};
};

void TestUsageHistory::initTestCase()
{
    // TZ has to be set and tzset() called before any local time is converted, or the conversions
    // use the machine's own zone.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Proves the zone took effect: half past midnight local on 1 July is still 30 June in UTC, the
    // split the unused test depends on.
    QCOMPARE(local(QStringLiteral("2024-07-01 00:30")).toUTC().date(), QDate(2024, 6, 30));
}

void TestUsageHistory::init()
{
    // Installed before the fixture exists and removed only after it is gone, so the window never
    // runs without this history.
    UsageHistory::install(&m_history);
    m_fixture = std::make_unique<MainWindowFixture>();
    QList<Song> list;
    // The expected rows give these songs SongIDs 1, 2 and 3 in this order.
    for (const char *title : {"AMAZING GRACE", "BE STILL", "COME THOU FOUNT"})
        list.append({.SongTitle = QLatin1String(title),
                     .SongKey = QStringLiteral("G Major"),
                     .Words = QStringLiteral("{\\rtf1\\ansi\\fs20 Words\\par}"),
                     .Notes = {}});
    QVERIFY(m_fixture->makeDatabase({}, list));
    QVERIFY(m_fixture->openWindow());
    QCOMPARE(titles(songs()), (QStringList{"AMAZING GRACE", "BE STILL", "COME THOU FOUNT"}));
}

void TestUsageHistory::cleanup()
{
    // Every answer a test queued must have been taken by a prompt, so a queued answer for a prompt
    // that never came fails the test here.
    QCOMPARE(m_fixture->prompter().unusedAnswers(), 0);
    m_fixture.reset();
    UsageHistory::install(nullptr);
}

void TestUsageHistory::usedByHandAndByPerformanceAddRowsAtTheirTimes()
{
    m_now = local(QStringLiteral("2024-06-30 09:15"));
    selectTitles(songs(), {"AMAZING GRACE", "BE STILL"});
    // Two hand marks at 09:15, one row per selected song.
    click("cmdMarkUsed");

    // A performance of all three: the first song shown ten seconds, the second left after
    // four, the last ten again; each is left at its own time.
    click("cmdAddAll");
    // With this box checked, the performance records the songs itself.
    child<QCheckBox>("chkAutoUsed")->setChecked(true);
    // Each handler drives one song's modal view. It fires the used timer ticks times, moves the
    // clock to the leaving time and only then presses Next, so a row written on leaving carries
    // that time.
    const auto leaveAt = [this](const char *time, int ticks) {
        return [this, time, ticks](QWidget *w) {
            auto *view = qobject_cast<frmShowSong *>(w);
            QVERIFY(view);
            for (int tick = 0; tick < ticks; ++tick)
                view->tmrUsed_Timer();
            m_now = local(QLatin1String(time));
            view->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
        };
    };
    // The handlers run in order, one per song of the set list. The expected rows show that ten
    // ticks record a song and four do not.
    ModalDriver driver({leaveAt("2024-06-30 10:02", 10), leaveAt("2024-06-30 10:03", 4),
                        leaveAt("2024-06-30 10:09", 10)});
    // The set list, not stored, is cleared at the end.
    m_fixture->prompter().answerMessage(QMessageBox::Yes);
    click("cmdPerform");
    // Fails unless all three views were shown and handled.
    QVERIFY(driver.done());

    // A song marked again is counted again: it was sung again.
    QCOMPARE(historyRows(),
             (QStringList{row(1, "AMAZING GRACE", "2024-06-30 09:15", "Hand"),
                          row(2, "BE STILL", "2024-06-30 09:15", "Hand"),
                          row(1, "AMAZING GRACE", "2024-06-30 10:02", "Performance"),
                          row(3, "COME THOU FOUNT", "2024-06-30 10:09", "Performance")}));
}

void TestUsageHistory::unusedTakesBackTheLatestRowOfTheLocalDay()
{
    // Shortly before and after local midnight, both on the same UTC day.
    for (const char *time : {"2024-06-30 23:50", "2024-07-01 00:05", "2024-07-01 00:10"}) {
        // 23:50 on 30 June and 00:05 and 00:10 on 1 July, local, are all 30 June in UTC (21:50,
        // 22:05, 22:10).
        m_now = local(QLatin1String(time));
        selectTitles(songs(), {"AMAZING GRACE", "BE STILL"});
        click("cmdMarkUsed");
    }
    // At 00:30 local, the day being cleared is 1 July local, not 30 June as UTC would have it.
    m_now = local(QStringLiteral("2024-07-01 00:30"));
    selectTitles(songs(), {"AMAZING GRACE"});
    // Only AMAZING GRACE is selected, so only its latest row of the local day, the 00:10 one,
    // goes.
    click("cmdClearUsed");
    QCOMPARE(songs()->rowColour(1), 0);
    QCOMPARE(historyRows(), (QStringList{row(1, "AMAZING GRACE", "2024-06-30 23:50", "Hand"),
                                         row(2, "BE STILL", "2024-06-30 23:50", "Hand"),
                                         row(1, "AMAZING GRACE", "2024-07-01 00:05", "Hand"),
                                         row(2, "BE STILL", "2024-07-01 00:05", "Hand"),
                                         row(2, "BE STILL", "2024-07-01 00:10", "Hand")}));

    // Once more takes the day's other row; then the day has none and yesterday's stays.
    click("cmdClearUsed");
    // The click before took AMAZING GRACE's 00:05 row. This one finds none of its rows left on 1
    // July local and removes nothing, so the 23:50 row stays although it shares the UTC day.
    click("cmdClearUsed");
    QCOMPARE(historyRows(), (QStringList{row(1, "AMAZING GRACE", "2024-06-30 23:50", "Hand"),
                                         row(2, "BE STILL", "2024-06-30 23:50", "Hand"),
                                         row(2, "BE STILL", "2024-07-01 00:05", "Hand"),
                                         row(2, "BE STILL", "2024-07-01 00:10", "Hand")}));
}

void TestUsageHistory::resetAndDeletingKeepTheHistory()
{
    m_now = local(QStringLiteral("2024-06-30 09:15"));
    selectTitles(songs(), {"BE STILL"});
    click("cmdMarkUsed");
    const QStringList history = {row(2, "BE STILL", "2024-06-30 09:15", "Hand")};

    // Reset clears the song's mark but leaves the history as it was.
    click("cmdUsedReset");
    QCOMPARE(songs()->rowColour(2), 0);
    QCOMPARE(historyRows(), history);

    // Queued before the delete command, so its confirmation is answered Yes.
    m_fixture->prompter().answerMessage(QMessageBox::Yes);
    selectTitles(songs(), {"BE STILL"});
    TRIGGER(m_fixture->window(), "delete");
    QCOMPARE(titles(songs()), (QStringList{"AMAZING GRACE", "COME THOU FOUNT"}));
    // The deleted song's row remains, with its SongID and title as written.
    QCOMPARE(historyRows(), history);
}

void TestUsageHistory::readOnlyDatabaseRecordsNothingAndSaysSoOnce()
{
    // A file of an earlier version, without the history, that cannot be written.
    const QString file = openDatabaseFile();
    // Without the table, the file looks like one from before the history existed.
    QVERIFY(QSqlQuery(QSqlDatabase::database(mainConnectionName()))
                .exec(QStringLiteral("DROP TABLE SongUsage")));
    QVERIFY(!OpenDatabase(QString()));
    ReadOnlyPlace readOnly(file);
    if (!readOnly.holds())
        QSKIP("Neither permissions nor a read-only bind mount stop this user from writing.");
    // On failure the message shows the database's last error.
    QVERIFY2(OpenDatabase(file), qPrintable(LastErrorDescription()));

    // Only one answer is queued. cleanup() fails if it goes unused, and a second prompt would find
    // none.
    m_fixture->prompter().answerMessage(QMessageBox::Ok);
    selectTitles(songs(), {"AMAZING GRACE", "BE STILL"});
    click("cmdMarkUsed");
    click("cmdClearUsed");
    click("cmdMarkUsed");
    // Three commands touched the history, but the information message came only once.
    QCOMPARE(m_fixture->prompter().asked().size(), 1);
    QVERIFY(m_fixture->prompter().askedMessage(
        QStringLiteral("The song database is read-only here, so the songs marked as used are not "
                       "recorded in the usage history."),
        Prompter::Icon::Information, QStringLiteral("Usage History")));
    // The marks themselves still work.
    QCOMPARE(colours(songs()), (QList<int>{255, 255, 0}));
    QVERIFY(!OpenDatabase(QString()));
}

QTEST_MAIN(TestUsageHistory)
#include "tst_usagehistory.moc"
