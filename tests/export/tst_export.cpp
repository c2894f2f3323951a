// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordMeasure.h"
#include "ChordPro.h"
#include "ChordText.h"
#include "DataFolder.h"
#include "ExportSong.h"
#include "ListFills.h"
#include "ModalDriver.h"
#include "RichTextBox.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SongChords.h"
#include "SongDatabase.h"
#include "SongFiles.h"
#include "SongListView.h"
#include "StoredSong.h"
#include "TempDatabase.h"
#include "frmExport.h"
#include "frmFileSearch.h"

#include "Rtf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Words in the stored form: a chord in red (the chord colour 255), bold, then the words in black.
QString paneRtf(const QString &chord, const QString &words)
{
    // The colour table starts with an empty entry, so \cf1 selects black and \cf2 red, and each
    // call yields two paragraphs: the chord line, then the words line. newDatabase compares a
    // stored Words column byte for byte against this string, so any change here changes what that
    // test expects.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red255"
           "\\green0\\blue0;}\\f0\\fs20\\cf2\\b " +
           chord + "\\cf1\\b0 \\par " + words + "\\par }";
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing export shows up as a
    // mismatch with the expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the Songs titles of the SQLite file at path in title order, or an empty list if the file
// cannot be opened or queried.
QStringList titlesIn(const QString &path)
{
    // The inner block destroys the query and the database handle before removeDatabase runs,
    // because Qt keeps a connection in use while any QSqlDatabase or QSqlQuery still refers to it.
    QStringList titles;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "readback");
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec("SELECT SongTitle FROM Songs ORDER BY SongTitle")) {
            while (q.next())
                titles.append(q.value(0).toString());
        }
    }
    // Removing the "readback" connection here lets newDatabase and later calls add a connection
    // under the same name again.
    QSqlDatabase::removeDatabase("readback");
    return titles;
}

// Leaves beside path the -wal and -shm of a program that crashed while it had count more songs
// in its WAL: opened with them, the file would show those songs.
bool leaveStaleWal(const QString &path, int count)
{
    // Rows go into a copy so that the file at path itself is never changed; only the -wal and -shm
    // copied beside it carry the extra songs.
    const QString other = path + ".other";
    bool ok = QFile::copy(path, other);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "crashed");
        db.setDatabaseName(other);
        QSqlQuery q(db);
        // With automatic checkpoints off, the inserted rows stay in the copy's -wal file instead
        // of being folded into the main file.
        ok = ok && db.open() && q.exec("PRAGMA journal_mode=WAL") &&
             q.exec("PRAGMA wal_autocheckpoint=0");
        for (int i = 0; ok && i < count; ++i)
            ok = q.exec(QString("INSERT INTO Songs (SongTitle) VALUES ('STALE %1')").arg(i));
        // The -wal and -shm are copied while the connection is still open, because closing the
        // last connection checkpoints the WAL and removes those files. QFile::copy does not
        // overwrite, so an existing file at either destination makes this return false.
        ok = ok && QFile::copy(other + "-wal", path + "-wal") &&
             QFile::copy(other + "-shm", path + "-shm");
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("crashed");
    return ok;
}

} // namespace

// Qt Test fixture: every private slot except the helpers runs as a test, with init before and
// cleanup after each one, and a _data slot supplies the rows of the test with the same name.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    // Makes the home directory exist once before all tests, for code under test that reads or
    // writes beneath it.
    void initTestCase();
    void init();
    void cleanup();

    void fileNames_data();
    void fileNames();
    void richTextOfTwoSongsToPickedFolder();
    void plainTextKeepsBothPanesAndBreaks();
    void songWithoutStyle();
    void richTextChordLinesKeepTheirBlanks();
    void richTextChordsStayOverTheirSyllables();
    void exchangeFormatsFoldChordLinesOfBothPanes();
    void everyDetailThroughTheLibrary_data();
    void everyDetailThroughTheLibrary();
    void clashingAndLongTitlesGetTheirOwnFiles();
    void noFolderPickedWritesToDataFolder();
    void onlyTheGivenRowsGoOut_data();
    void onlyTheGivenRowsGoOut();
    void failuresAreReportedInOneMessageWithReasons();
    void newDatabase();
    void newDatabaseFailureKeepsTheOldFile();
    void newDatabaseNeverReplacesOpenOne();
    void nothingSelected_data();
    void nothingSelected();
    void emptyDatabaseNameClosesSilently();
    void optionsEnableDatabaseName();
    void arrowKeysToNewDatabaseFocusTheName();
    void enterAfterThePickerExports();
    void pickerOpensOnTheLastExportFolder();

private:
    // Finds the 1-based row of a title in the song list, or 0 if no row shows it.
    int songRow(const QString &title) const;
    // Replaces the dialog with one given the list rows whose text is in titles, in the song list's
    // order rather than the order of titles.
    void select(const QStringList &titles);
    void pickFolder(const QString &folder);
    QPushButton *okButton() const { return m_dialog->findChild<QPushButton *>("cmdOK"); }

    // Opened as the main connection in init; SaveSong, FindSong and the exports all work on it.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_out;
    // Holds the answers queued with answerMessage and records each message the code under test
    // shows, read back through asked and askedMessage.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<SongListView> m_songs;
    // Built in init with no rows, so a test that never calls select exports with nothing selected.
    std::unique_ptr<frmExport> m_dialog;
};

