// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"
#include "MainWindowHelpers.h"
#include "ModalDriver.h"
#include "SongFileImport.h"
#include "SongListView.h"
#include "StepHook.h"
#include "frmImportSongs.h"
#include "frmPerform.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Tests that song files are previewed and imported into a library that starts with one song, OLD.
// Most tests write files into the fixture's home folder, queue the prompter's answers, and trigger
// a menu entry or drop. A ModalDriver then handles the preview dialog by reading its rows and
// pressing a button. Other tests drive SongFileImport directly, calling read and then store, or
// build frmImportSongs around it. Step hooks throw or cancel at named steps and are cleared by
// scope guards, and cleanup fails any test that left a queued answer unused.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The rows of the preview: file, title and problems of each.
QStringList previewRows(QWidget *preview)
{
    auto *list = preview->findChild<QTreeWidget *>(u"lvwImport"_s);
    QStringList rows;
    // A preview without the lvwImport tree gives an empty list, so the comparison fails instead of
    // crashing.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
    }
    return rows;
}

void press(QWidget *preview, const QString &button)
{
    auto *b = preview->findChild<QPushButton *>(button);
    // A missing or disabled button records a failure and leaves the helper without clicking, so
    // the dialog stays open.
    QVERIFY(b && b->isEnabled());
    b->click();
}

QStringList storedTitles()
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    QStringList titles;
    // Each row reads as "title|key|notes" in SongID order, so imported songs follow OLD. A failed
    // query gives an empty list.
    if (query.exec(u"SELECT SongTitle, SongKey, Notes FROM Songs ORDER BY SongID"_s)) {
        while (query.next())
            titles << query.value(0).toString() + u'|' + query.value(1).toString() + u'|' +
                          query.value(2).toString();
    }
    return titles;
}

// The last message told, with its closing line naming the report checked (the file is there) and
// taken off; the icon and title after a bar.
QString toldWithoutReport(const ScriptedPrompter &prompter)
{
    // Reads the most recent question, which is the import's closing summary.
    const ScriptedPrompter::Question &told = prompter.asked().last();
    const QString line = u"\n\nThe report is in "_s;
    const qsizetype at = told.text.lastIndexOf(line);
    // A message without the report line, or one naming a file that does not exist, keeps its whole
    // text behind "(no report) ", so the comparison fails and shows it.
    if (at < 0 || !QFile::exists(told.text.sliced(at + line.size())))
        return u"(no report) "_s + told.text;
    // For example, "Found 2 songs: ...\n\nThe report is in /x" with an information icon becomes
    // "Found 2 songs: ...|<icon number>|Import Song Files".
    return told.text.left(at) + u'|' + QString::number(int(told.icon)) + u'|' + told.title;
}

const QByteArray TwoSongs = "{title: First}\n{key: Em}\n[Em]One [Zz]\n{ns}\n{t: Second}\n[C]Two\n";
// One song whose "Key: H" is not taken as a key: it is stored as Unknown Key, with that line kept
// in its notes.
const QByteArray OneText = "Third\nKey: H\n\nG\nThree\n";

} // namespace

// A library with one song; files written to the test's data folder.
class TestSongFileImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void previewThenImportEachSong();
    void capoAndDurationReachTheSong();
    void eachFileInOneTransaction();
    void outOfMemoryOnOneFileSkipsOnlyIt();
    void cancelStoresNothing();
    void droppedFilesArePreviewed();
    void folderIsPreviewedWhole();
    void cancelDuringTheImportKeepsWhatCameIn();

private:
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = m_fixture->home() + u'/' + name;
        // An empty path means the write failed, which folderIsPreviewedWhole checks.
        return writeFile(path, content) ? path : QString();
    }
    frmPerform *window() const { return m_fixture->window(); }
    SongListView *songs() const { return window()->findChild<SongListView *>(u"lvwSongs"_s); }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TestSongFileImport::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    // Every count below starts from this one stored song.
    QVERIFY(m_fixture->makeDatabase({}, {{0, u"OLD"_s, u"C Major"_s, u"{\\rtf1 old}"_s, {}, 0}}));
    QVERIFY(m_fixture->openWindow());
}

void TestSongFileImport::cleanup()
{
    m_fixture->deleteWindow();
    // The count is taken before reset, because the prompter belongs to the fixture. It is compared
    // only after reset, because a failing QCOMPARE returns, and teardown must run first.
    const int unused = m_fixture->prompter().unusedAnswers();
    m_fixture.reset();
    QCOMPARE(unused, 0);
}

