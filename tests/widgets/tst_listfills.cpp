// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "ListContents.h"
#include "ListFills.h"
#include "Marks.h"
#include "ProgramValues.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "TempDatabase.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

// The lists and drop-downs as the fills leave them, on a library of the test's own.
class TestListFills : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function. Marks are cleared and a fresh database is
    // opened, so every test starts from an empty library and gets the style and list ids of its
    // own adds.
    void init();

    void fillSongViewFilters_data();
    void fillSongViewFilters();
    void fillSongViewColumns();
    void songListItemsFromAndIntoAView();
    void findSongRow();
    void selectComboEntry_data();
    void selectComboEntry();
    void emptyStyleFilterHoldsOnlyAll();
    void styleComboIsSortedWithPlaceholderFirst();
    void fillStyleComboSelects_data();
    void fillStyleComboSelects();
    void fillStyleList();
    void fillSongListComboSelects_data();
    void fillSongListComboSelects();
    void showMarks();

private:
    // Reassigned in init; the previous database is destroyed as the new one takes its place.
    std::unique_ptr<TempDatabase> m_db;
};

namespace {

// The styles of the song fills: HYMN (1), WORSHIP (2), a deleted one (3) and EMPTY (4).
constexpr int Hymn = 1;
constexpr int Worship = 2;
constexpr int DeletedStyle = 3;
constexpr int Empty = 4;

bool addSongStyles()
{
    // The styles get ids in adding order, matching the constants above, and then the third is
    // deleted. && stops at the first failed call, so the helper returns false for QVERIFY to
    // report.
    return AddStyle(QStringLiteral("HYMN")) && AddStyle(QStringLiteral("WORSHIP")) &&
           AddStyle(QStringLiteral("GONE")) && AddStyle(QStringLiteral("EMPTY")) &&
           DeleteStyle(DeletedStyle);
}

} // namespace

void TestListFills::init()
{
    programValues().UsedMarks.clear();
    programValues().SelectedMarks.clear();
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
}

void TestListFills::fillSongViewFilters_data()
{
    QTest::addColumn<int>("styleId"); // 0 for every style
    // "-" stands for no prefix in the rows below; an empty prefix also lists every title.
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("titles");

    // Titles in the order they are saved, which is the order an unfiltered fill shows them.
    const QStringList all = {
        "AMAZING GRACE", "BE THOU MY VISION", "blessed assurance", "100% JOY", "A_B",
        "AXB",           "O'ER THE HILLS"};
    QTest::newRow("no filter") << 0 << "-" << all;
    // Prefix matching ignores case: "B" and "b" both give "BE THOU MY VISION" and "blessed
    // assurance".
    QTest::newRow("prefix B, any case") << 0 << "B" << QStringList{all[1], all[2]};
    QTest::newRow("prefix b") << 0 << "b" << QStringList{all[1], all[2]};
    QTest::newRow("style only") << Hymn << "-" << QStringList{all[0], all[1]};
    QTest::newRow("style and prefix") << Hymn << "B" << QStringList{all[1]};
    // "AXB" is saved so that reading "_" as any character would add it as a second match. Likewise
    // "%" must match only itself.
    QTest::newRow("underscore is literal") << 0 << "A_" << QStringList{all[4]};
    QTest::newRow("percent is literal") << 0 << "100%" << QStringList{all[3]};
    QTest::newRow("apostrophe") << 0 << "O'" << QStringList{all[6]};
    QTest::newRow("no title matches") << 0 << "Z" << QStringList{};
    // EMPTY is a style but no song has it, so the view ends with no rows.
    QTest::newRow("style without songs") << Empty << "-" << QStringList{};
    QTest::newRow("empty prefix lists all") << 0 << "" << all;
}

void TestListFills::fillSongViewFilters()
{
    QFETCH(int, styleId);
    QFETCH(QString, prefix);
    QFETCH(QStringList, titles);
    QVERIFY(addSongStyles());
    // Style 0 means no style. "100% JOY" keeps a deleted style and still shows in unfiltered
    // fills.
    const QList<std::pair<const char *, int>> songs = {
        {"AMAZING GRACE", Hymn},  {"BE THOU MY VISION", Hymn},
        {"blessed assurance", 0}, {"100% JOY", DeletedStyle},
        {"A_B", Worship},         {"AXB", Worship},
        {"O'ER THE HILLS", 0}};
    for (const auto &[title, style] : songs)
        QVERIFY(SaveSong(QString::fromUtf8(title), QStringLiteral("C"), {}, {}, style, 0));

    SongListView view;
    // The stale row with tag 500 must be gone after the fill, so FillSongView replaces the rows
    // rather than appending.
    view.addRow(500, QStringLiteral("OLD ROW"), {}, {}, {});
    QVERIFY(FillSongView(&view, styleId, prefix));
    // "::" reaches the helper, which the local titles fetched above hides.
    QCOMPARE(::titles(&view), titles);
}

