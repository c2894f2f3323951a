// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListContents.h"
#include "ProgramSettings.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "SongbookColumn.h"
#include "TempDatabase.h"
#include "Twips.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds count rows whose tag equals their 1-based position, titled "SONG 1" onwards, so a test
// can read the list's order back as a list of tags. A count of zero or less gives an empty list.
QList<SongRow> numberedRows(int count)
{
    QList<SongRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({i,
                     QStringLiteral("SONG %1").arg(i),
                     QStringLiteral("C"),
                     QStringLiteral("< None >"),
                     {},
                     0});
    return rows;
}

} // namespace

class TestSongListView : public QObject
{
    Q_OBJECT

private slots:
    void modelPassesTheTesterThroughEveryChange();
    void rowsAreNumberedFromOne();
    void moveRow_data();
    void moveRow();
    void selection();
    void replacingRowsTellsOnlyWhatChanged();
    void headingsAndHiddenColumns();
    void songbookNumbersOnRequest();
};

// Drives every kind of change through the model while QAbstractItemModelTester watches it. In
// QtTest mode the tester fails this test on any inconsistent signal, index or row count.
void TestSongListView::modelPassesTheTesterThroughEveryChange()
{
    SongListView view;
    QAbstractItemModelTester tester(view.songModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    view.setRows(numberedRows(50));
    view.addRow(51, QStringLiteral("LAST"), {}, {}, {});
    // 50 set plus 1 added makes 51 rows. Removing the first leaves 50, and removing row 50 takes
    // the last. That leaves 49 rows, which is why setRowColours below gets exactly 49 colours.
    view.removeRow(1);
    view.removeRow(50);
    view.moveRow(1, 10);
    view.moveRow(10, 1);
    view.setRowColour(3, 255);
    view.setRowColours(QList<int>(49, 16711680));
    // Sets numbers, sorts on that column, then changes a number again, so the tester also sees
    // data change while the model is sorted.
    view.songModel()->setSongbookNumbers({{3, QStringLiteral("12")}});
    view.songModel()->sort(SongListModel::SongbookColumn);
    view.songModel()->setSongbookNumbers({{4, QStringLiteral("7")}});
    view.setHeadings({QStringLiteral("Title")}, {});
    view.clearRows();
    QCOMPARE(view.rowCount(), 0);
}

// The view's row API counts from 1. addRow returns the new row's number, and subItem 1 to 3 give
// the key, style and notes in the order they were passed.
void TestSongListView::rowsAreNumberedFromOne()
{
    SongListView view;
    QCOMPARE(view.addRow(7, QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("HYMN"),
                         QStringLiteral("n")),
             1);
    QCOMPARE(view.addRow(8, QStringLiteral("B"), {}, {}, {}), 2);
    QCOMPARE(view.tag(1), 7);
    QCOMPARE(view.text(1), QStringLiteral("A"));
    QCOMPARE(view.subItem(1, 1), QStringLiteral("G"));
    QCOMPARE(view.subItem(1, 2), QStringLiteral("HYMN"));
    QCOMPARE(view.subItem(1, 3), QStringLiteral("n"));
    QCOMPARE(view.rowColour(2), 0);

    // Model indexes count from 0, so view row 1 is model row 0. Its tag is carried in Qt::UserRole
    // of column 0.
    const QModelIndex title = view.songModel()->index(0, 0);
    QCOMPARE(title.data(Qt::UserRole).toInt(), 7);
    QCOMPARE(view.songModel()->index(0, 2).data().toString(), QStringLiteral("HYMN"));

    view.removeRow(1);
    QCOMPARE(tagsOf(view), QList<int>{8});
    // Removing a row number past the end leaves the list unchanged rather than failing.
    view.removeRow(5); // no such row: nothing happens
    QCOMPARE(view.rowCount(), 1);
}

// from and to are 1-based. Swapping neighbours gives the same order whichever way it is done. A
// target past the end (5 of 4) or a source of 0 is ignored, so the order stays 1, 2, 3, 4.
void TestSongListView::moveRow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("tags");

    QTest::newRow("down one") << 2 << 3 << QList<int>{1, 3, 2, 4};
    QTest::newRow("up one") << 3 << 2 << QList<int>{1, 3, 2, 4};
    QTest::newRow("first to last") << 1 << 4 << QList<int>{2, 3, 4, 1};
    QTest::newRow("last to first") << 4 << 1 << QList<int>{4, 1, 2, 3};
    QTest::newRow("onto itself") << 2 << 2 << QList<int>{1, 2, 3, 4};
    QTest::newRow("beyond the end") << 2 << 5 << QList<int>{1, 2, 3, 4};
    QTest::newRow("row 0") << 0 << 2 << QList<int>{1, 2, 3, 4};
}

