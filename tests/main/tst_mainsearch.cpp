// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlphaTabBar.h"
#include "ComboBox.h"
#include "ListContents.h"
#include "MainWindowFixture.h"
#include "SearchField.h"
#include "SongListView.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// The main window's search field, with the style filter and the tabs it works with.
class TestMainSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingFiltersWithStyleAndTab();
    void searchLooksInTheWholeLibrary();
    void shortcutsFocusAndClear();
    void pagesFollowWhenScrolled();
    void selectAllAndAddAllTakeEveryMatch();
    void countSaysHowManyAndHowNarrowed();
    void sameTitlesShowTheirFirstLine();

private:
    // Each lookup goes by object name on every call, since init builds a new window for each test.
    frmPerform *window() const { return m_fixture->window(); }
    SongListView *library() const { return window()->findChild<SongListView *>(u"lvwSongs"_s); }
    SearchField *field() const { return window()->findChild<SearchField *>(u"txtSearch"_s); }

    // Made afresh in init and dropped in cleanup, so every test starts from the same three-song
    // library.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TestMainSearch::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    // Fields run id, title, key, words in RTF, notes and style id. Style 1 is HYMN and style 2 is
    // WORSHIP, so two songs are HYMN and one is WORSHIP. "gra" matches each song in a different
    // field: the first by title, the second by words, the third by notes.
    QList<Song> songs = {
        {0, u"Amazing Grace"_s, u"G"_s, u"{\\rtf1 how sweet the sound}"_s, {}, 1},
        {0, u"Blessed Assurance"_s, u"D"_s, u"{\\rtf1 grace and glory}"_s, {}, 2},
        {0, u"Come Thou Fount"_s, u"D"_s, u"{\\rtf1 tune my heart}"_s, u"grace notes"_s, 1},
    };
    QVERIFY(m_fixture->makeDatabase({u"HYMN"_s, u"WORSHIP"_s}, songs));
    QVERIFY(m_fixture->openWindow());
}

void TestMainSearch::cleanup()
{
    m_fixture.reset();
}

void TestMainSearch::typingFiltersWithStyleAndTab()
{
    QVERIFY(field());
    QCOMPARE(field()->placeholderText(), u"Search songs"_s);
    // The found column shows only while there is search text.
    QVERIFY(library()->isColumnHidden(SongListModel::FoundColumn));
    QTest::keyClicks(field(), u"gra"_s);
    QCOMPARE(titles(library()),
             (QStringList{u"Amazing Grace"_s, u"Blessed Assurance"_s, u"Come Thou Fount"_s}));
    QVERIFY(!library()->isColumnHidden(SongListModel::FoundColumn));
    // Row index 1 is Blessed Assurance, which matched only in its words, so the column shows the
    // words' text without the RTF braces and control word.
    QCOMPARE(library()->rows().at(1).found, u"grace and glory"_s);

    auto *styles = window()->findChild<ComboBox *>(u"cboSongStyles"_s);
    styles->selectEntry(styles->findEntryData(1));
    QCOMPARE(titles(library()), (QStringList{u"Amazing Grace"_s, u"Come Thou Fount"_s}));
    window()->findChild<AlphaTabBar *>(u"tabAlpha"_s)->setCurrentIndex(3); // "C"
    QCOMPARE(titles(library()), QStringList{u"Come Thou Fount"_s});

    // Clearing the search keeps the style and tab chosen while it ran, so only Come Thou Fount
    // stays.
    field()->clear();
    QCOMPARE(titles(library()), QStringList{u"Come Thou Fount"_s});
    QVERIFY(library()->isColumnHidden(SongListModel::FoundColumn));
}