// Rows count from 1, and row 1 is the first song saved, with tag 1. Column 1 holds the key, column
// 2 the style name, and column 3 the fourth argument given to SaveSong.
void TestListFills::fillSongViewColumns()
{
    QVERIFY(addSongStyles());
    QVERIFY(SaveSong(QStringLiteral("STYLED"), QStringLiteral("G"), QStringLiteral("words"),
                     QStringLiteral("slow"), Hymn, 0));
    QVERIFY(SaveSong(QStringLiteral("PLAIN"), QStringLiteral("Unknown Key"), {}, {}, 0, 0));
    QVERIFY(SaveSong(QStringLiteral("ORPHAN"), QStringLiteral("A"), {}, QStringLiteral("n"),
                     DeletedStyle, 0));

    SongListView view;
    // The current row set before the fill survives it, and the fill selects no rows.
    view.setCurrentRow(0);
    QVERIFY(FillSongView(&view, 0, QStringLiteral("-")));
    QCOMPARE(view.rowCount(), 3);
    QCOMPARE(view.tag(1), 1);
    QCOMPARE(view.text(1), QStringLiteral("STYLED"));
    QCOMPARE(view.subItem(1, 1), QStringLiteral("G"));
    QCOMPARE(view.subItem(1, 2), QStringLiteral("HYMN"));
    QCOMPARE(view.subItem(1, 3), QStringLiteral("slow"));
    QCOMPARE(view.subItem(2, 2), QStringLiteral("< None >")); // style 0
    // "ORPHAN" is the third song saved, so its tag is 3. Its deleted style shows as "< None >",
    // like style 0.
    QCOMPARE(view.tag(3), 3);
    QCOMPARE(view.subItem(3, 2), QStringLiteral("< None >")); // deleted style
    QCOMPARE(view.currentRow(), 0);
    QVERIFY(view.selectedRows().isEmpty());
}

// A set list is saved from its view's rows, keys and all, and filled back in the same order; a
// fill replaces what the view held.
void TestListFills::songListItemsFromAndIntoAView()
{
    // The three songs get ids 1 to 3, and "SUNDAY" is list 1.
    for (const char *title : {"A", "B", "C"})
        QVERIFY(SaveSong(QString::fromUtf8(title), QStringLiteral("D"), {}, {}, 0, 0));
    QVERIFY(AddSongList(QStringLiteral("SUNDAY")));
    SongListView view;
    // Tags 3, 1, 2 differ from the id order, so a fill that reordered them would show.
    for (const int tag : {3, 1, 2})
        view.addRow(tag, {}, {}, {}, {});
    // The sung value is set on a local copy of row 1, and the whole list is written back with
    // setRows before SaveSongListItems stores the rows.
    SongRow keyed = view.rows().at(1);
    keyed.sung = {QStringLiteral("E"), 2};
    QList<SongRow> rows = view.rows();
    rows[1] = keyed;
    view.setRows(rows);
    QVERIFY(SaveSongListItems(&view, 1));

    SongListView filled;
    // A stale row with tag 9 must be replaced by the fill.
    filled.addRow(9, {}, {}, {}, {});
    QVERIFY(FillSongListItems(&filled, 1));
    QCOMPARE(tagsOf(filled), (QList<int>{3, 1, 2}));
    // Tags 3, 1, 2 give the titles of songs 3, 1 and 2.
    QCOMPARE(::titles(&filled), (QStringList{"C", "A", "B"}));
    QCOMPARE(filled.rows().at(1).sung, keyed.sung);

    // Saving an empty view empties the stored list, so the next fill leaves no rows.
    view.clearRows();
    QVERIFY(SaveSongListItems(&view, 1));
    QVERIFY(FillSongListItems(&filled, 1));
    QCOMPARE(filled.rowCount(), 0);
}

void TestListFills::findSongRow()
{
    SongListView view;
    // An empty view gives 0 with either flag.
    QCOMPARE(FindSongRow(&view, 7, false), 0);
    QCOMPARE(FindSongRow(&view, 7, true), 0);
    for (int tag : {3, 4, 5, 6, 7, 8, 7})
        view.addRow(tag, {}, {}, {}, {});
    // Rows count from 1: the first tag 7 sits in row 5 and tag 3 in row 1, while an absent tag
    // gives 0.
    QCOMPARE(FindSongRow(&view, 7, false), 5);
    QCOMPARE(FindSongRow(&view, 7, true), 1);
    QCOMPARE(FindSongRow(&view, 3, false), 1);
    QCOMPARE(FindSongRow(&view, 9, false), 0);
}