void TestSongListView::moveRow()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, tags);
    SongListView view;
    view.setRows(numberedRows(4));
    view.moveRow(from, to);
    QCOMPARE(tagsOf(view), tags);
}

// Row 0 stands for no current row: a fresh list reports 0, and setting 0 clears the selection.
void TestSongListView::selection()
{
    SongListView view;
    view.setRows(numberedRows(5));
    QCOMPARE(view.currentRow(), 0);
    QVERIFY(view.selectedRows().isEmpty());

    view.setCurrentRow(2);
    QCOMPARE(view.currentRow(), 2);
    QCOMPARE(view.selectedRows(), QList<int>{2});

    // Several rows at once, as a user's Ctrl-click would.
    view.selectionModel()->select(view.songModel()->index(4, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.selectionModel()->select(view.songModel()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(view.selectedRows(), (QList<int>{1, 2, 5}));
    QVERIFY(view.isRowSelected(5));
    QVERIFY(!view.isRowSelected(3));
    QVERIFY(!view.isRowSelected(0));

    view.setCurrentRow(0);
    QCOMPARE(view.currentRow(), 0);
    QVERIFY(view.selectedRows().isEmpty());

    // A refill selects nothing.
    view.setCurrentRow(3);
    // Refilling with setRows drops both the current row and the selection, even when the old
    // current row (3) still exists.
    view.setRows(numberedRows(3));
    QCOMPARE(view.currentRow(), 0);
    QVERIFY(view.selectedRows().isEmpty());
}

// A search refilled at each keystroke repaints the rows that changed, not the whole list.
void TestSongListView::replacingRowsTellsOnlyWhatChanged()
{
    SongListView view;
    const QAbstractItemModel *model = view.songModel();
    // The tester runs alongside the spies, so the fine-grained signals must also keep the model
    // consistent.
    QAbstractItemModelTester tester(view.songModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    view.setRows(numberedRows(5));
    view.setCurrentRow(2);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

    QList<SongRow> rows = numberedRows(5);
    rows[3].text = QStringLiteral("OTHER");
    // Only model row 3 (tag 4) differs. Yet a single dataChanged covers rows 2 to 4, and no reset
    // or row signals are sent.
    view.replaceRows(rows);
    QCOMPARE(view.rows(), rows);
    QCOMPARE(changed.size(), 1);
    // The neighbours too: a title shows its first line beside a song of the same title.
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 4);
    // replaceRows clears the current row and the selection just as setRows does.
    QCOMPARE(view.currentRow(), 0);
    QVERIFY(view.selectedRows().isEmpty());

    // Going from 5 to 3 rows must come as one rowsRemoved signal, and going to 6 as one
    // rowsInserted signal.
    view.replaceRows(numberedRows(3));
    QCOMPARE(view.rows(), numberedRows(3));
    QCOMPARE(removed.size(), 1);
    view.replaceRows(numberedRows(6));
    QCOMPARE(view.rows(), numberedRows(6));
    QCOMPARE(inserted.size(), 1);
    // Identical rows send nothing, so the dataChanged count stays at the 1 recorded earlier. The
    // list is never reset at any point.
    view.replaceRows(numberedRows(6));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(reset.size(), 0);
}

// Widths are given in twips. A width of 0 hides its column, and any other width becomes pixels
// through twipsToPixelsX.
void TestSongListView::headingsAndHiddenColumns()
{
    SongListView view;
    view.setHeadings({QStringLiteral("Title"), QStringLiteral("Key"), QStringLiteral("Style"),
                      QStringLiteral("Notes")},
                     {3000, 0, 2000, 0});
    QCOMPARE(view.songModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Style"));
    QVERIFY(!view.isColumnHidden(0));
    QVERIFY(view.isColumnHidden(1));
    QVERIFY(view.isColumnHidden(3));
    QCOMPARE(view.columnWidth(0), twipsToPixelsX(3000));
    QCOMPARE(view.columnWidth(2), twipsToPixelsX(2000));
}

// Off at first; switched on from the header's menu, for every library list from then on; the
// numbers sort by value and follow the library as the list is filled again.
void TestSongListView::songbookNumbersOnRequest()
{
    TempDatabase db;
    QVERIFY(db.open());
    // Four songs: Hymns 120, Hymns 12, an unnumbered book plus Hymns 9, and no book at all. This
    // lets the sort show that numbers order by value (9, 12, 120) rather than as text, with the
    // empty one last.
    const QList<QList<SongbookEntry>> books = {
        {{"Hymns", "120"}}, {{"Hymns", "12"}}, {{"Mission Praise", ""}, {"Hymns", "9"}}, {}};
    for (int i = 0; i < books.size(); ++i) {
        SongDetailValues details;
        details.songbooks = books.at(i);
        QVERIFY(SaveSongWithDetails({0, QStringLiteral("SONG %1").arg(i + 1), "C", "", "", 0, 0},
                                    details, AnyRevision, nullptr, nullptr));
    }
    SongListView view;
    view.setHeadings({"Title", "Key", "Style", "Notes"}, {3000, 800, 2000, 0});
    new SongbookColumn(&view);
    view.setSortingEnabled(true);
    view.setRows(*songRows(0, ""));
    const auto shown = [&view] {
        QStringList rows;
        for (int row = 0; row < view.rowCount(); ++row)
            rows.append(
                view.songModel()->songRow(row).text + u'|' +
                view.songModel()->index(row, SongListModel::SongbookColumn).data().toString());
        return rows;
    };
    // With the setting still off, the songbook column starts hidden.
    QVERIFY(view.isColumnHidden(SongListModel::SongbookColumn));

    // The toggle is found by object name among the header's children. It must also be one of the
    // header's actions, because the ActionsContextMenu policy is what puts it on the header's
    // right-click menu.
    auto *menu = view.header()->findChild<QAction *>(QStringLiteral("mnSongbookColumn"));
    QVERIFY(menu && view.header()->actions().contains(menu));
    QCOMPARE(view.header()->contextMenuPolicy(), Qt::ActionsContextMenu);
    // Triggering turns the column on and stores "1" for the setting.
    menu->trigger();
    QVERIFY(!view.isColumnHidden(SongListModel::SongbookColumn));
    QCOMPARE(readSetting(SettingKey::ShowSongbookNumbers), QStringLiteral("1"));
    view.sortByColumn(SongListModel::SongbookColumn, Qt::AscendingOrder);
    QCOMPARE(shown(), QStringList({"SONG 3|9", "SONG 2|12", "SONG 1|120", "SONG 4|"}));

    SongDetailValues numbered;
    numbered.songbooks = {{"Hymns", "7"}};
    // After the ascending sort, model row 3 is SONG 4, the one without a number. Giving it Hymns 7
    // and refilling keeps the sort, so it moves to the top.
    QVERIFY(SaveSongDetails(view.songModel()->songRow(3).tag, numbered));
    view.setRows(*songRows(0, ""));
    QCOMPARE(shown().first(), QStringLiteral("SONG 4|7"));

    // A view created after the setting was switched on shows the column at once, without any menu
    // action.
    SongListView other;
    new SongbookColumn(&other);
    QVERIFY(!other.isColumnHidden(SongListModel::SongbookColumn));
    // Triggering again toggles the column off and stores "0".
    menu->trigger();
    QVERIFY(view.isColumnHidden(SongListModel::SongbookColumn));
    QCOMPARE(readSetting(SettingKey::ShowSongbookNumbers), QStringLiteral("0"));
}

// Creates the application object that the widgets need, then runs each private slot as a test.
QTEST_MAIN(TestSongListView)
#include "tst_songlistview.moc"
