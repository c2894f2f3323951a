// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"
#include "DataFolder.h"
#include "MainWindowFixture.h"
#include "MainWindowHelpers.h"
#include "Marks.h"
#include "ModalDriver.h"
#include "ProgramValues.h"
#include "ReadOnlyPlace.h"
#include "Rtf.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "TempDatabase.h"
#include "frmAbout.h"
#include "frmPerform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Checks what the main window does when it starts and shuts down: which library it opens or asks
// for, how it reads and repairs stored settings, when it writes them back, and how the about box
// behaves. Each test arranges the settings and files first, scripts the prompter's answers in the
// order they will be asked, and then loads a window.
class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstStartMakesTheSampleLibrary();
    void missingDatabaseAsksForAFileAndKeepsIt();
    void cancelledFileDialogEndsTheProgram();
    void unusableSettingIsNamedAndReset_data();
    void unusableSettingIsNamedAndReset();
    void handEditedMarksAreKept_data();
    void handEditedMarksAreKept();
    void settingsThatCannotBeStoredAreReportedOnce();
    void dataFolderFaultIsNamed_data();
    void dataFolderFaultIsNamed();
    void storedValuesAreRestored_data();
    void storedValuesAreRestored();
    void shutdownStoresItsValues();
    void secondFileThatIsNoLibraryAsksAgain();
    void exitAsksFirst();
    void aboutBoxIsAnsweredInItsLoop();
    void aboutBoxClosesOnAnyKey_data();
    void aboutBoxClosesOnAnyKey();

private:
    // The fixture keeps the window it creates, so m_fixture->window() reaches the most recent one
    // after a second newWindow call.
    frmPerform *newWindow() { return m_fixture->newWindow(); }
    // Returns an empty QString when the query fails or no song has that title, so a misspelt title
    // shows up as a failed RTF read rather than an exception.
    QString songWords(const QString &title);

    // No database: each test sets up what the start-up finds.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Borrowed from the fixture and set again in init; it becomes dangling once cleanup resets the
    // fixture.
    ScriptedPrompter *m_prompter = nullptr;
};

// QtTest calls init before every test function and before every data row, so each row gets a fresh
// fixture and a fresh prompter.
void TestStartUp::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_prompter = &m_fixture->prompter();
}

// The window is deleted while the fixture still exists, because the prompter it asks belongs to
// the fixture.
void TestStartUp::cleanup()
{
    m_fixture->deleteWindow();
    // Answers left unused only produce a warning, not a failure; the log still shows which
    // scripted answers the start-up never asked for.
    if (m_prompter->unusedAnswers() != 0)
        qWarning("answers left over: %s", qPrintable(m_prompter->describe()));
    m_fixture.reset();
}