// No style or tab left over from before narrows a search unseen: one begun sets them back to
// "< ALL >" and "-", and a list that shows every song after a save shows them so too.
void TestMainSearch::searchLooksInTheWholeLibrary()
{
    auto *styles = window()->findChild<ComboBox *>(u"cboSongStyles"_s);
    auto *tabs = window()->findChild<AlphaTabBar *>(u"tabAlpha"_s);
    // WORSHIP and M together match nothing, so the full list that follows can only come from the
    // search setting both filters back.
    styles->selectEntry(styles->findEntryData(2));
    tabs->setCurrentIndex(13); // "M"
    QVERIFY(titles(library()).isEmpty());
    QTest::keyClicks(field(), u"grace"_s);
    QCOMPARE(styles->currentText(), u"< ALL >"_s);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(titles(library()),
             (QStringList{u"Amazing Grace"_s, u"Blessed Assurance"_s, u"Come Thou Fount"_s}));

    // Narrowed while searching, it stays narrowed as the words change.
    styles->selectEntry(styles->findEntryData(1));
    // Backspace leaves "grac", which still matches all three songs; only the HYMN choice narrows
    // the result.
    QTest::keyClick(field(), Qt::Key_Backspace);
    QCOMPARE(titles(library()), (QStringList{u"Amazing Grace"_s, u"Come Thou Fount"_s}));

    // The song editor's save shows every song: the filters say so.
    tabs->setCurrentIndex(3); // "C"
    // Called directly, as the song editor's save does.
    window()->showAllSongs();
    QCOMPARE(styles->currentText(), u"< ALL >"_s);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(field()->text(), QString());
    QCOMPARE(titles(library()).size(), 3);
    // A style chosen before a search does not hide what it finds: a HYMN song, under WORSHIP.
    styles->selectEntry(styles->findEntryData(2));
    // Typing starts a new search and so resets WORSHIP, which is why the HYMN song is found.
    QTest::keyClicks(field(), u"tune"_s);
    QCOMPARE(titles(library()), QStringList{u"Come Thou Fount"_s});
}

void TestMainSearch::shortcutsFocusAndClear()
{
    // Ctrl+F is sent to the window while the library holds focus, so the shortcut has to reach the
    // field from elsewhere. Escape then empties the field and hands focus back to the library.
    library()->setFocus();
    QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field()->hasFocus());
    QTest::keyClicks(field(), u"sweet"_s);
    QCOMPARE(titles(library()), QStringList{u"Amazing Grace"_s});
    QTest::keyClick(field(), Qt::Key_Escape);
    QCOMPARE(field()->text(), QString());
    QCOMPARE(titles(library()).size(), 3);
    QVERIFY(library()->hasFocus());
}

void TestMainSearch::pagesFollowWhenScrolled()
{
    // Zero-padded numbers make title order equal number order, so the last row is Song 249. All
    // 250 songs share the word "common", which none of the three songs from init contains.
    for (int i = 0; i < 250; ++i)
        QVERIFY(SaveSong(u"Song %1"_s.arg(i, 3, 10, QLatin1Char('0')), {}, u"common"_s, {}, 0, 0));
    field()->setText(u"common"_s);
    // Fewer rows than matches shows the results arrive in pages. Fetching until canFetchMore is
    // false loads the rest.
    QVERIFY(library()->rowCount() < 250);
    while (library()->songModel()->canFetchMore({}))
        library()->songModel()->fetchMore({});
    QCOMPARE(library()->rowCount(), 250);
    // text() counts rows from 1, so row 250 is the last one.
    QCOMPARE(library()->text(250), u"Song 249"_s);
}

