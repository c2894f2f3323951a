// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "MainWindowFixture.h"
#include "MainWindowHelpers.h"
#include "ModalDriver.h"
#include "PerformanceValues.h"
#include "QtPrinter.h"
#include "RichTextBox.h"
#include "SetListDraft.h"
#include "SongUsage.h"
#include "frmExport.h"
#include "frmJumpToSong.h"
#include "frmPrint.h"
#include "frmShowSong.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A chord line in red over words in black.
QString words(const char *chords)
{
    return u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red255"
           "\\green0\\blue0;}\\f0\\fs20\\cf2\\b "_s +
           QLatin1String(chords) + u"\\par\\cf1\\b0 Sing praise\\par}"_s;
}

// The text pdftotext reads from file; "" when it could not be run.
QString pdfText(const QString &file)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The set list's rows sung in keys of their own: changed from the row, kept with the list, and
// used wherever the set is used, the stored songs staying as they are.
//
// The library: 1 AMAZING GRACE (G Major, capo 0), 2 BE STILL (D Major), 3 COME THOU FOUNT
// (Eb Major), 4 DAY BY DAY (Unknown Key).
class TestSetListKeys : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keysChangedFromTheRow();
    void savedReloadedPerformedPrintedExported();
    void keyLastSungIsOffered();
    void draftKeepsTheKeys();

private:
    frmPerform *window() const { return m_fixture->window(); }
    template <typename T> T *child(const char *name) const
    {
        T *found = window()->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    SongListView *songs() const { return child<SongListView>("lvwSongs"); }
    SongListView *setList() const { return child<SongListView>("lvwSongList"); }
    QStringList keyColumn() const
    {
        QStringList keys;
        for (int row = 1; row <= setList()->rowCount(); ++row)
            keys.append(setList()->model()->index(row - 1, 1).data().toString());
        return keys;
    }
    void addAll() const { child<QPushButton>("cmdAddAll")->click(); }
    // The set-list menu's entry of that caption (in a submenu when submenu is given), on the
    // rows selected.
    void chooseFromMenu(const QString &caption, const char *submenu = nullptr) const;
    void checkStoredSongsUnchanged() const;

    std::unique_ptr<MainWindowFixture> m_fixture;
    QList<Song> m_library;
};

void TestSetListKeys::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_library = {
        {.SongTitle = u"AMAZING GRACE"_s,
         .SongKey = u"G Major"_s,
         .Words = words("G  C  D"),
         .Notes = {}},
        {.SongTitle = u"BE STILL"_s,
         .SongKey = u"D Major"_s,
         .Words = words("D  G/B  A"),
         .Notes = {}},
        {.SongTitle = u"COME THOU FOUNT"_s,
         .SongKey = u"Eb Major"_s,
         .Words = words("Eb  Ab"),
         .Notes = {}},
        {.SongTitle = u"DAY BY DAY"_s,
         .SongKey = u"Unknown Key"_s,
         .Words = words("C  F"),
         .Notes = {}},
    };
    QVERIFY(m_fixture->makeDatabase({}, m_library));
    QVERIFY(SaveSongCapo(2, 3));
    QVERIFY(m_fixture->openWindow());
}

void TestSetListKeys::cleanup()
{
    m_fixture->deleteWindow();
    const int unused = m_fixture->prompter().unusedAnswers();
    m_fixture.reset();
    QCOMPARE(unused, 0);
}

void TestSetListKeys::chooseFromMenu(const QString &caption, const char *submenu) const
{
    auto *menu = window()->findChild<QMenu *>(u"mnSetListContext"_s);
    QVERIFY(menu);
    if (submenu)
        menu = menu->findChild<QMenu *>(QLatin1String(submenu));
    QVERIFY(menu);
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == caption) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(u"no menu entry "_s + caption));
}

void TestSetListKeys::checkStoredSongsUnchanged() const
{
    for (int id = 1; id <= m_library.size(); ++id) {
        Song stored;
        QCOMPARE(FindSong(id, stored), 1);
        QCOMPARE(stored.SongKey, m_library.at(id - 1).SongKey);
        QCOMPARE(stored.Words, m_library.at(id - 1).Words);
        QCOMPARE(stored.Revision, 0);
    }
}