void TestListFills::selectComboEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("itemData");
    QTest::addColumn<int>("selected"); // entry index afterwards; the start is entry 1
    QTest::addColumn<bool>("clicked");

    // The combo starts on entry 1, the second "ALPHA" with data 20. A row expects a click only
    // when an entry gets selected.
    QTest::newRow("text") << "BETA" << -1 << 2 << true;
    QTest::newRow("text wins over item data") << "GAMMA" << 20 << 3 << true;
    // "beta" misses "BETA", and item data 30 is then not used: once text is given, only the text
    // decides.
    QTest::newRow("text is exact") << "beta" << 30 << 1 << false;
    // Two entries read "ALPHA", and the first, at index 0, is taken.
    QTest::newRow("first of equal texts") << "ALPHA" << -1 << 0 << true;
    QTest::newRow("item data") << "" << 30 << 3 << true;
    QTest::newRow("item data -1 does nothing") << "" << -1 << 1 << false;
    QTest::newRow("unknown item data") << "" << 99 << 1 << false;
    // Data 20 first appears at index 1, the current entry; selecting it again still emits
    // entryClicked.
    QTest::newRow("reselecting still clicks") << "" << 20 << 1 << true;
}

void TestListFills::selectComboEntry()
{
    QFETCH(QString, text);
    QFETCH(int, itemData);
    QFETCH(int, selected);
    QFETCH(bool, clicked);
    // Unsorted, so indices follow the adding order. The texts and the data each repeat once, so
    // the rows show which match wins.
    ComboBox combo;
    combo.addEntry(QStringLiteral("ALPHA"), 10);
    combo.addEntry(QStringLiteral("ALPHA"), 20);
    combo.addEntry(QStringLiteral("BETA"), 20);
    combo.addEntry(QStringLiteral("GAMMA"), 30);
    combo.setCurrentIndex(1);
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);

    SelectComboEntry(&combo, text, itemData);
    QCOMPARE(combo.currentIndex(), selected);
    QCOMPARE(clicks.size(), clicked ? 1 : 0);
}

void TestListFills::emptyStyleFilterHoldsOnlyAll()
{
    ComboBox combo(nullptr, true);
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);
    // On an empty library, true as the last argument gives only the "< ALL >" placeholder, with
    // data 0. It is selected, and that selection emits one click.
    QVERIFY(FillStyleCombo(&combo, 0, {}, true));
    QCOMPARE(entriesOf(combo), QStringList{QStringLiteral("< ALL >")});
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.entryData(0), 0);
    QCOMPARE(clicks.size(), 1);
}

void TestListFills::styleComboIsSortedWithPlaceholderFirst()
{
    // The ids follow the adding order: "worship" is 1, "1980S" 2, up to "ANTHEM" 5.
    for (const char *name : {"worship", "1980S", "Anthem", "BALLAD", "ANTHEM"})
        QVERIFY(AddStyle(QString::fromUtf8(name)));
    ComboBox combo(nullptr, true);
    // With false the placeholder is "< NONE >". The styles sort after it, with "Anthem" before
    // "ANTHEM" as added.
    QVERIFY(FillStyleCombo(&combo, 0, {}, false));
    QCOMPARE(entriesOf(combo),
             (QStringList{"< NONE >", "1980S", "Anthem", "ANTHEM", "BALLAD", "worship"}));
    // Index 1 holds "1980S", id 2, and index 5 holds "worship", id 1.
    QCOMPARE(combo.entryData(1), 2);
    QCOMPARE(combo.entryData(5), 1);
}

void TestListFills::fillStyleComboSelects_data()
{
    QTest::addColumn<int>("selectId");
    QTest::addColumn<QString>("selectText");
    QTest::addColumn<QString>("selected"); // "" when nothing is selected

    // The styles are SLOW 1, FAST 2, GONE 3 (deleted) and ROCK 'N' ROLL 4.
    QTest::newRow("0 selects the placeholder") << 0 << ""
                                               << "< ALL >";
    QTest::newRow("by id") << 2 << ""
                           << "FAST";
    QTest::newRow("by text") << -1 << "SLOW"
                             << "SLOW";
    QTest::newRow("text is exact") << -1 << "slow"
                                   << "";
    QTest::newRow("quotes in the text") << -1 << "ROCK 'N' ROLL"
                                        << "ROCK 'N' ROLL";
    QTest::newRow("-1 with empty text") << -1 << ""
                                        << "";
    QTest::newRow("deleted id") << 3 << ""
                                << "";
    QTest::newRow("unknown id") << 77 << ""
                                << "";
}