QString TestStartUp::songWords(const QString &title)
{
    // Reads through the program's main connection, so it sees whichever library the last load
    // opened.
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    query.prepare(u"SELECT Words FROM Songs WHERE SongTitle = ?"_s);
    query.addBindValue(title);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// With no Database setting stored, load must build the sample library in the data folder and ask
// nothing.
void TestStartUp::firstStartMakesTheSampleLibrary()
{
    frmPerform *w = newWindow();
    QVERIFY(w->load(frmPerform::AboutBox::Skip));
    // QVERIFY2 prints the prompter's record of questions if anything was asked.
    QVERIFY2(m_prompter->asked().isEmpty(), qPrintable(m_prompter->describe()));

    const QString path = dataFolder() + u"/melvane.mdb"_s;
    QVERIFY(QFile::exists(path));
    // The title is the program name and version, followed by the library path in square brackets.
    QCOMPARE(w->windowTitle(), u"Melvane 1.0.30 ["_s + path + u"]"_s);
    const ProgramValues &values = programValues();
    QCOMPARE(values.DatabasePath, path);
    QCOMPARE(values.ChordCol, 255);
    QCOMPARE(values.BackCol, 16777215);
    QCOMPARE(values.TextCol, 0);
    QVERIFY(values.UsedMarks.isEmpty());
    QVERIFY(values.SelectedMarks.isEmpty());

    // Readable from a distance from the first start on.
    QCOMPARE(w->findChild<ComboBox *>(u"cboFontZoom"_s)->currentText(), u"Fit to Screen"_s);
    // Automatic marking starts switched on in a new installation.
    QVERIFY(w->findChild<QCheckBox *>(u"chkAutoUsed"_s)->isChecked());
    auto *styles = w->findChild<ComboBox *>(u"cboSongStyles"_s);
    QCOMPARE(styles->currentText(), u"< ALL >"_s);
    QCOMPARE(styles->count(), 3);
    QCOMPARE(w->findChild<QTabBar *>(u"tabAlpha"_s)->currentIndex(), 0);
    QCOMPARE(w->findChild<ComboBox *>(u"cboSongList"_s)->currentText(), u"< None >"_s);
    QCOMPARE(w->findChild<SongListView *>(u"lvwSongList"_s)->rowCount(), 0);

    auto *songs = w->findChild<SongListView *>(u"lvwSongs"_s);
    QVERIFY(songs->rowCount() >= 4);
    QVERIFY(titles(songs).contains(u"AMAZING GRACE"_s));
    // Colour 0 is the value for a song with no marks, so every row here must be unmarked.
    QCOMPARE(colours(songs), QList<int>(songs->rowCount(), 0));

    // Chords red and bold, written as RTF; one song in two panes.
    QTextDocument doc;
    // The Words column holds the RTF as text; toLatin1 turns it back into the bytes readRtf
    // parses.
    QVERIFY(readRtf(songWords(u"BE THOU MY VISION"_s).toLatin1(), &doc));
    const QTextBlock chordLine = doc.begin();
    const QTextBlock wordLine = chordLine.next();
    QCOMPARE(chordLine.text().simplified(), u"D G D Bm"_s);
    QVERIFY(wordLine.text().startsWith(u"Be Thou my Vision"_s));
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past the first non-space character. For a chord line "  D G D Bm", indexOf returns
    // 2 and the position is block start + 3, which reads the format of the 'D'.
    const auto formatAt = [&doc](const QTextBlock &block) {
        QTextCursor cursor(&doc);
        cursor.setPosition(block.position() +
                           int(block.text().indexOf(QRegularExpression(u"\\S"_s))) + 1);
        return cursor.charFormat();
    };
    QCOMPARE(formatAt(chordLine).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatAt(chordLine).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(wordLine).foreground().color(), QColor(0, 0, 0));
    QVERIFY(formatAt(wordLine).fontWeight() != int(QFont::Bold));
    QCOMPARE(songWords(u"AMAZING GRACE"_s).count(QChar(0xAC)), 1);

    // Nothing is stored until the window is unloaded.
    QVERIFY(storedKeys().isEmpty());
}

// The stored path points into a folder that does not exist. Start-up must show one critical
// message, then an open-file dialog, and then keep the file that was chosen.
void TestStartUp::missingDatabaseAsksForAFileAndKeepsIt()
{
    TempDatabase chosen;
    QVERIFY(chosen.isValid());
    const QString missing = m_fixture->home() + u"/gone/songs.mdb"_s;
    writeSetting(u"Database"_s, missing);

    // Scripted answers are used in order: Ok for the error message, then the temporary library's
    // path for the dialog.
    m_prompter->answerMessage(QMessageBox::Ok);
    m_prompter->answerOpenFile(chosen.path());
    frmPerform *w = newWindow();
    QVERIFY(w->load(frmPerform::AboutBox::Skip));

    QCOMPARE(m_prompter->asked().size(), 2);
    const ScriptedPrompter::Question &message = m_prompter->asked()[0];
    QVERIFY(message.text.startsWith(u"Database could not be opened! Error Number: "_s));
    QCOMPARE(message.title, u"Database Connection Error"_s);
    QCOMPARE(message.icon, Prompter::Icon::Critical);
    QCOMPARE(message.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    const ScriptedPrompter::Question &dialog = m_prompter->asked()[1];
    QCOMPARE(dialog.kind, ScriptedPrompter::Kind::OpenFile);
    QCOMPARE(dialog.title, u"Open Melvane Database"_s);
    QVERIFY(dialog.defaultText.isEmpty());
    QCOMPARE(dialog.filter, u"Melvane DB (*.mdb)|*.mdb"_s);
    // The dialog opens in the data folder, with no file name filled in.
    QCOMPARE(dialog.folder, dataFolder());

    QCOMPARE(w->windowTitle(), u"Melvane 1.0.30 ["_s + chosen.path() + u"]"_s);
    QCOMPARE(readSetting(u"Database"_s), chosen.path());
    // Not a first start: no sample library appears.
    QVERIFY(!QFile::exists(dataFolder() + u"/melvane.mdb"_s));

    // The next start opens the chosen file without asking.
    m_prompter->reset();
    // Settings outlive the window inside one test, so this second load reads the path stored by
    // the first.
    QVERIFY(newWindow()->load(frmPerform::AboutBox::Skip));
    QVERIFY(m_prompter->asked().isEmpty());
    QCOMPARE(programValues().DatabasePath, chosen.path());
}

// An empty answer to the open-file dialog counts as cancel; load then returns false and the window
// stays hidden.
void TestStartUp::cancelledFileDialogEndsTheProgram()
{
    const QString missing = m_fixture->home() + u"/gone.mdb"_s;
    writeSetting(u"Database"_s, missing);
    m_prompter->answerMessage(QMessageBox::Ok);
    m_prompter->answerOpenFile({});
    QVERIFY(!newWindow()->load(frmPerform::AboutBox::Skip));
    QCOMPARE(m_prompter->asked().size(), 2);
    QVERIFY(!m_fixture->window()->isVisible());
    // Closing what is left stores nothing either.
    m_fixture->window()->close();
    // storedKeys lists keys with their group; only the key written by the test may be present, so
    // neither the failed start nor the close wrote anything.
    QCOMPARE(storedKeys(), QStringList{u"Settings/Database"_s});
    // The unusable path stays stored, which is why the next start shows the same two questions
    // again.
    QCOMPARE(readSetting(u"Database"_s), missing);

    // So the next start asks again.
    m_prompter->reset();
    m_prompter->answerMessage(QMessageBox::Ok);
    m_prompter->answerOpenFile({});
    QVERIFY(!newWindow()->load(frmPerform::AboutBox::Skip));
    QCOMPARE(m_prompter->asked().size(), 2);
}

// Each row gives a setting, an unusable stored value and the default expected to replace it. Zoom
// 99 fails because it lies beyond the last zoom entry, not because it is not a number.
void TestStartUp::unusableSettingIsNamedAndReset_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("defaultValue");
    QTest::newRow("chord colour not a number") << u"ChordCol"_s << u"red"_s << u"255"_s;
    QTest::newRow("background colour not a number") << u"BackCol"_s << u"12x"_s << u"16777215"_s;
    QTest::newRow("text colour empty") << u"TextCol"_s << QString() << u"0"_s;
    QTest::newRow("zoom beyond the last entry") << u"Zoom"_s << u"99"_s << u"10"_s;
    QTest::newRow("zoom not a number") << u"Zoom"_s << u"big"_s << u"10"_s;
    QTest::newRow("automatic marking not 0 or 1") << u"AutoUsed"_s << u"yes"_s << u"1"_s;
}

void TestStartUp::unusableSettingIsNamedAndReset()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, defaultValue);
    TempDatabase db;
    writeSetting(u"Database"_s, db.path());
    // An unrelated value that must come through the repair unchanged.
    writeSetting(u"Used"_s, u"3,4"_s);
    writeSetting(key, value);

    m_prompter->answerMessage(QMessageBox::Ok);
    QVERIFY(newWindow()->load(frmPerform::AboutBox::Skip));
    QCOMPARE(m_prompter->asked().size(), 1);
    const ScriptedPrompter::Question &message = m_prompter->asked()[0];
    // For the chord-colour row, the text must contain "ChordCol" held "red", then "255" in quotes,
    // and it must end with the settings file's name.
    QVERIFY2(message.text.contains(u'"' + key + u"\" held \""_s + value + u'"') &&
                 message.text.contains(u'"' + defaultValue + u'"') &&
                 message.text.endsWith(u"Settings file: "_s + settingsFileName()),
             qPrintable(message.text));
    QCOMPARE(message.icon, Prompter::Icon::Exclamation);

    // The default is in place for this start and the next; the other values are untouched.
    QCOMPARE(readSetting(key), defaultValue);
    QCOMPARE(programValues().UsedMarks, u"3,4"_s);
    // Closing and loading again with no answers scripted shows that the default was written to the
    // store, not only used for this start.
    m_fixture->window()->close();
    m_prompter->reset();
    QVERIFY(newWindow()->load(frmPerform::AboutBox::Skip));
    QVERIFY(m_prompter->asked().isEmpty());
}