// The keyboard, the drop-down in the key column and the context menu each set the key; a song
// with no key of its own has nothing to move from.
void TestSetListKeys::keysChangedFromTheRow()
{
    addAll();
    QCOMPARE(keyColumn(),
             QStringList({u"G Major"_s, u"D Major"_s, u"Eb Major"_s, u"Unknown Key"_s}));

    setList()->setFocus();
    selectRows(setList(), {1, 4});
    QTest::keyClick(setList(), Qt::Key_Plus, Qt::ShiftModifier);
    QCOMPARE(keyColumn().at(0), u"Ab Major"_s);
    QTest::keyClick(setList(), Qt::Key_Minus);
    QTest::keyClick(setList(), Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(keyColumn().at(0), u"F# Major"_s);
    QCOMPARE(keyColumn().at(3), u"Unknown Key"_s);

    // The drop-down in place: the choice is taken at once.
    const QModelIndex second = setList()->model()->index(1, 1);
    setList()->edit(second);
    auto *combo = setList()->findChild<QComboBox *>(u"cboSungKey"_s);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), u"D Major"_s);
    const int e = combo->findText(u"E Major"_s);
    combo->setCurrentIndex(e);
    emit combo->activated(e);
    QCOMPARE(keyColumn().at(1), u"E Major"_s);
    // No drop-down for a song without a key.
    setList()->edit(setList()->model()->index(3, 1));
    QVERIFY(!setList()->findChild<QComboBox *>(u"cboSungKey"_s) ||
            !setList()->findChild<QComboBox *>(u"cboSungKey"_s)->isVisible());

    selectRows(setList(), {3});
    chooseFromMenu(u"C Major"_s, "mnSetListKey");
    chooseFromMenu(u"2"_s, "mnSetListCapo");
    QCOMPARE(keyColumn().at(2), u"C Major, capo 2"_s);
    // Choosing the song's own key again leaves the capo of the row.
    chooseFromMenu(u"Eb Major"_s, "mnSetListKey");
    QCOMPARE(keyColumn().at(2), u"Eb Major, capo 2"_s);
    QCOMPARE(setList()->songModel()->songRow(2).sung, (SungKey{QString(), 2}));
    selectRows(setList(), {1, 2, 3});
    chooseFromMenu(u"Song's Own Key and Capo"_s);
    QCOMPARE(keyColumn(),
             QStringList({u"G Major"_s, u"D Major"_s, u"Eb Major"_s, u"Unknown Key"_s}));
    checkStoredSongsUnchanged();
}