void TestSongFileImport::previewThenImportEachSong()
{
    // Both answers are queued before the menu is triggered: the file dialog returns two.txt and
    // the closing message gets Ok.
    m_fixture->prompter().answerOpenFile(file(u"two.txt"_s, TwoSongs));
    m_fixture->prompter().answerMessage(QMessageBox::Ok);
    QStringList rows;
    ModalDriver driver({[&](QWidget *preview) {
        rows = previewRows(preview);
        // Nothing is written before the user agrees.
        QCOMPARE(storedTitles().size(), 1);
        press(preview, u"cmdImport"_s);
    }});
    TRIGGER(window(), "mnFileImportSongFiles");
    QVERIFY(driver.done());
    QCOMPARE(rows, QStringList({u"two.txt|FIRST|Line 3: \"[Zz]\" is not a chord and stays words."_s,
                                u"two.txt|SECOND|"_s}));
    QCOMPARE(storedTitles(),
             QStringList({u"OLD|C Major|"_s, u"FIRST|E Minor|"_s, u"SECOND|Unknown Key|"_s}));
    // The window lists the songs by title, while the table keeps them in ID order.
    QCOMPARE(titles(songs()), QStringList({u"FIRST"_s, u"OLD"_s, u"SECOND"_s}));
    QCOMPARE(toldWithoutReport(m_fixture->prompter()),
             u"Found 2 songs: 2 imported, 0 already there, 0 skipped.|%1|Import Song Files"_s.arg(
                 int(Prompter::Icon::Information)));
}

void TestSongFileImport::capoAndDurationReachTheSong()
{
    SongFileImport import;
    import.read({file(u"capo.cho"_s, "{title: Capo}\n{capo: 3}\n{duration: 2:30}\n[G]Go"),
                 file(u"plain.cho"_s, "{title: Plain}\n[G]Go")});
    // store runs without any dialog, straight after read.
    QCOMPARE(import.store().skipped, 0);
    QMap<QString, SongStageValues> stages;
    const std::optional<QList<SongRow>> rows = songRows(0, {});
    QVERIFY(rows);
    for (const SongRow &row : *rows)
        stages.insert(row.text, songStage(row.tag));
    QCOMPARE(stages.value(u"CAPO"_s).Capo, 3);
    QCOMPARE(stages.value(u"CAPO"_s).DurationSeconds, 150);
    QCOMPARE(stages.value(u"PLAIN"_s).Capo, 0);
    QCOMPARE(stages.value(u"PLAIN"_s).DurationSeconds, DefaultSongDuration);
}

void TestSongFileImport::eachFileInOneTransaction()
{
    // A trigger refuses only the insert of SECOND, with the message "no thanks".
    QVERIFY(execute(
        refusingTrigger(u"INSERT ON Songs"_s, u"NEW.SongTitle = 'SECOND'"_s, u"no thanks"_s)));
    const QString binary = file(u"image.cho"_s, QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    SongFileImport import;
    import.read({file(u"two.cho"_s, TwoSongs), binary, file(u"three.crd"_s, OneText)});
    m_fixture->prompter().answerMessage(QMessageBox::Ok);
    frmImportSongs preview(&import, window());
    // Row 2 is the binary file, because two.cho fills rows 0 and 1.
    QCOMPARE(previewRows(&preview).at(2), u"image.cho||Not imported: it is not a text file"_s);
    preview.cmdImport_Click();
    QCOMPARE(preview.result(), int(QDialog::Accepted));
    // The refused song takes the other song of its file with it; the other files go on.
    QCOMPARE(storedTitles(), QStringList({u"OLD|C Major|"_s, u"THIRD|Unknown Key|Key: H"_s}));
    QCOMPARE(toldWithoutReport(m_fixture->prompter()),
             u"Found 4 songs: 1 imported, 0 already there, 3 skipped.\n\nSkipped 'First' from "
             "two.cho: 1811 - no thanks.\nSkipped 'Second' from two.cho: 1811 - no thanks.\n"
             "Skipped "_s +
                 binary +
                 u": it is not a text file.|%1|Import Song Files"_s.arg(
                     int(Prompter::Icon::Exclamation)));
}

// Memory running out on one file (a real std::bad_alloc, thrown where the file has been read)
// skips that file, and the files after it still go in.
void TestSongFileImport::outOfMemoryOnOneFileSkipsOnlyIt()
{
    const QStringList paths = {file(u"a.cho"_s, "{title: A}\n[C]a"),
                               file(u"b.cho"_s, "{title: B}\n[C]b"),
                               file(u"c.cho"_s, "{title: C}\n[C]c")};
    int read = 0;
    // The counter goes up on each file read, and the throw comes on the second, b.cho.
    setStepHook([&read](const char *step) {
        if (qstrcmp(step, "song file read") == 0 && ++read == 2)
            throw std::bad_alloc();
    });
    // Clears the hook even when a check fails, so the next test runs without it.
    const auto unhook = qScopeGuard([] { setStepHook({}); });
    SongFileImport import;
    import.read(paths);
    const SongFileImport::Outcome outcome = import.store();
    // One outcome line per file, in the order read.
    QCOMPARE(outcome.lines, QStringList({u"Imported 'A' from a.cho."_s,
                                         u"Skipped "_s + paths.at(1) +
                                             u": there was not enough memory to read it."_s,
                                         u"Imported 'C' from c.cho."_s}));
    QCOMPARE(storedTitles(),
             QStringList({u"OLD|C Major|"_s, u"A|Unknown Key|"_s, u"C|Unknown Key|"_s}));
}

void TestSongFileImport::cancelStoresNothing()
{
    m_fixture->prompter().answerOpenFile(file(u"two.cho"_s, TwoSongs));
    ModalDriver driver({[](QWidget *preview) { press(preview, u"cmdCancel"_s); }});
    TRIGGER(window(), "mnFileImportSongFiles");
    QVERIFY(driver.done());
    // Cancel leaves only OLD.
    QCOMPARE(storedTitles().size(), 1);
    // And a cancelled file dialog shows no preview at all.
    m_fixture->prompter().answerOpenFile(QString());
    TRIGGER(window(), "mnFileImportSongFiles");
    QCOMPARE(driver.unexpected(), 0);
}

void TestSongFileImport::droppedFilesArePreviewed()
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file(u"a.txt"_s, OneText)),
                  QUrl::fromLocalFile(file(u"b.pro"_s, TwoSongs))});
    QWidget *viewport = songs()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // The viewport has to accept the drag before the drop is sent.
    QVERIFY(enter.isAccepted());
    QStringList rows;
    m_fixture->prompter().answerMessage(QMessageBox::Ok);
    ModalDriver driver({[&](QWidget *preview) {
        rows = previewRows(preview);
        press(preview, u"cmdImport"_s);
    }});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(driver.done());
    // One song from a.txt and two from b.pro; with OLD, the list holds 4.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(songs()->rowCount(), 4);
}