void TestExport::initTestCase()
{
    QVERIFY(QDir().mkpath(QDir::homePath()));
}

// Gives every test a fresh database with the same five songs, a song list filled from it, an empty
// output folder and an empty dialog.
void TestExport::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->open());
    QVERIFY(AddStyle("HYMN"));
    // Takes the first SongStyleID the table returns as the id of the HYMN style just added.
    QSqlQuery style(QSqlDatabase::database(mainConnectionName()));
    QVERIFY(style.exec("SELECT SongStyleID FROM SongStyles") && style.next());
    const int hymn = style.value(0).toInt();
    QVERIFY(SaveSong("AMAZING GRACE", "G", paneRtf("G", "Amazing grace"), "Slowly", hymn, 0));
    // HOW GREAT stores its two panes as two RTF documents joined by U+00AC; the exports turn that
    // join into a break between a left and a right pane.
    QVERIFY(SaveSong("HOW GREAT", "A",
                     paneRtf("A", "Left words") + QChar(0x00AC) + paneRtf("E", "Right words"),
                     "Two panes", hymn, 0));
    // Style 0 stands for no style, which the plain text export writes as an empty line.
    QVERIFY(SaveSong("NO STYLE", "C", paneRtf("C", "Plain"), "", 0, 0));
    // The slash in this title must be replaced when it becomes a file name.
    QVERIFY(SaveSong("AC/DC", "E", paneRtf("E", "Loud"), "", 0, 0));
    // The apostrophes in title and notes must survive the copy into a new database.
    QVERIFY(SaveSong("O'ER THE HILLS", "D", paneRtf("D", "Quote"), "It's", hymn, 0));
    m_songs = std::make_unique<SongListView>();
    QVERIFY(FillSongView(m_songs.get(), 0, "-"));
    m_out = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dialog = std::make_unique<frmExport>(QList<SongRow>());
}

// Resets in the reverse of the order init built things, so the dialog and song list go before the
// database they read from.
void TestExport::cleanup()
{
    m_dialog.reset();
    m_songs.reset();
    m_prompter.reset();
    m_out.reset();
    m_db.reset();
}

int TestExport::songRow(const QString &title) const
{
    // Rows are counted from 1 to rowCount inclusive, matching how tag and text are addressed
    // elsewhere.
    for (int row = 1; row <= m_songs->rowCount(); ++row) {
        if (m_songs->text(row) == title)
            return row;
    }
    return 0;
}

void TestExport::select(const QStringList &titles)
{
    QList<SongRow> rows;
    for (const SongRow &row : m_songs->rows()) {
        if (titles.contains(row.text))
            rows.append(row);
    }
    // Fails when a title is not in the list or more rows than titles match.
    QCOMPARE(rows.size(), titles.size());
    m_dialog = std::make_unique<frmExport>(rows);
}

// Presses "...", opens folder in the picker from inside its modal loop and presses its OK.
void TestExport::pickFolder(const QString &folder)
{
    // The handler runs once the picker's modal loop has started, so the driver must exist before
    // cmdSearch is clicked, since that click blocks until the picker closes.
    ModalDriver driver({[&](QWidget *w) {
        auto *picker = qobject_cast<frmFileSearch *>(w);
        QVERIFY(picker && picker->Folvix1());
        picker->Folvix1()->setProperty("SelectedFolder", folder);
        picker->findChild<QPushButton *>("cmdOK")->click();
    }});
    m_dialog->findChild<QPushButton *>("cmdSearch")->click();
    // done confirms the handler really ran; without it a picker that never opened would pass
    // silently.
    QVERIFY(driver.done());
    QCOMPARE(m_dialog->findChild<QLineEdit *>("txtExportPath")->text(), folder);
}

void TestExport::fileNames_data()
{
    // All titles of one row share one taken set, so later titles see the names earlier ones got.
    QTest::addColumn<QStringList>("titles"); // given in one export, in this order
    QTest::addColumn<QStringList>("names");
    const auto row = [](const char *name, const QStringList &titles, const QStringList &names) {
        QTest::newRow(name) << titles << names;
    };
    row("plain title", {"AMAZING GRACE"}, {"AMAZING GRACE.rtf"});
    // A leading run of dots becomes underscores and each slash becomes one, while the dots after
    // the first name character are kept: "../../etc/x" gives "___" for "../", ".._" for the next
    // "../", then "etc_x".
    row("climbing out", {"../../etc/x"}, {"___.._etc_x.rtf"});
    row("dot", {"."}, {"_.rtf"});
    row("dot dot", {".."}, {"__.rtf"});
    row("hidden", {".HIDDEN"}, {"_HIDDEN.rtf"});
    row("empty", {""}, {"_.rtf"});
    // Each of ? " : * < > | and backslash becomes one underscore, so the five characters after the
    // second B become "_____".
    row("stick characters", {"WHY? \"NOW\" A:B*<>|\\"}, {"WHY_ _NOW_ A_B_____.rtf"});
    row("apostrophe and inner dots kept", {"O'ER... THE HILLS"}, {"O'ER... THE HILLS.rtf"});
    // All three titles clean to "A_B", so the second and third get " (2)" and " (3)" before the
    // extension.
    row("same name thrice", {"A/B", "A:B", "A_B"}, {"A_B.rtf", "A_B (2).rtf", "A_B (3).rtf"});
    row("case-blind clash", {"Amazing", "AMAZING"}, {"Amazing.rtf", "AMAZING (2).rtf"});
    // Names are limited to 255 UTF-8 bytes with the extension: 251 A plus ".rtf" is 255, and with
    // " (2).rtf" (8 bytes) only 247 A fit.
    row("long", {QString(300, 'A'), QString(300, 'A')},
        {QString(251, 'A') + ".rtf", QString(247, 'A') + " (2).rtf"});
    // É takes two bytes in UTF-8, so 125 of them plus ".rtf" is 254 bytes and a 126th would make
    // 256.
    row("long in two-byte characters", {QString(200, QChar(0xC9))},
        {QString(125, QChar(0xC9)) + ".rtf"});
    const char32_t note = 0x1D11E; // four bytes, two UTF-16 units: never cut in half
    // Each note is 4 bytes: 62 of them plus ".rtf" is 252 bytes, and a 63rd would reach 256.
    row("long in four-byte characters", {QString::fromUcs4(&note, 1).repeated(100)},
        {QString::fromUcs4(&note, 1).repeated(62) + ".rtf"});
}