// Three rows in other keys and one with a capo of its own: the list keeps them through a save
// and a reload, counts a change of key as unsaved work, and performs, prints and exports them in
// those keys; the usage history records them.
void TestSetListKeys::savedReloadedPerformedPrintedExported()
{
    ScriptedPrompter &prompter = m_fixture->prompter();
    addAll();
    auto *builderView = setList();
    selectRows(builderView, {1});
    chooseFromMenu(u"A Major"_s, "mnSetListKey");
    selectRows(builderView, {2});
    chooseFromMenu(u"C Major"_s, "mnSetListKey");
    selectRows(builderView, {3});
    chooseFromMenu(u"F Major"_s, "mnSetListKey");
    selectRows(builderView, {4});
    chooseFromMenu(u"5"_s, "mnSetListCapo");
    const QStringList keys = {u"A Major"_s, u"C Major"_s, u"F Major"_s, u"Unknown Key, capo 5"_s};
    QCOMPARE(keyColumn(), keys);

    prompter.answerMessage(QMessageBox::Yes);
    prompter.answerInput(u"sunday"_s);
    prompter.answerMessage(QMessageBox::Ok);
    TRIGGER(window(), "mnListSave");
    QVERIFY(prompter.askedMessage(u"Song List saved successfully!"_s));

    // Cleared without a question (all is saved), then loaded again.
    child<QPushButton>("cmdRemoveAll")->click();
    QCOMPARE(builderView->rowCount(), 0);
    auto *lists = child<ComboBox>("cboSongList");
    lists->selectEntry(0);
    lists->selectEntry(lists->findText(u"SUNDAY"_s));
    QCOMPARE(keyColumn(), keys);

    // A key changed after the save is work to lose.
    setList()->setFocus();
    selectRows(builderView, {1});
    QTest::keyClick(builderView, Qt::Key_Plus);
    QCOMPARE(keyColumn().at(0), u"Bb Major"_s);
    prompter.answerMessage(QMessageBox::No);
    child<QPushButton>("cmdRemoveAll")->click();
    QCOMPARE(builderView->rowCount(), 4);
    QTest::keyClick(builderView, Qt::Key_Minus);
    QCOMPARE(keyColumn(), keys);

    // The jump dialog names each row's key.
    PerformanceValues values;
    values.SongList = builderView->rows();
    frmJumpToSong jump(values);
    auto *jumpList = jump.findChild<SongListView *>(u"lvwSongList"_s);
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(jumpList->subItem(row, 1), keys.at(row - 1));

    // Performed: each song in its row's key, with the capo where set; the next line names the key.
    QStringList titles;
    QStringList chords;
    QStringList nextLines;
    const auto shown = [&](QWidget *w) {
        auto *view = qobject_cast<frmShowSong *>(w);
        QVERIFY(view);
        titles << view->findChild<QLabel *>(u"lblTitle"_s)->text();
        chords << view->rtfWords()->document()->firstBlock().text().simplified();
        nextLines << view->findChild<QLabel *>(u"lblNextSong"_s)->text();
        for (int tick = 0; tick < 10; ++tick)
            view->tmrUsed_Timer();
        view->findChild<QPushButton *>(u"cmdNext"_s)->click();
    };
    child<QCheckBox>("chkAutoUsed")->setChecked(true);
    ModalDriver driver({shown, shown, shown, shown});
    // Saved: the list performed to its end is cleared without a question.
    child<QPushButton>("cmdPerform")->click();
    QVERIFY(driver.done());
    QCOMPARE(titles.at(0), u"AMAZING GRACE (in A Major)"_s);
    QCOMPARE(titles.at(1), u"BE STILL (in C Major)  Capo 3"_s);
    QCOMPARE(titles.at(3), u"DAY BY DAY (in Unknown Key)  Capo 5"_s);
    QCOMPARE(chords.at(0), u"A D E"_s);
    // BE STILL in C with the song's capo on 3: C F/A G sound, played as A D/F# E.
    QCOMPARE(chords.at(1), u"A D/F# E"_s);
    // Moved to F, named sharp as the editor's transposition names them.
    QCOMPARE(chords.at(2), u"F A#"_s);
    QCOMPARE(nextLines.at(0), u"Next Song: BE STILL (in C Major)"_s);
    checkStoredSongsUnchanged();

    // The usage history has the keys sung.
    const std::optional<QList<UsageCount>> counts = usageCounts(
        QDateTime::currentDateTimeUtc().addDays(-1), QDateTime::currentDateTimeUtc().addDays(1));
    QVERIFY(counts);
    QMap<int, QString> sung;
    for (const UsageCount &count : *counts)
        sung.insert(count.songId, count.lastKey);
    QCOMPARE(sung,
             (QMap<int, QString>{
                 {1, u"A Major"_s}, {2, u"C Major"_s}, {3, u"F Major"_s}, {4, u"Unknown Key"_s}}));

    // Printed to PDF: the contents page and the songs, in the rows' keys.
    lists->selectEntry(lists->findText(u"SUNDAY"_s));
    QCOMPARE(keyColumn(), keys);
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (package poppler-utils) is not installed: scripts/install-deps.sh");
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    for (const int items : {int(frmPrint::ContentsPage), int(frmPrint::SongListSongs)}) {
        frmPrint print({songs()->rows(), {}, builderView->rows(), u"SUNDAY"_s}, nullptr,
                       [] { return std::make_shared<QtPrinter>([] { return QString(); }); });
        print.optPrint(items)->setChecked(true);
        print.chkPrintChords()->setChecked(true);
        print.chkPrintDetails()->setChecked(true);
        prompter.answerMessage(QMessageBox::Ok);
        print.cmdOK_Click();
    }
    QString printed;
    const QStringList files = documents.entryList({u"*.pdf"_s}, QDir::Files);
    for (const QString &file : files)
        printed += pdfText(documents.filePath(file));
    // Runs of blanks as pdftotext lays them out do not matter here.
    printed = printed.simplified();
    for (const QString &line :
         {u"1. AMAZING GRACE Key A Major"_s, u"2. BE STILL Key C Major Capo 3"_s,
          u"3. COME THOU FOUNT Key F Major"_s, u"4. DAY BY DAY Key Unknown Key Capo 5"_s,
          u"AMAZING GRACE (in A Major - < None > style) A D E Sing praise"_s,
          u"COME THOU FOUNT (in F Major - < None > style) F A# Sing praise"_s})
        QVERIFY2(printed.contains(line), qPrintable(line + u"\n"_s + printed));

    // Exported: each song's file in its row's key.
    QTemporaryDir folder;
    frmExport exporter(builderView->rows(), nullptr, frmExport::Rows::SetList);
    exporter.optExport(int(ExportKind::PlainText))->setChecked(true);
    exporter.findChild<QLineEdit *>(u"txtExportPath"_s)->setText(folder.path());
    prompter.answerMessage(QMessageBox::Ok);
    exporter.cmdOK_Click();
    QFile exported(folder.filePath(u"COME THOU FOUNT.txt"_s));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(exported.readAll()).split(u"\r\n"_s);
    QCOMPARE(lines.at(1), u"F Major"_s);
    QVERIFY2(lines.filter(QRegularExpression(u"^F +A#$"_s)).size() == 1,
             qPrintable(lines.join(u"|"_s)));
    checkStoredSongsUnchanged();
}