void TestListFills::fillStyleComboSelects()
{
    QFETCH(int, selectId);
    QFETCH(QString, selectText);
    QFETCH(QString, selected);
    QVERIFY(AddStyle(QStringLiteral("SLOW")));
    QVERIFY(AddStyle(QStringLiteral("FAST")));
    QVERIFY(AddStyle(QStringLiteral("GONE")));
    QVERIFY(DeleteStyle(3));
    QVERIFY(AddStyle(QStringLiteral("ROCK 'N' ROLL")));

    ComboBox combo(nullptr, true);
    // "OLD" must not survive the fill. The 4 entries are the placeholder and the three styles not
    // deleted.
    combo.addEntry(QStringLiteral("OLD"), 9);
    combo.setCurrentIndex(0);
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);
    // With -1 as the id the text makes the choice, matched exactly.
    QVERIFY(FillStyleCombo(&combo, selectId, selectText, true));
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.currentText(), selected);
    // The index is -1 exactly when no entry is selected.
    QCOMPARE(combo.currentIndex() == -1, selected.isEmpty());
    // Only a selection refills what depends on the drop-down.
    QCOMPARE(clicks.size(), selected.isEmpty() ? 0 : 1);
}

// Entries keep the adding order, so "B STYLE" comes first though it sorts after "A STYLE". Each
// item's Qt::UserRole holds the style id, the old item is gone and nothing is selected.
void TestListFills::fillStyleList()
{
    QVERIFY(AddStyle(QStringLiteral("B STYLE")));
    QVERIFY(AddStyle(QStringLiteral("A STYLE")));
    QListWidget list;
    list.addItem(QStringLiteral("OLD"));
    QVERIFY(FillStyleList(&list));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(0)->text(), QStringLiteral("B STYLE"));
    QCOMPARE(list.item(0)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(list.item(1)->data(Qt::UserRole).toInt(), 2);
    QVERIFY(list.selectedItems().isEmpty());
}

void TestListFills::fillSongListComboSelects_data()
{
    QTest::addColumn<int>("selectId");
    QTest::addColumn<QString>("selectText");
    QTest::addColumn<int>("selected"); // entry index, -1 for none

    // The lists are SUNDAY 1, EVENING 2, SUNDAY 3 and GONE 4 (deleted). Entries follow id order
    // after "< None >", so EVENING sits at index 2.
    QTest::newRow("0 selects < None >") << 0 << "" << 0;
    QTest::newRow("by id") << 2 << "" << 2;
    QTest::newRow("by name") << -1 << "EVENING" << 2;
    QTest::newRow("same name twice: the first") << -1 << "SUNDAY" << 1;
    QTest::newRow("unknown name") << -1 << "MONDAY" << -1;
    QTest::newRow("deleted list") << 4 << "" << -1;
}

void TestListFills::fillSongListComboSelects()
{
    QFETCH(int, selectId);
    QFETCH(QString, selectText);
    QFETCH(int, selected);
    for (const char *name : {"SUNDAY", "EVENING", "SUNDAY", "GONE"})
        QVERIFY(AddSongList(QString::fromUtf8(name)));
    QVERIFY(DeleteSongList(4));

    ComboBox combo;
    QSignalSpy clicks(&combo, &ComboBox::entryClicked);
    QVERIFY(FillSongListCombo(&combo, selectId, selectText));
    // "< None >" comes first, and with three lists left the count is 4.
    QCOMPARE(combo.itemText(0), QStringLiteral("< None >"));
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.currentIndex(), selected);
    // A click is emitted exactly when an entry is selected.
    QCOMPARE(clicks.size(), selected >= 0 ? 1 : 0);
}

void TestListFills::showMarks()
{
    SongListView view;
    // With no rows, ShowMarks leaves the view empty.
    ShowMarks(&view);
    QCOMPARE(view.rowCount(), 0);

    for (int tag : {1, 2, 3, 4, 2})
        view.addRow(tag, {}, {}, {}, {});
    // ShowMarks overwrites a colour set beforehand.
    view.setRowColour(4, UsedColour);
    // Tag 3 is both used and selected and gets UsedColour, so used wins over selected. Tag 2 is
    // selected in both its rows. The stray commas and "x" leave tags 1 and 4 unmarked.
    programValues().UsedMarks = QStringLiteral(",3,x");
    programValues().SelectedMarks = QStringLiteral("2,3,");
    ShowMarks(&view);
    QCOMPARE(colours(&view),
             (QList<int>{NoMarkColour, SelectedColour, UsedColour, NoMarkColour, SelectedColour}));
    // Model row 2, column 1 (tag 3, used) has a red foreground, and row 1, column 0 (tag 2,
    // selected) has a blue one.
    QCOMPARE(
        view.songModel()->data(view.songModel()->index(2, 1), Qt::ForegroundRole).value<QColor>(),
        QColor(Qt::red));
    QCOMPARE(
        view.songModel()->data(view.songModel()->index(1, 0), Qt::ForegroundRole).value<QColor>(),
        QColor(Qt::blue));
}

QTEST_MAIN(TestListFills)
#include "tst_listfills.moc"