void TestExport::fileNames()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, names);
    QSet<QString> taken;
    QStringList given;
    for (const QString &title : titles) {
        given.append(exportFileName(title, ".rtf", &taken));
        // Checks the byte limit on each name, not only on the listed expectations.
        QVERIFY(given.last().toUtf8().size() <= 255);
    }
    QCOMPARE(given, names);
    // With no taken set there is no clash numbering, so a lone title must still get the same name.
    QCOMPARE(exportFileName(titles.first(), ".rtf", nullptr), names.first());
}

void TestExport::richTextOfTwoSongsToPickedFolder()
{
    select({"AMAZING GRACE", "HOW GREAT"});
    pickFolder(m_out->path());
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // A single success message is the only prompt; no other question is asked along the way.
    QCOMPARE(m_prompter->asked().size(), 1);
    QVERIFY(m_prompter->askedMessage("Selected songs have been successfully exported!",
                                     Prompter::Icon::Information, QString("Export Successful")));
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files),
             QStringList({"AMAZING GRACE.rtf", "HOW GREAT.rtf"}));

    QTextDocument doc;
    QVERIFY(readRtf(readFile(m_out->filePath("AMAZING GRACE.rtf")), &doc));
    // A rich text file holds title, key, style and notes on their own lines before the pane, so
    // the chord line is block 4.
    QCOMPARE(doc.toPlainText(), "AMAZING GRACE\nG\nHYMN\nSlowly\nG\nAmazing grace\n");
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Only the chord line is red; the header lines and the words must all come out black.
        const QColor expected = block.blockNumber() == 4 ? QColor(255, 0, 0) : QColor(0, 0, 0);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().foreground().color(), expected);
    }

    QVERIFY(readRtf(readFile(m_out->filePath("HOW GREAT.rtf")), &doc));
    // The two panes of HOW GREAT are kept apart by an empty line.
    QCOMPARE(doc.toPlainText(), "HOW GREAT\nA\nHYMN\nTwo panes\nA\nLeft words\n\nE\nRight words\n");
}

void TestExport::plainTextKeepsBothPanesAndBreaks()
{
    // A left pane without a closing paragraph mark still gets a blank line before the right.
    QVERIFY(SaveSong("TIGHT", "C", "{\\rtf1 Left}" + QString(QChar(0x00AC)) + "{\\rtf1 Right}", "",
                     0, 0));
    QVERIFY(FillSongView(m_songs.get(), 0, "-"));
    select({"HOW GREAT", "TIGHT"});
    // Option 1 is plain text; the folder is typed directly with a trailing slash instead of going
    // through the picker.
    m_dialog->optExport(1)->click();
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_out->path() + "/");
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(readFile(m_out->filePath("HOW GREAT.txt")),
             "HOW GREAT\r\nA\r\nHYMN\r\nTwo panes\r\nA\r\nLeft words\r\n\r\nE\r\nRight words\r\n");
    // TIGHT has no style and no notes, hence the two empty lines after the key; its right pane has
    // no paragraph mark, so the file ends without a line break.
    QCOMPARE(readFile(m_out->filePath("TIGHT.txt")), "TIGHT\r\nC\r\n\r\n\r\nLeft\r\n\r\nRight");
}

void TestExport::songWithoutStyle()
{
    const int row = songRow("NO STYLE");
    RichTextBox *pane = m_dialog->findChild<RichTextBox *>("rtfWords");
    // ExportSong is called directly with the song's tag and a folder path ending in a slash,
    // skipping the dialog and its messages.
    QVERIFY(ExportSong(m_songs->tag(row), ExportKind::PlainText, m_out->path() + "/", pane));
    QVERIFY(readFile(m_out->filePath("NO STYLE.txt")).startsWith("NO STYLE\r\nC\r\n\r\n\r\nC\r\n"));
    // Other kinds write nothing and succeed.
    QVERIFY(ExportSong(m_songs->tag(row), ExportKind::Database, m_out->path() + "/", pane));
    // The Database call must not have added a second file beside NO STYLE.txt.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files).size(), 1);
}