// Maps a stored Zoom string to the zoom entry expected on screen; -1 means no entry and falls back
// to entry 0.
void TestStartUp::storedValuesAreRestored_data()
{
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<int>("zoomEntry");
    QTest::addColumn<QString>("autoUsed");
    QTest::newRow("zoom 3, marking off") << u"3"_s << 3 << u"0"_s;
    QTest::newRow("unzoomed stays unzoomed") << u"0"_s << 0 << u"1"_s;
    QTest::newRow("zoom 5, marking on") << u"5"_s << 5 << u"1"_s;
    QTest::newRow("fit to screen, after the larger steps") << u"10"_s << 10 << u"1"_s;
    QTest::newRow("no zoom entry chosen falls back to the first") << u"-1"_s << 0 << u"1"_s;
}

void TestStartUp::storedValuesAreRestored()
{
    QFETCH(QString, zoom);
    QFETCH(int, zoomEntry);
    QFETCH(QString, autoUsed);
    TempDatabase db;
    QVERIFY(db.open());
    // Three songs give three rows, so the colour list below can tell used, selected and unmarked
    // rows apart.
    for (const char *title : {"ALPHA", "BETA", "GAMMA"})
        QVERIFY(SaveSong(QLatin1String(title), u"C Major"_s, {}, {}, 0, 0));
    writeSetting(u"Database"_s, db.path());
    writeSetting(u"ChordCol"_s, u"65280"_s);
    writeSetting(u"BackCol"_s, u"0"_s);
    // Spaces around the number must be tolerated.
    writeSetting(u"TextCol"_s, u" 16777215 "_s);
    writeSetting(u"Zoom"_s, zoom);
    writeSetting(u"AutoUsed"_s, autoUsed);
    // The leading comma must be kept as it is in UsedMarks. Song 1 is both used and selected and
    // gets the used colour 255; song 2 is only selected and gets 16711680; song 3 has no marks and
    // gets 0.
    writeSetting(u"Used"_s, u",1"_s);
    writeSetting(u"Selected"_s, u"1,2"_s);

    frmPerform *w = newWindow();
    QVERIFY(w->load(frmPerform::AboutBox::Skip));
    QCOMPARE(programValues().ChordCol, 65280);
    QCOMPARE(programValues().BackCol, 0);
    QCOMPARE(programValues().TextCol, 16777215);
    QCOMPARE(programValues().UsedMarks, u",1"_s);
    QCOMPARE(programValues().SelectedMarks, u"1,2"_s);
    QCOMPARE(w->findChild<ComboBox *>(u"cboFontZoom"_s)->currentIndex(), zoomEntry);
    QCOMPARE(w->findChild<QCheckBox *>(u"chkAutoUsed"_s)->isChecked(), autoUsed == u"1"_s);
    // Used wins over selected.
    QCOMPARE(colours(w->findChild<SongListView *>(u"lvwSongs"_s)), (QList<int>{255, 16711680, 0}));
}