void TestSongFileImport::folderIsPreviewedWhole()
{
    const QString folder = m_fixture->home() + u"/songs"_s;
    QVERIFY(QDir().mkpath(folder + u"/inner"_s));
    QVERIFY(!file(u"songs/a.txt"_s, OneText).isEmpty());
    // The nested file has no extension and is still read as song text.
    QVERIFY(!file(u"songs/inner/b"_s, TwoSongs).isEmpty());
    m_fixture->prompter().answerOpenFile(folder);
    m_fixture->prompter().answerMessage(QMessageBox::Ok);
    QStringList rows;
    ModalDriver driver({[&](QWidget *preview) {
        rows = previewRows(preview);
        press(preview, u"cmdImport"_s);
    }});
    TRIGGER(window(), "mnFileImportFolder");
    QVERIFY(driver.done());
    // Files in the folder come before those in its subfolder.
    QCOMPARE(rows, QStringList({u"a.txt|THIRD|"_s,
                                u"b|FIRST|Line 3: \"[Zz]\" is not a chord and stays words."_s,
                                u"b|SECOND|"_s}));
    QCOMPARE(songs()->rowCount(), 4);
}

// Cancel pressed in the progress dialog at its first step: the songs done stay, and the
// message says how many came in and how many did not.
void TestSongFileImport::cancelDuringTheImportKeepsWhatCameIn()
{
    QStringList paths;
    // 260 one-song files, enough for the import to pass at least one progress step before it ends.
    for (int n = 0; n < 260; ++n)
        paths << file(u"s%1.cho"_s.arg(n), "{title: S" + QByteArray::number(n) + "}\n[C]Go");
    SongFileImport import;
    import.read(paths);
    frmImportSongs preview(&import, window());
    int heard = 0;
    setStepHook([&heard, &preview](const char *step) {
        // Only the first progress step acts; later ones return at once.
        if (qstrcmp(step, "song import progress") != 0 || ++heard > 1)
            return;
        auto *progress = preview.findChild<QProgressDialog *>(u"frmImportProgress"_s);
        // At the first step 100 songs are done, so cancelling there keeps 100 and leaves 160 out.
        QVERIFY(progress && progress->value() == 100);
        progress->cancel();
    });
    const auto unhook = qScopeGuard([] { setStepHook({}); });
    m_fixture->prompter().answerMessage(QMessageBox::Ok);
    preview.cmdImport_Click();
    QCOMPARE(heard, 1);
    // OLD plus the 100 stored before the cancel.
    QCOMPARE(storedTitles().size(), 1 + 100);
    QVERIFY(toldWithoutReport(m_fixture->prompter())
                .startsWith(u"Found 260 songs: 100 imported, 0 already there, 0 skipped, 160 not "
                            "imported because the import was cancelled."_s));
}

QTEST_MAIN(TestSongFileImport)
#include "tst_songfileimport.moc"