// Word processors widen runs of plain blanks: chord lines keep their measure with no-break spaces.
void TestExport::richTextChordLinesKeepTheirBlanks()
{
    QVERIFY(SaveSong("SPACED", "G", paneRtf("G    C", "Amazing grace"), "", 0, 0));
    QVERIFY(FillSongView(m_songs.get(), 0, "-"));
    RichTextBox *pane = m_dialog->findChild<RichTextBox *>("rtfWords");
    QVERIFY(ExportSong(m_songs->tag(songRow("SPACED")), ExportKind::RichText, m_out->path() + "/",
                       pane));
    QTextDocument doc;
    QVERIFY(readRtf(readFile(m_out->filePath("SPACED.rtf")), &doc));
    // toRawText is used because toPlainText turns no-break spaces into ordinary ones and would
    // hide what this test checks.
    const QStringList lines = doc.toRawText().split(QChar::ParagraphSeparator);
    QCOMPARE(lines.at(4), "G" + QString(4, QChar(0x00A0)) + "C");
    QCOMPARE(lines.at(5), "Amazing grace");
}

// Laid out as a word processor lays out the file (each character at its advance in the font the
// file names, a no-break space as wide as a blank), each chord is within half a blank of its
// syllable.
void TestExport::richTextChordsStayOverTheirSyllables()
{
    const ExchangeSong song =
        readChordPro("{title: Fields}\n[G]Amazing [G7]grace, how [C]sweet the [G]sound\nAmid the "
                     "fields of golden wheat the [Am7]chorus [Dsus4]ringing [D]out\n")
            .first();
    QStringList problems;
    // The title is stored upper-cased, which is why the song is looked up as FIELDS below.
    const Song stored = librarySong(song, &problems);
    QVERIFY(SaveSong(stored.SongTitle, "G", stored.Words, "", 0, 0));
    QVERIFY(FillSongView(m_songs.get(), 0, "-"));
    RichTextBox *pane = m_dialog->findChild<RichTextBox *>("rtfWords");
    QVERIFY(ExportSong(m_songs->tag(songRow("FIELDS")), ExportKind::RichText, m_out->path() + "/",
                       pane));
    QTextDocument doc;
    QVERIFY(readRtf(readFile(m_out->filePath("FIELDS.rtf")), &doc));
    int checked = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!isChordLine(block))
            continue;
        const QTextBlock words = block.next();
        // Finds the ChordPro line whose words equal the line under this chord line; if several
        // match, the last one wins.
        const SongLine *source = nullptr;
        for (const SongLine &line : song.sections.first().lines)
            source = line.words == words.text() ? &line : source;
        QVERIFY(source);
        // Chord and words are measured at the point size of the chord line's first fragment.
        const double points = block.begin().fragment().charFormat().fontPointSize();
        const QList<LineToken> tokens = lineTokens(block);
        QCOMPARE(tokens.size(), source->chords.size());
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const double chordX = textWidth(block.text().left(tokens.at(i).start), true, points);
            const double syllableX =
                textWidth(words.text().left(source->chords.at(i).column), false, points);
            // The allowed drift is half the width of one blank; the chord text is named in the
            // failure message.
            QVERIFY2(std::abs(chordX - syllableX) <= textWidth(u" ", false, points) / 2,
                     qPrintable(tokens.at(i).text));
            ++checked;
        }
    }
    // The first line carries four chords (G, G7, C, G) and the second three (Am7, Dsus4, D), so
    // all seven must have been checked.
    QCOMPARE(checked, 7);
}

void TestExport::exchangeFormatsFoldChordLinesOfBothPanes()
{
    // D/F# sits at column 7 of the chord line, past the start of "here" at column 5; the exchange
    // files place it before "here".
    QVERIFY(SaveSong("MINOR", "E Minor", paneRtf("Em     D/F#", "Down here"), "", 0, 0));
    QVERIFY(FillSongView(m_songs.get(), 0, "-"));
    select({"HOW GREAT", "MINOR"});
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_out->path() + "/");
    m_dialog->optExport(int(ExportKind::ChordPro))->click();
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    // The notes come out as a ChordPro comment, and the blank line between the left and right pane
    // is kept.
    QCOMPARE(readFile(m_out->filePath("HOW GREAT.cho")),
             "{title: HOW GREAT}\n{comment: Two panes}\n\n[A]Left words\n\n[E]Right words\n");
    QCOMPARE(readFile(m_out->filePath("MINOR.cho")),
             "{title: MINOR}\n{key: Em}\n\n[Em]Down [D/F#]here\n");

    // The same dialog is used for three exports in a row, each with its own queued Ok.
    m_dialog->optExport(int(ExportKind::OpenLyrics))->click();
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    m_dialog->optExport(int(ExportKind::ChordText))->click();
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    // In the chord-over-words file D/F# now starts at column 5, over "here", and the key "E Minor"
    // is written as "Em".
    QCOMPARE(readFile(m_out->filePath("MINOR.txt")),
             "Title: MINOR\nKey: Em\n\nEm   D/F#\nDown here\n");
    // Read back, the songs have their titles, keys, words and chord columns as stored.
    for (const QString &title : QStringList{"HOW GREAT", "MINOR"}) {
        for (const QString &extension : QStringList{".cho", ".xml", ".txt"}) {
            // Each of the three files is read back as a whole and must hold exactly one song
            // without error.
            const SongFile file = readSongFile(m_out->filePath(title + extension));
            QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
            QCOMPARE(file.songs.size(), 1);
            Song stored;
            QCOMPARE(FindSong(m_songs->tag(songRow(title)), stored), 1);
            // The expectation is built from the stored song, so all three formats must agree with
            // what the library itself holds.
            const ExchangeSong expected = exchangeSong(stored);
            const ExchangeSong &read = file.songs.first();
            QCOMPARE(read.title, expected.title);
            QCOMPARE(read.key, expected.key);
            QCOMPARE(read.notes, expected.notes);
            QCOMPARE(read.sections, expected.sections);
        }
    }
}