// Values changed after load must reach the store only when the window closes.
void TestStartUp::shutdownStoresItsValues()
{
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(SaveSong(u"ONE"_s, u"C Major"_s, {}, {}, 0, 0));
    writeSetting(u"Database"_s, db.path());
    frmPerform *w = newWindow();
    QVERIFY(w->load(frmPerform::AboutBox::Skip));
    w->show();

    w->findChild<ComboBox *>(u"cboFontZoom"_s)->setCurrentIndex(3);
    w->findChild<QCheckBox *>(u"chkAutoUsed"_s)->setChecked(false);
    // programValues() returns a modifiable object, so these assignments are what the shutdown
    // writes.
    programValues().UsedMarks = u"7"_s;
    programValues().SelectedMarks = u",8"_s;
    // The close box asks nothing.
    w->close();
    QVERIFY(m_prompter->asked().isEmpty());
    QCOMPARE(readSetting(u"Zoom"_s), u"3"_s);
    QCOMPARE(readSetting(u"AutoUsed"_s), u"0"_s);
    QCOMPARE(readSetting(u"Used"_s), u"7"_s);
    QCOMPARE(readSetting(u"Selected"_s), u",8"_s);

    // And the next start shows them again.
    frmPerform *again = newWindow();
    QVERIFY(again->load(frmPerform::AboutBox::Skip));
    // Zoom entry 3 is shown as "+ 3 pt".
    QCOMPARE(again->findChild<ComboBox *>(u"cboFontZoom"_s)->currentText(), u"+ 3 pt"_s);
    QVERIFY(!again->findChild<QCheckBox *>(u"chkAutoUsed"_s)->isChecked());
    // A second close must overwrite the stored value, not just write it the first time.
    again->findChild<QCheckBox *>(u"chkAutoUsed"_s)->setChecked(true);
    again->close();
    QCOMPARE(readSetting(u"AutoUsed"_s), u"1"_s);
}