void TestMainSearch::selectAllAndAddAllTakeEveryMatch()
{
    // The songs are stored without waiting for the disk each time.
    QSqlQuery(QSqlDatabase::database(mainConnectionName())).exec(u"PRAGMA synchronous = OFF"_s);
    for (int i = 0; i < 250; ++i)
        QVERIFY(SaveSong(u"Song %1"_s.arg(i, 3, 10, QLatin1Char('0')), {}, u"common"_s, {}, 0, 0));
    field()->setText(u"common"_s);
    QVERIFY(library()->rowCount() < 250);
    // Select All takes the pages not yet shown too.
    library()->setFocus();
    QTest::keyClick(library(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(library()->selectedRows().size(), 250);
    // Clearing and retyping the search starts the paging over, so Add All below also faces rows
    // not yet fetched.
    field()->setText({});
    field()->setText(u"common"_s);
    QVERIFY(library()->rowCount() < 250);
    window()->findChild<QPushButton *>(u"cmdAddAll"_s)->click();
    auto *setList = window()->findChild<SongListView *>(u"lvwSongList"_s);
    QCOMPARE(setList->rowCount(), 250);
    QCOMPARE(setList->text(250), u"Song 249"_s);
    // Each song once, also when added again.
    window()->findChild<QPushButton *>(u"cmdAddAll"_s)->click();
    QCOMPARE(setList->rowCount(), 250);
}

void TestMainSearch::countSaysHowManyAndHowNarrowed()
{
    auto *count = window()->findChild<QLabel *>(u"lblSearchCount"_s);
    QVERIFY(count);
    QCOMPARE(count->text(), QString());
    QTest::keyClicks(field(), u"grace"_s);
    // QTRY_COMPARE retries until the text matches, since the count may be set after the keystrokes
    // return. The text names each filter that narrows the matches.
    QTRY_COMPARE(count->text(), u"3 songs match"_s);
    auto *styles = window()->findChild<ComboBox *>(u"cboSongStyles"_s);
    styles->selectEntry(styles->findEntryData(1));
    QTRY_COMPARE(count->text(), u"2 songs match (style HYMN)"_s);
    window()->findChild<AlphaTabBar *>(u"tabAlpha"_s)->setCurrentIndex(3); // "C"
    // One match takes the singular "song matches".
    QTRY_COMPARE(count->text(), u"1 song matches (style HYMN, titles from C)"_s);
    // The search becomes "grace nowhere", which matches nothing while the filters stay named.
    QTest::keyClicks(field(), u" nowhere"_s);
    QTRY_COMPARE(count->text(), u"0 songs match (style HYMN, titles from C)"_s);
    field()->clear();
    QTRY_COMPARE(count->text(), QString());
}

// Listed next to each other, songs of one title show their first lines; a title of its own
// shows alone.
void TestMainSearch::sameTitlesShowTheirFirstLine()
{
    QVERIFY(
        SaveSong(u"Hallelujah"_s, {}, u"{\\rtf1 Your love is steady\\par and sure}"_s, {}, 0, 0));
    QVERIFY(SaveSong(u"HALLELUJAH"_s, {}, u"{\\rtf1 \\par Praise the Lord}"_s, {}, 0, 0));
    QVERIFY(SaveSong(u"Hallelujah Chorus"_s, {}, u"{\\rtf1 King of kings}"_s, {}, 0, 0));
    // The rows are sorted before comparing so the check does not depend on how the two same-titled
    // songs are ordered against each other.
    const auto shown = [this] {
        QStringList result;
        const QAbstractItemModel *model = library()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            result.append(model->index(row, 0).data().toString());
        result.sort();
        return result;
    };
    // The two titles equal apart from case each get an em dash and their first line of words. The
    // second song's words start with \par, so the first line with text, "Praise the Lord", is
    // shown. Hallelujah Chorus has a title of its own and shows alone.
    QStringList expected = {u"HALLELUJAH \u2014 Praise the Lord"_s,
                            u"Hallelujah \u2014 Your love is steady"_s, u"Hallelujah Chorus"_s};
    expected.sort();
    QTest::keyClicks(field(), u"hallelujah"_s);
    QCOMPARE(shown(), expected);
    field()->clear();
    // With the search cleared the three songs from init join the list, and the two Hallelujah
    // rows, still next to each other, keep their first lines.
    expected += {u"Amazing Grace"_s, u"Blessed Assurance"_s, u"Come Thou Fount"_s};
    expected.sort();
    QCOMPARE(shown(), expected);
}

QTEST_MAIN(TestMainSearch)
#include "tst_mainsearch.moc"