void TestExport::everyDetailThroughTheLibrary_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("file");
    QTest::newRow("ChordPro")
        << int(ExportKind::ChordPro) << ".cho"
        << "{title: Holy}\n{lyricist: Reginald Heber}\n{composer: John Bacchus Dykes}\n"
           "{meta: translator Anon}\n{artist: The Band}\n{copyright: Public domain}\n"
           "{ccli: 1156}\n{meta: songbook Hymns Ancient & Modern #160}\n"
           "{meta: songbook Mission Praise}\n{tempo: 92}\n{time: 3/4}\n{year: 1826}\n"
           "[D]Holy holy\n";
    QTest::newRow("OpenLyrics")
        << int(ExportKind::OpenLyrics) << ".xml"
        << "<?xml version='1.0'?><song xmlns='http://openlyrics.info/namespace/2009/song'>"
           "<properties><titles><title>Holy</title></titles><copyright>Public domain</copyright>"
           "<ccliNo>1156</ccliNo><released>1826</released><authors>"
           "<author type='words'>Reginald Heber</author>"
           "<author type='music'>John Bacchus Dykes</author>"
           "<author type='translation'>Anon</author><author>The Band</author></authors>"
           "<tempo type='bpm'>92</tempo><timeSignature>3/4</timeSignature><songbooks>"
           "<songbook name='Hymns Ancient &amp; Modern' entry='160'/>"
           "<songbook name='Mission Praise'/></songbooks></properties>"
           "<lyrics><verse name='v1'><lines><chord name='D'/>Holy holy</lines></verse></lyrics>"
           "</song>";
    QTest::newRow("chords over words")
        << int(ExportKind::ChordText) << ".txt"
        << "Title: Holy\nWords: Reginald Heber\nMusic: John Bacchus Dykes\n"
           "Author: Anon (translation)\nArtist: The Band\nCopyright: Public domain\n"
           "CCLI: 1156\nSongbook: Hymns Ancient & Modern #160; Mission Praise\n"
           "Tempo: 92 bpm\nTime: 3/4\nYear: 1826\n\nD\nHoly holy\n";
}

// What a file of each format says of a song is stored with it, and the library's export in
// that format gives all of it back.
void TestExport::everyDetailThroughTheLibrary()
{
    QFETCH(int, kind);
    QFETCH(QString, extension);
    QFETCH(QString, file);
    SongDetailValues details;
    // The author without a role is the artist in ChordPro and chord-over-words files, and an
    // author without a type in OpenLyrics.
    details.authors = {{"Reginald Heber", "words"},
                       {"John Bacchus Dykes", "music"},
                       {"Anon", "translation"},
                       {"The Band", ""}};
    details.copyright = "Public domain";
    details.ccliNumber = "1156";
    details.songbooks = {{"Hymns Ancient & Modern", "160"}, {"Mission Praise", ""}};
    details.tempo = 92;
    details.timeSignature = "3/4";
    details.year = 1826;

    QString error;
    // Reads the file bytes as an import would, then saves the song together with the details the
    // reader found.
    const QList<ExchangeSong> in = readSongBytes(file.toUtf8(), "f", &error);
    QVERIFY2(in.size() == 1, qPrintable(error));
    QStringList problems;
    int id = 0;
    QVERIFY2(SaveSongWithDetails(librarySong(in.first(), &problems), in.first().details,
                                 AnyRevision, nullptr, &id),
             qPrintable(LastErrorText()));
    // First check: everything the file said about the song is stored with it.
    QCOMPARE(*songDetails(id), details);

    RichTextBox pane;
    QVERIFY2(ExportSong(id, ExportKind(kind), m_out->path() + "/", &pane),
             qPrintable(LastErrorText()));
    const SongFile out = readSongFile(m_out->filePath("HOLY" + extension));
    QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
    QCOMPARE(out.songs.size(), 1);
    // Second check: exporting in the same format gives back every detail, and none of them leaks
    // into the notes.
    QCOMPARE(out.songs.first().details, details);
    QVERIFY(out.songs.first().notes.isEmpty());
}