// QSettings' INI format reads an unquoted comma list as a string list rather than as one string.
// Start-up must still turn it into the joined text, and the next write stores it quoted. A value
// that cannot be read as text gives no marks and stays in the file unchanged.
void TestStartUp::handEditedMarksAreKept_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QList<int>>("rowColours");
    QTest::addColumn<QString>("lineAfter");
    QTest::newRow("list without quotes")
        << u"Used=1,2,3"_s << u"1,2,3"_s << QList<int>{255, 255, 255} << u"Used=\"1,2,3\""_s;
    QTest::newRow("leading comma without quotes")
        << u"Used=,2,3"_s << u",2,3"_s << QList<int>{0, 255, 255} << u"Used=\",2,3\""_s;
    QTest::newRow("not readable as text")
        << u"Used=@Rect(1 2 3 4)"_s << QString() << QList<int>{0, 0, 0} << u"Used=@Rect(1 2 3 4)"_s;
}

void TestStartUp::handEditedMarksAreKept()
{
    QFETCH(QString, line);
    QFETCH(QString, marks);
    QFETCH(QList<int>, rowColours);
    QFETCH(QString, lineAfter);
    TempDatabase db;
    QVERIFY(db.open());
    for (const char *title : {"ALPHA", "BETA", "GAMMA"})
        QVERIFY(SaveSong(QLatin1String(title), u"C Major"_s, {}, {}, 0, 0));
    writeSetting(u"Database"_s, db.path());
    // Edits the settings file directly, bypassing the program's store. Reopening with Truncate
    // keeps the old text from remaining after a shorter replacement; the lambda returns false if
    // the read fails or nothing is written.
    const auto rewrite = [](const QString &from, const QString &to) {
        QFile file(settingsFileName());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QString text = QString::fromUtf8(file.readAll()).replace(from, to);
        file.close();
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text.toUtf8()) > 0;
    };
    // Writing a placeholder first puts a Used line in the file where the program expects it, so a
    // plain text replacement can swap in the hand-written form.
    QVERIFY(writeSetting(u"Used"_s, u"placeholder"_s));
    QVERIFY(rewrite(u"Used=placeholder"_s, line));

    frmPerform *w = newWindow();
    QVERIFY(w->load(frmPerform::AboutBox::Skip));
    QCOMPARE(programValues().UsedMarks, marks);
    QCOMPARE(colours(w->findChild<SongListView *>(u"lvwSongs"_s)), rowColours);
    w->close();

    QFile file(settingsFileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(QString::fromUtf8(file.readAll()).split(u'\n').contains(lineAfter),
             qPrintable(lineAfter));
}