// A song added one by one is offered the key it was last sung in; L takes it.
void TestSetListKeys::keyLastSungIsOffered()
{
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addDays(-7);
    QVERIFY(addSongUsage(1, earlier, UsageMarking::Performance, u"Bb Major"_s));
    QVERIFY(addSongUsage(1, earlier.addDays(1), UsageMarking::ByHand));
    QVERIFY(addSongUsage(2, earlier, UsageMarking::Performance, u"E Major"_s));
    QVERIFY(addSongUsage(2, earlier.addDays(1), UsageMarking::Performance, u"D Major"_s));
    QVERIFY(addSongUsage(3, earlier, UsageMarking::Performance, u"F Major"_s));

    // Marked by hand, the song counts as sung in its own key then.
    QCOMPARE(lastSungKey(1), std::optional(u"G Major"_s));
    QVERIFY(addSongUsage(1, earlier.addDays(2), UsageMarking::Performance, u"Bb Major"_s));

    selectRows(songs(), {1, 2});
    child<QPushButton>("cmdAdd")->click();
    // Last sung in its own key: nothing offered.
    QCOMPARE(keyColumn(), QStringList({u"G Major  (last sung in Bb Major: L)"_s, u"D Major"_s}));
    QCOMPARE(setList()->songModel()->songRow(0).sung, SungKey());

    setList()->setFocus();
    selectRows(setList(), {1});
    QTest::keyClick(setList(), Qt::Key_L);
    QCOMPARE(keyColumn(), QStringList({u"Bb Major"_s, u"D Major"_s}));

    // Left alone, the offer goes with the next change of key; Add All offers nothing.
    selectRows(songs(), {3});
    child<QPushButton>("cmdAdd")->click();
    QCOMPARE(keyColumn().at(2), u"Eb Major  (last sung in F Major: L)"_s);
    selectRows(setList(), {3});
    QTest::keyClick(setList(), Qt::Key_Plus);
    QCOMPARE(keyColumn().at(2), u"E Major"_s);
    QTest::keyClick(setList(), Qt::Key_L);
    QCOMPARE(keyColumn().at(2), u"E Major"_s);
}

// Unsaved keys outlive the window in the draft, and the next start brings them back.
void TestSetListKeys::draftKeepsTheKeys()
{
    ScriptedPrompter &prompter = m_fixture->prompter();
    selectRows(songs(), {1, 2});
    child<QPushButton>("cmdAdd")->click();
    setList()->setFocus();
    selectRows(setList(), {2});
    QTest::keyClick(setList(), Qt::Key_Plus);
    QCoreApplication::processEvents();
    const std::optional<SetListDraft> kept = storedSetListDraft();
    QVERIFY(kept);
    QCOMPARE(kept->items, (QList<SetListItem>{{1, {}}, {2, {u"Eb Major"_s, -1}}}));

    prompter.answerMessage(QMessageBox::Yes);
    window()->close();
    prompter.answerMessage(QMessageBox::Yes);
    QVERIFY(m_fixture->openWindow());
    QCOMPARE(keyColumn(), QStringList({u"G Major"_s, u"Eb Major"_s}));
}

QTEST_MAIN(TestSetListKeys)
#include "tst_setlistkeys.moc"