void TestExport::clashingAndLongTitlesGetTheirOwnFiles()
{
    // With AC/DC from init these four titles clean to three AC_DC names and one over-long L name.
    for (const QString &title : QStringList{"AC:DC", "AC_DC", QString(300, 'L')})
        QVERIFY(SaveSong(title, "C", paneRtf("C", title), "", 0, 0));
    QVERIFY(FillSongView(m_songs.get(), 0, "-"));
    select({"AC/DC", "AC:DC", "AC_DC", QString(300, 'L')});
    pickFolder(m_out->path());
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QVERIFY(m_prompter->askedMessage("Selected songs have been successfully exported!"));
    // All entries, not only files, are listed so that a stray folder or leftover file would also
    // break the count of 4.
    const QStringList written =
        QDir(m_out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(written.size(), 4);
    QVERIFY(written.contains("AC_DC.rtf"));
    QVERIFY(written.contains("AC_DC (2).rtf"));
    QVERIFY(written.contains("AC_DC (3).rtf"));
    // The 300-letter title is cut to 251 letters so that with ".rtf" it fills exactly 255 bytes.
    QVERIFY(written.contains(QString(251, 'L') + ".rtf"));
}

void TestExport::noFolderPickedWritesToDataFolder()
{
    // No folder is picked, so the path field stays empty and the file goes to the data folder.
    select({"NO STYLE"});
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QVERIFY(QFile::exists(dataFolder() + "/NO STYLE.rtf"));
    // The data folder is not the temporary folder, so the test removes its own file.
    QFile::remove(dataFolder() + "/NO STYLE.rtf");
}

void TestExport::onlyTheGivenRowsGoOut_data()
{
    QTest::addColumn<int>("rows");
    // Expected second line of the plain text file, which holds the key.
    QTest::addColumn<QString>("keyLine"); // of AMAZING GRACE, given to be sung in A
    QTest::newRow("library selection: the song's own key") << int(frmExport::Rows::Selected) << "G";
    QTest::newRow("set list: the key it is sung in") << int(frmExport::Rows::SetList) << "A";
}

// The rows given go out, whatever list shows them, and no other song; a set list's rows each in
// the key it is sung in.
void TestExport::onlyTheGivenRowsGoOut()
{
    QFETCH(int, rows);
    QFETCH(QString, keyLine);
    // songRow is 1-based while rows() is indexed from 0.
    SongRow grace = m_songs->rows().at(songRow("AMAZING GRACE") - 1);
    // AMAZING GRACE is stored in G; this row says it is sung in A.
    grace.sung = {"A", -1};
    const SongRow plain = m_songs->rows().at(songRow("NO STYLE") - 1);
    // The rows are handed over directly in this order, with no select call, so the dialog gets
    // only these two rows.
    m_dialog =
        std::make_unique<frmExport>(QList<SongRow>{plain, grace}, nullptr, frmExport::Rows(rows));
    m_dialog->optExport(int(ExportKind::PlainText))->click();
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_out->path());
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QVERIFY(m_prompter->askedMessage("Selected songs have been successfully exported!"));
    // entryList sorts by name, so the order here does not follow the order of the rows given.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files),
             QStringList({"AMAZING GRACE.txt", "NO STYLE.txt"}));
    const QList<QByteArray> lines = readFile(m_out->filePath("AMAZING GRACE.txt")).split('\n');
    // trimmed drops the \r that the plain text line ends with.
    QCOMPARE(lines.value(1).trimmed(), keyLine.toLatin1());
}

void TestExport::failuresAreReportedInOneMessageWithReasons()
{
    // A folder in the way of one song's file: that song fails, the other is written.
    QVERIFY(QDir(m_out->path()).mkdir("NO STYLE.rtf"));
    // A folder named NO STYLE.rtf already sits where that song's file must go, so opening it fails
    // as a directory.
    select({"AMAZING GRACE", "NO STYLE"});
    pickFolder(m_out->path());
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_prompter->asked().size(), 1);
    // The message gives the error number (21 for EISDIR on Linux), the system's text for it and
    // the full path that failed.
    QVERIFY(m_prompter->askedMessage("Could not export the song 'NO STYLE' - Error: 21 - " +
                                         QString::fromLocal8Bit(std::strerror(EISDIR)) + ": " +
                                         m_out->filePath("NO STYLE.rtf"),
                                     Prompter::Icon::Exclamation, QString("Export Error")));
    QVERIFY(QFile::exists(m_out->filePath("AMAZING GRACE.rtf")));
    // One failed song does not stop the dialog from closing as accepted.
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));

    // A missing folder: every song fails, one message lists them all.
    m_prompter->reset();
    // m_prompter was reset just before, so asked() only holds this export's messages.
    select({"AMAZING GRACE", "NO STYLE", "HOW GREAT"});
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_out->filePath("missing"));
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_prompter->asked().size(), 1);
    const QString reason = " - Error: 2 - " + QString::fromLocal8Bit(std::strerror(ENOENT)) + ": ";
    // The failures are counted and each song gets one line, in the order of the song list.
    QCOMPARE(m_prompter->asked().first().text,
             "Could not export 3 songs:\n'AMAZING GRACE'" + reason +
                 m_out->filePath("missing/AMAZING GRACE.rtf") + "\n'HOW GREAT'" + reason +
                 m_out->filePath("missing/HOW GREAT.rtf") + "\n'NO STYLE'" + reason +
                 m_out->filePath("missing/NO STYLE.rtf"));

    RichTextBox *pane = m_dialog->findChild<RichTextBox *>("rtfWords");
    // Called directly, ExportSong returns false and leaves errno ENOENT and a description naming
    // the missing folder for LastErrorNumber and LastErrorDescription.
    QVERIFY(!ExportSong(m_songs->tag(1), ExportKind::RichText, m_out->filePath("missing/"), pane));
    QCOMPARE(LastErrorNumber(), ENOENT);
    QVERIFY2(LastErrorDescription().contains("missing"), qPrintable(LastErrorDescription()));
}