// Four marking calls and the close all try to store and all fail, yet only one message may appear.
// A successful write re-arms the warning.
void TestStartUp::settingsThatCannotBeStoredAreReportedOnce()
{
    TempDatabase db;
    QVERIFY(db.open());
    QVERIFY(SaveSong(u"ONE"_s, u"C Major"_s, {}, {}, 0, 0));
    writeSetting(u"Database"_s, db.path());
    frmPerform *w = newWindow();
    QVERIFY(w->load(frmPerform::AboutBox::Skip));

    // A folder where the store's file should be: no write can succeed.
    const QString file = settingsFileName();
    // Removing the file only works while it exists; that is why the MarkUsed below has to recreate
    // it before the store is broken again.
    const auto breakStore = [&file] { return QFile::remove(file) && QDir().mkpath(file); };
    QVERIFY(breakStore());
    m_prompter->answerMessage(QMessageBox::Ok);
    MarkUsed(1, UsageMarking::ByHand);
    MarkSelected(1);
    UnmarkSong(1);
    MarkSelected(1);
    w->close();
    QCOMPARE(m_prompter->asked().size(), 1);
    const ScriptedPrompter::Question &message = m_prompter->asked()[0];
    QVERIFY(message.text.startsWith(u"The settings could not be stored"_s));
    QVERIFY(message.text.endsWith(file));
    QCOMPARE(message.icon, Prompter::Icon::Exclamation);

    // Once a write goes through again, the next failure is said again.
    QVERIFY(QDir(file).removeRecursively());
    MarkUsed(1, UsageMarking::ByHand);
    QCOMPARE(readSetting(u"Used"_s), u"1"_s);
    QVERIFY(breakStore());
    m_prompter->answerMessage(QMessageBox::Ok);
    ClearMarks();
    QCOMPARE(m_prompter->asked().size(), 2);
    // Clears the folder so it is not left where the store's file belongs.
    QVERIFY(QDir(file).removeRecursively());
}

// The folder is either blocked by a plain file, whose expected cause is the ENOTDIR text, or made
// read-only, whose cause is worked out at run time.
void TestStartUp::dataFolderFaultIsNamed_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a file") << u"file"_s << QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTest::newRow("read-only") << u"read-only"_s << QString();
}

void TestStartUp::dataFolderFaultIsNamed()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    const QString folder = dataFolder();
    QVERIFY(QDir(folder).removeRecursively());
    std::unique_ptr<ReadOnlyPlace> readOnly;
    if (fault == u"file"_s) {
        // Opening for writing creates an empty regular file at the folder's path; it is closed
        // when the QFile goes out of scope.
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(folder));
        readOnly = std::make_unique<ReadOnlyPlace>(folder);
        // When neither method stops this user from writing, there is nothing to test.
        if (!readOnly->holds())
            QSKIP("Neither permissions nor a read-only bind mount stop this user from writing");
        // Expects whatever text access() leaves in errno for this folder, so the check matches the
        // cause the system really reports.
        cause = QString::fromLocal8Bit(
            std::strerror(::access(QFile::encodeName(folder), W_OK) == 0 ? 0 : errno));
    }

    m_prompter->answerMessage(QMessageBox::Ok);
    m_prompter->answerOpenFile({});
    QVERIFY(!newWindow()->load(frmPerform::AboutBox::Skip));
    const QString text = m_prompter->asked().value(0).text;
    QVERIFY2(text.startsWith(u"Database could not be opened! Error Number: "_s) &&
                 text.contains(u'"' + folder + u'"') && text.contains(cause),
             qPrintable(text));
    // Write access is given back before the path is removed.
    readOnly.reset();
    QFile::remove(folder);
}

