// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "ListFills.h"
#include "MainWindowFixture.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmPerform.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Fields of megabytes (a pasted file, a damaged import): the lists show their beginning, the
// tooltip the whole, and nothing stored is cut.
class TestLargeFields : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsShowTheBeginningAndTooltipsTheWhole();
    void renamingKeepsTheWholeName();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    QString m_huge; // 10 MB, ending in a mark that shows it is whole
};

namespace {

QString tooltip(const SongListView *view, int row, int column)
{
    return view->model()->index(row - 1, column).data(Qt::ToolTipRole).toString();
}

bool shownCut(const QString &shown, const QString &whole)
{
    return shown.size() == ListTextLimit + 1 && shown.endsWith(QChar(0x2026)) &&
           whole.startsWith(shown.chopped(1));
}

} // namespace

void TestLargeFields::init()
{
    m_huge = QString(10 * 1024 * 1024, u'X') + u"END"_s;
    m_fixture = std::make_unique<MainWindowFixture>();
    QVERIFY(m_fixture->makeDatabase({u"STYLE "_s + m_huge},
                                    {{0, u"TITLE "_s + m_huge, u"G"_s, {}, u"NOTES "_s + m_huge, 1},
                                     {0, u"SHORT"_s, u"A"_s, {}, u"plain"_s, 0}}));
    const int list = AddSongList(u"LIST "_s + m_huge);
    QVERIFY(list != 0);
    QVERIFY(saveSongListItems(list, {1, 2}));
    QVERIFY(m_fixture->openWindow());
}

void TestLargeFields::cleanup()
{
    m_fixture.reset();
}

void TestLargeFields::listsShowTheBeginningAndTooltipsTheWhole()
{
    frmPerform *window = m_fixture->window();
    auto *library = window->findChild<SongListView *>(u"lvwSongs"_s);
    auto *setList = window->findChild<SongListView *>(u"lvwSongList"_s);
    auto *styles = window->findChild<ComboBox *>(u"cboSongStyles"_s);
    auto *lists = window->findChild<ComboBox *>(u"cboSongList"_s);

    QCOMPARE(library->rowCount(), 2);
    const int big = library->tag(1) == 1 ? 1 : 2;
    const int small = 3 - big;
    // Title, style and notes of the big song: cut, whole in the tooltip.
    const struct
    {
        int column;
        QString whole;
    } fields[] = {{0, u"TITLE "_s + m_huge}, {2, u"STYLE "_s + m_huge}, {3, u"NOTES "_s + m_huge}};
    for (const auto &field : fields) {
        const QString shown =
            field.column == 0 ? library->text(big) : library->subItem(big, field.column);
        QVERIFY2(shownCut(shown, field.whole), qPrintable(QString::number(field.column)));
        QCOMPARE(tooltip(library, big, field.column), field.whole);
    }
    // Short fields are shown and tipped as they are.
    QCOMPARE(library->subItem(small, SongListView::NotesSubItem), u"plain"_s);
    QCOMPARE(tooltip(library, small, 0), u"SHORT"_s);

    // Drop-downs: the style and the list name cut, whole in the tooltip.
    QCOMPARE(styles->count(), 2);
    QVERIFY(shownCut(styles->itemText(1), u"STYLE "_s + m_huge));
    QCOMPARE(styles->itemData(1, Qt::ToolTipRole).toString(), u"STYLE "_s + m_huge);
    QCOMPARE(lists->count(), 2);
    QVERIFY(shownCut(lists->itemText(1), u"LIST "_s + m_huge));
    QCOMPARE(lists->itemData(1, Qt::ToolTipRole).toString(), u"LIST "_s + m_huge);

    // The set list, loaded from the list and added from the library, alike.
    lists->selectEntry(1);
    QCOMPARE(setList->rowCount(), 2);
    const int loaded = setList->tag(1) == 1 ? 1 : 2;
    QVERIFY(shownCut(setList->subItem(loaded, SongListView::NotesSubItem), u"NOTES "_s + m_huge));
    QCOMPARE(tooltip(setList, loaded, 3), u"NOTES "_s + m_huge);
    setList->clearRows();
    library->setCurrentRow(big);
    window->cmdAdd_Click();
    QVERIFY(shownCut(setList->text(1), u"TITLE "_s + m_huge));
    QCOMPARE(tooltip(setList, 1, 0), u"TITLE "_s + m_huge);
    QCOMPARE(tooltip(setList, 1, 2), u"STYLE "_s + m_huge);

    // Nothing stored was cut.
    Song song;
    QCOMPARE(FindSong(1, song), 1);
    QCOMPARE(song.SongTitle, u"TITLE "_s + m_huge);
    QCOMPARE(song.Notes, u"NOTES "_s + m_huge);
}

void TestLargeFields::renamingKeepsTheWholeName()
{
    frmPerform *window = m_fixture->window();
    auto *lists = window->findChild<ComboBox *>(u"cboSongList"_s);
    {
        const QSignalBlocker blocker(lists);
        lists->setCurrentIndex(1);
    }
    // The user accepts the name offered.
    m_fixture->prompter().answerInput(u"LIST "_s + m_huge);
    window->editSongList();
    QCOMPARE(m_fixture->prompter().asked().constFirst().defaultText, u"LIST "_s + m_huge);
    QCOMPARE(songListDescription(1).value_or(QString()), u"LIST "_s + m_huge);
}

QTEST_MAIN(TestLargeFields)
#include "tst_largefields.moc"