void TestExport::newDatabase()
{
    select({"AMAZING GRACE", "O'ER THE HILLS"});
    pickFolder(m_out->path());
    // Option 2 exports into a new database, named by txtNewDatabase inside the picked folder.
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText(" Sunday ");
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QVERIFY(m_prompter->askedMessage("Selected songs have been successfully exported!"));
    // The name " Sunday " is trimmed and lower-cased and given the .mdb extension.
    const QString target = m_out->filePath("sunday.mdb");
    QVERIFY(QFile::exists(target));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "readback");
        db.setDatabaseName(target);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT SongTitle, SongKey, Notes, SongStyleID, Words FROM Songs"
                       " ORDER BY SongTitle"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "AMAZING GRACE");
        QCOMPARE(q.value(4).toString(), paneRtf("G", "Amazing grace"));
        // AMAZING GRACE has the HYMN style in the open database, yet its row in the new one has
        // style 0.
        QCOMPARE(q.value(3).toInt(), 0);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "O'ER THE HILLS");
        // The apostrophe in the notes must come through unchanged.
        QCOMPARE(q.value(2).toString(), "It's");
        QVERIFY(!q.next());
    }
    QSqlDatabase::removeDatabase("readback");

    // Again: the overwrite question names the database; No keeps the dialog and the file.
    select({"AMAZING GRACE", "O'ER THE HILLS"});
    pickFolder(m_out->path());
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText(" Sunday ");
    const QByteArray before = readFile(target);
    m_prompter->reset();
    m_prompter->answerMessage(QMessageBox::No);
    okButton()->click();
    // The overwrite question uses the cleaned name, without the extension.
    QVERIFY(m_prompter->askedMessage("Song Database name 'sunday' already exists! Do you want to "
                                     "overwrite?",
                                     Prompter::Icon::Question, QString("Database Exists"),
                                     QMessageBox::Yes | QMessageBox::No));
    // Replacing a file is not what Enter does.
    QCOMPARE(m_prompter->asked().last().defaultButton, QMessageBox::No);
    QCOMPARE(m_prompter->asked().size(), 1);
    // Answering No leaves the result at Rejected (0), the value an unfinished dialog has, and the
    // file bytes stay as they were.
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(readFile(target), before);

    // Yes replaces it, and a WAL a crash left beside the old file is not replayed into the new.
    QVERIFY(leaveStaleWal(target, 50));
    select({"NO STYLE"});
    pickFolder(m_out->path());
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText(" Sunday ");
    // Answers are taken in order: Yes for the overwrite question, then Ok for the success message.
    m_prompter->answerMessage(QMessageBox::Yes);
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!QFile::exists(target + "-wal"));
    QVERIFY(!QFile::exists(target + "-shm"));
    // The replaced database holds only the song just exported, none of the stale rows and none of
    // the earlier two.
    QCOMPARE(titlesIn(target), QStringList{"NO STYLE"});
    // No ".part" file is left beside the target after a successful replacement.
    QVERIFY(!QFile::exists(target + ".part"));
}

void TestExport::newDatabaseFailureKeepsTheOldFile()
{
    select({"AMAZING GRACE"});
    pickFolder(m_out->path());
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText("sunday");
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    const QString target = m_out->filePath("sunday.mdb");
    const QByteArray before = readFile(target);
    // The first export creates sunday.mdb holding only AMAZING GRACE; its bytes are kept to
    // compare after the failed replacement.
    QCOMPARE(titlesIn(target), QStringList{"AMAZING GRACE"});

    // The template refuses one song, so the new database fails half-way.
    const QString templatePath = ensureTemplate();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "template");
        db.setDatabaseName(templatePath);
        QVERIFY(db.open());
        // The trigger aborts any insert of NO STYLE with the message "refused", so HOW GREAT goes
        // in and NO STYLE then fails.
        QVERIFY(QSqlQuery(db).exec(
            refusingTrigger("INSERT ON Songs", "NEW.SongTitle = 'NO STYLE'", "refused")));
    }
    QSqlDatabase::removeDatabase("template");
    m_prompter->reset();
    select({"HOW GREAT", "NO STYLE"});
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_out->path());
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText("sunday");
    m_prompter->answerMessage(QMessageBox::Yes);
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    // The template is removed before the checks, since a failing check returns from the test and
    // the refusing trigger would otherwise be left in the template.
    QFile::remove(templatePath);
    QVERIFY(m_prompter->askedMessage("An error has occured during exporting! Error: 1811 - Could "
                                     "not add the song 'NO STYLE': refused",
                                     Prompter::Icon::Exclamation, QString("Export Error")));
    // The failure keeps the dialog unfinished, with result 0.
    QCOMPARE(m_dialog->result(), 0); // still open
    QCOMPARE(readFile(target), before);
    // Nothing is left beside the old database, and its bytes are unchanged.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files), QStringList{"sunday.mdb"});
}

void TestExport::newDatabaseNeverReplacesOpenOne()
{
    select({"NO STYLE"});
    // The new database is aimed at the folder of the open temporary database under the name TEST.
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_db->folder());
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText("TEST");
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    // Only one message, an error, is shown; no overwrite question comes before it.
    QCOMPARE(m_prompter->asked().size(), 1);
    QCOMPARE(m_prompter->asked().first().title, "Export Error");
    QVERIFY(m_prompter->asked().first().text.startsWith(
        "An error has occured during exporting! Error: 0 - "));
    Song song;
    // The open database still finds the first song afterwards.
    QCOMPARE(FindSong(m_songs->tag(1), song), 1);
}