// A file that is not a library must bring back the error message and the dialog. That gives four
// questions before the valid temporary library is accepted and stored.
void TestStartUp::secondFileThatIsNoLibraryAsksAgain()
{
    writeSetting(u"Database"_s, m_fixture->home() + u"/gone.mdb"_s);
    const QString notALibrary = m_fixture->home() + u"/notes.mdb"_s;
    QFile text(notALibrary);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("just some notes\n");
    text.close();
    TempDatabase db;

    m_prompter->answerMessage(QMessageBox::Ok);
    m_prompter->answerOpenFile(notALibrary);
    m_prompter->answerMessage(QMessageBox::Ok);
    m_prompter->answerOpenFile(db.path());
    frmPerform *w = newWindow();
    QVERIFY(w->load(frmPerform::AboutBox::Skip));
    QCOMPARE(m_prompter->asked().size(), 4);
    // The second message is about the chosen file, not about the installation.
    QCOMPARE(m_prompter->asked()[2].title, u"Database Connection Error"_s);
    // The third question must differ from the first, which was about the missing stored path.
    QVERIFY(m_prompter->asked()[2].text != m_prompter->asked()[0].text);
    QCOMPARE(readSetting(u"Database"_s), db.path());
    QCOMPARE(programValues().DatabasePath, db.path());
}

// Answering No keeps the window open and writes nothing; Yes closes it and stores its values.
void TestStartUp::exitAsksFirst()
{
    TempDatabase db;
    writeSetting(u"Database"_s, db.path());
    frmPerform *w = newWindow();
    QVERIFY(w->load(frmPerform::AboutBox::Skip));
    w->show();

    m_prompter->answerMessage(QMessageBox::No);
    TRIGGER(w, "mnFileExit");
    QVERIFY(m_prompter->askedMessage(u"Exit - Are you sure?"_s, Prompter::Icon::Question,
                                     u"Exit Melvane"_s, QMessageBox::Yes | QMessageBox::No));
    QVERIFY(w->isVisible());
    QVERIFY(!hasSetting(u"Zoom"_s));

    m_prompter->answerMessage(QMessageBox::Yes);
    TRIGGER(w, "mnFileExit");
    QVERIFY(!w->isVisible());
    QCOMPARE(readSetting(u"Zoom"_s), u"10"_s); // Fit to Screen, as a new installation starts
    QCOMPARE(readSetting(u"AutoUsed"_s), u"1"_s);
}

// Without Skip, load shows the about box as a modal window. ModalDriver answers each modal widget
// in turn with the listed handlers: the first during load, the second when Help > About is used.
void TestStartUp::aboutBoxIsAnsweredInItsLoop()
{
    TempDatabase db;
    writeSetting(u"Database"_s, db.path());
    frmPerform *w = newWindow();

    QStringList seen;
    // Runs inside the about box's own event loop: it checks that the main window is still hidden
    // and the box has no frame, records both labels, and clicks OK to end the loop.
    const auto answer = [&seen, w](QWidget *shown) {
        auto *about = qobject_cast<frmAbout *>(shown);
        QVERIFY(about);
        // Shown before the main window.
        QVERIFY(!w->isVisible());
        QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
        seen << about->findChild<QLabel *>(u"lblProductName"_s)->text()
             << about->findChild<QLabel *>(u"lblVersion"_s)->text();
        QTest::mouseClick(about->findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
    };
    // The Help menu shows it again, over the main window.
    const auto again = [](QWidget *about) {
        QVERIFY(qobject_cast<frmAbout *>(about));
        QTest::keyClick(about, Qt::Key_Return);
    };
    // The handlers are used in order, one for each modal window that appears.
    ModalDriver driver({answer, again});
    QVERIFY(w->load());
    QCOMPARE(seen, (QStringList{u"Melvane"_s, u"Version 1.0.30"_s}));

    w->show();
    TRIGGER(w, "mnHelpAbout");
    // done() confirms that both handlers ran.
    QVERIFY(driver.done());
    // Waits until the dialog has actually gone, since closing a modal window can finish after the
    // click returns.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// Tab and Space would normally be handled by a focused button, so they show that the window takes
// the key itself.
void TestStartUp::aboutBoxClosesOnAnyKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("a letter") << int(Qt::Key_Q);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestStartUp::aboutBoxClosesOnAnyKey()
{
    QFETCH(int, key);
    frmAbout about;
    about.show();
    // Waits until the window is shown, so the key event reaches a visible window.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The button has the focus, yet the window sees the key first.
    QPushButton *ok = about.findChild<QPushButton *>(u"cmdOK"_s);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key(key));
    QVERIFY(!about.isVisible());
    // Every key closes the box as accepted, not as rejected.
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

// Creates the application and runs every private slot as a test; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