void TestExport::nothingSelected_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("rich text") << 0;
    QTest::newRow("plain text") << 1;
    // The database name below only matters for the last row; all three kinds must refuse to run
    // with no rows.
    QTest::newRow("new database") << 2;
}

void TestExport::nothingSelected()
{
    QFETCH(int, kind);
    pickFolder(m_out->path());
    m_dialog->optExport(kind)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText("empty");
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_prompter->asked().size(), 1);
    QVERIFY(m_prompter->askedMessage(
        "No songs are selected! Select the songs to export in the song list first.",
        Prompter::Icon::Exclamation, QString("Export Error")));
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    // No message other than the warning is shown, the dialog stays unfinished and no file is
    // written.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files), QStringList());
}

void TestExport::emptyDatabaseNameClosesSilently()
{
    select({"NO STYLE"});
    pickFolder(m_out->path());
    m_dialog->optExport(2)->click();
    // A name of only blanks cleans to empty: the dialog closes as accepted with no message and no
    // file, so no answer is queued.
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText("   ");
    okButton()->click();
    QVERIFY(m_prompter->asked().isEmpty());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(QDir(m_out->path()).entryList(QDir::Files).isEmpty());
}

void TestExport::optionsEnableDatabaseName()
{
    auto *name = m_dialog->findChild<QLineEdit *>("txtNewDatabase");
    QCOMPARE(m_dialog->windowTitle(), "Export Songs");
    QVERIFY(m_dialog->optExport(0)->isChecked());
    QVERIFY(!name->isEnabled());
    // The path field is read-only for the user; tests still set it with setText, which works on
    // read-only fields.
    QVERIFY(m_dialog->findChild<QLineEdit *>("txtExportPath")->isReadOnly());
    m_dialog->optExport(2)->click();
    QVERIFY(name->isEnabled());
    m_dialog->optExport(1)->click();
    QVERIFY(!name->isEnabled());
}

void TestExport::arrowKeysToNewDatabaseFocusTheName()
{
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog.get());
    // Keyboard focus is only delivered to an active window, so the test waits for the dialog to
    // become active first.
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    m_dialog->optExport(1)->click();
    m_dialog->optExport(1)->setFocus();
    // The arrow key moves the check within the radio group from option 1 to option 2.
    QTest::keyClick(m_dialog->optExport(1), Qt::Key_Down);
    QVERIFY(m_dialog->optExport(2)->isChecked());
    // The focus change is checked only after pending events have been processed.
    QCoreApplication::processEvents();
    auto *name = m_dialog->findChild<QLineEdit *>("txtNewDatabase");
    QCOMPARE(QApplication::focusWidget(), name);
    QTest::keyClicks(QApplication::focusWidget(), "Easter");
    QCOMPARE(name->text(), "Easter");
}

void TestExport::enterAfterThePickerExports()
{
    select({"NO STYLE"});
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    auto *search = m_dialog->findChild<QPushButton *>("cmdSearch");
    // After the picker closes, focus must come back to this button.
    search->setFocus(); // where a click on it leaves the focus
    pickFolder(m_out->path());
    QApplication::setActiveWindow(m_dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QCOMPARE(QApplication::focusWidget(), search);

    // Closes the picker should Enter open it again.
    ModalDriver guard({});
    // The guard has no handlers, so any modal window that appears now is counted as unexpected and
    // closed.
    m_prompter->answerMessage(QMessageBox::Ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Zero unexpected windows means Return did not click cmdSearch again but ran the export.
    QCOMPARE(guard.unexpected(), 0);
    QVERIFY(m_prompter->askedMessage("Selected songs have been successfully exported!"));
    QVERIFY(QFile::exists(m_out->filePath("NO STYLE.rtf")));
}

void TestExport::pickerOpensOnTheLastExportFolder()
{
    select({"NO STYLE"});
    pickFolder(m_out->path());
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    // A successful export stores its folder in ExportFolderSetting.
    QCOMPARE(readSetting(ExportFolderSetting), m_out->path());

    // A fresh dialog with no rows shows that the folder comes from the setting, not from the
    // earlier dialog.
    m_dialog = std::make_unique<frmExport>(QList<SongRow>());
    QString openedOn;
    ModalDriver driver({[&](QWidget *w) {
        auto *picker = qobject_cast<frmFileSearch *>(w);
        QVERIFY(picker && picker->Folvix1());
        openedOn = picker->Folvix1()->property("SelectedFolder").toString();
        picker->reject();
    }});
    m_dialog->findChild<QPushButton *>("cmdSearch")->click();
    QVERIFY(driver.done());
    // cleanPath removes a trailing slash or similar the picker may add to the folder it reports.
    QCOMPARE(QDir::cleanPath(openedOn), m_out->path());
    // Closing the picker with reject leaves the path field empty even though the picker opened on
    // the saved folder.
    QCOMPARE(m_dialog->findChild<QLineEdit *>("txtExportPath")->text(), QString());
}

// QTEST_MAIN creates the QApplication the widgets need, then runs every test slot of TestExport.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
