#include "ExportSong.h"
#include "RichTextBox.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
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
#include <QTimer>

#include <memory>

namespace {

// Words in the stored form: a chord in red (the chord colour 255), bold, then the words in black.
QString paneRtf(const QString &chord, const QString &words)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red255"
           "\\green0\\blue0;}\\f0\\fs20\\cf2\\b " +
           chord + "\\cf1\\b0 \\par " + words + "\\par }";
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileNames_data();
    void fileNames();
    void richTextOfTwoSongsToPickedFolder();
    void plainTextKeepsBothPanesAndBreaks();
    void songWithoutStyle();
    void titleWithSlashStaysInFolder();
    void noFolderPickedWritesToDataFolder();
    void failedSongIsReportedAndSkipped();
    void newDatabase();
    void newDatabaseNeverReplacesOpenOne();
    void nothingSelected_data();
    void nothingSelected();
    void emptyDatabaseNameClosesSilently();
    void optionsEnableDatabaseName();

private:
    int songRow(const QString &title) const;
    void select(const QStringList &titles);
    void pickFolder(const QString &folder);
    QPushButton *okButton() const { return m_dialog->findChild<QPushButton *>("cmdOK"); }

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<SongListView> m_songs;
    std::unique_ptr<frmExport> m_dialog;
};

void TestExport::initTestCase()
{
    QVERIFY(QDir().mkpath(QDir::homePath()));
}

void TestExport::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->open());
    QVERIFY(AddStyle("HYMN"));
    QSqlQuery style(QSqlDatabase::database(mainConnectionName()));
    QVERIFY(style.exec("SELECT SongStyleID FROM SongStyles") && style.next());
    const int hymn = style.value(0).toInt();
    QVERIFY(SaveSong("AMAZING GRACE", "G", paneRtf("G", "Amazing grace"), "Slowly", hymn, 0));
    QVERIFY(SaveSong("HOW GREAT", "A",
                     paneRtf("A", "Left words") + QChar(0x00AC) + paneRtf("E", "Right words"),
                     "Two panes", hymn, 0));
    QVERIFY(SaveSong("NO STYLE", "C", paneRtf("C", "Plain"), "", 0, 0));
    QVERIFY(SaveSong("AC/DC", "E", paneRtf("E", "Loud"), "", 0, 0));
    QVERIFY(SaveSong("O'ER THE HILLS", "D", paneRtf("D", "Quote"), "It's", hymn, 0));
    m_songs = std::make_unique<SongListView>();
    QVERIFY(FillSongView(m_songs.get(), 0, "-"));
    m_out = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dialog = std::make_unique<frmExport>(m_songs.get());
}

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
    for (int row = 1; row <= m_songs->rowCount(); ++row) {
        if (m_songs->text(row) == title)
            return row;
    }
    return 0;
}

void TestExport::select(const QStringList &titles)
{
    m_songs->selectionModel()->clear();
    for (const QString &title : titles) {
        const int row = songRow(title);
        QVERIFY2(row > 0, qPrintable(title));
        m_songs->selectionModel()->select(m_songs->model()->index(row - 1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Presses "...", opens folder in the picker from inside its modal loop and presses its OK.
void TestExport::pickFolder(const QString &folder)
{
    bool answered = false;
    QTimer::singleShot(0, this, [&] {
        auto *picker = qobject_cast<frmFileSearch *>(QApplication::activeModalWidget());
        QVERIFY(picker && picker->Folvix1());
        picker->Folvix1()->setProperty("SelectedFolder", folder);
        picker->findChild<QPushButton *>("cmdOK")->click();
        answered = true;
    });
    m_dialog->findChild<QPushButton *>("cmdSearch")->click();
    QVERIFY(answered);
    QCOMPARE(m_dialog->findChild<QLineEdit *>("txtExportPath")->text(), folder);
}

void TestExport::fileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain title") << "AMAZING GRACE"
                                 << "AMAZING GRACE.rtf";
    QTest::newRow("slash") << "AC/DC"
                           << "AC_DC.rtf";
    QTest::newRow("climbing out") << "../../etc/x"
                                  << ".._.._etc_x.rtf";
    QTest::newRow("dot") << "."
                         << "_.rtf";
    QTest::newRow("dot dot") << ".."
                             << "__.rtf";
    QTest::newRow("empty") << ""
                           << "_.rtf";
    QTest::newRow("stick characters") << "WHY? \"NOW\" A:B*<>|\\"
                                      << "WHY_ _NOW_ A_B_____.rtf";
    QTest::newRow("apostrophe and dots kept") << "O'ER... THE HILLS"
                                              << "O'ER... THE HILLS.rtf";
}

void TestExport::fileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(exportFileName(title, ".rtf"), name);
}

void TestExport::richTextOfTwoSongsToPickedFolder()
{
    select({"AMAZING GRACE", "HOW GREAT"});
    pickFolder(m_out->path());
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_prompter->asked().size(), 1);
    QVERIFY(m_prompter->askedMessage("Selected songs have been successfully exported!",
                                     Prompter::Icon::Information, QString("Export Successful")));
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files),
             QStringList({"AMAZING GRACE.rtf", "HOW GREAT.rtf"}));

    QTextDocument doc;
    QVERIFY(readRtf(readFile(m_out->filePath("AMAZING GRACE.rtf")), &doc));
    QCOMPARE(doc.toPlainText(), "AMAZING GRACE\nG\nHYMN\nSlowly\nG\nAmazing grace\n");
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QColor expected = block.blockNumber() == 4 ? QColor(255, 0, 0) : QColor(0, 0, 0);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().foreground().color(), expected);
    }

    QVERIFY(readRtf(readFile(m_out->filePath("HOW GREAT.rtf")), &doc));
    QCOMPARE(doc.toPlainText(), "HOW GREAT\nA\nHYMN\nTwo panes\nA\nLeft words\n\nE\nRight words\n");
}

void TestExport::plainTextKeepsBothPanesAndBreaks()
{
    select({"HOW GREAT"});
    m_dialog->optExport(1)->click();
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_out->path() + "/");
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(readFile(m_out->filePath("HOW GREAT.txt")),
             "HOW GREAT\r\nA\r\nHYMN\r\nTwo panes\r\nA\r\nLeft words\r\n\r\nE\r\nRight words\r\n");
}

void TestExport::songWithoutStyle()
{
    const int row = songRow("NO STYLE");
    RichTextBox *pane = m_dialog->findChild<RichTextBox *>("rtfWords");
    ExportError error;
    QVERIFY(ExportSong(m_songs->tag(row), ExportPlainText, m_out->path() + "/", pane, &error));
    QVERIFY(readFile(m_out->filePath("NO STYLE.txt")).startsWith("NO STYLE\r\nC\r\n\r\n\r\nC\r\n"));
    // Other kinds write nothing and succeed.
    QVERIFY(ExportSong(m_songs->tag(row), ExportDatabase, m_out->path() + "/", pane, &error));
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files).size(), 1);
}

void TestExport::titleWithSlashStaysInFolder()
{
    select({"AC/DC"});
    pickFolder(m_out->path());
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(QDir(m_out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"AC_DC.rtf"});
}

void TestExport::noFolderPickedWritesToDataFolder()
{
    select({"NO STYLE"});
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QVERIFY(QFile::exists(dataFolder() + "/NO STYLE.rtf"));
    QFile::remove(dataFolder() + "/NO STYLE.rtf");
}

void TestExport::failedSongIsReportedAndSkipped()
{
    select({"AMAZING GRACE", "NO STYLE"});
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_out->filePath("missing"));
    m_prompter->answerMessage(QMessageBox::Ok);
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_prompter->asked().size(), 2);
    QVERIFY(m_prompter->askedMessage("Could not export the song 'AMAZING GRACE'.",
                                     Prompter::Icon::Exclamation, QString("Export Error")));
    QVERIFY(m_prompter->askedMessage("Could not export the song 'NO STYLE'."));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));

    ExportError error;
    RichTextBox *pane = m_dialog->findChild<RichTextBox *>("rtfWords");
    QVERIFY(
        !ExportSong(m_songs->tag(1), ExportRichText, m_out->filePath("missing/"), pane, &error));
    QVERIFY2(error.number != 0 && error.description.contains("missing"),
             qPrintable(error.description));
}

void TestExport::newDatabase()
{
    select({"AMAZING GRACE", "O'ER THE HILLS"});
    pickFolder(m_out->path());
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText(" Sunday ");
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QVERIFY(m_prompter->askedMessage("Selected songs have been successfully exported!"));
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
        QCOMPARE(q.value(3).toInt(), 0);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "O'ER THE HILLS");
        QCOMPARE(q.value(2).toString(), "It's");
        QVERIFY(!q.next());
    }
    QSqlDatabase::removeDatabase("readback");

    // Again: the overwrite question names the database; No keeps the dialog and the file.
    m_dialog = std::make_unique<frmExport>(m_songs.get());
    pickFolder(m_out->path());
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText(" Sunday ");
    const QByteArray before = readFile(target);
    m_prompter->reset();
    m_prompter->answerMessage(QMessageBox::No);
    okButton()->click();
    QVERIFY(m_prompter->askedMessage("Song Database name 'sunday' already exists! Do you want to "
                                     "overwrite?",
                                     Prompter::Icon::Question, QString("Database Exists"),
                                     QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(m_prompter->asked().size(), 1);
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(readFile(target), before);

    select({"NO STYLE"});
    m_prompter->answerMessage(QMessageBox::Yes);
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(OpenTransferDatabase(target));
    QSqlQuery q(QSqlDatabase::database(transferConnectionName()));
    QVERIFY(q.exec("SELECT SongTitle FROM Songs") && q.next());
    QCOMPARE(q.value(0).toString(), "NO STYLE");
    QVERIFY(!q.next());
    q = QSqlQuery();
    CloseTransferDatabase();
}

void TestExport::newDatabaseNeverReplacesOpenOne()
{
    select({"NO STYLE"});
    m_dialog->findChild<QLineEdit *>("txtExportPath")->setText(m_db->folder());
    m_dialog->optExport(2)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText("TEST");
    m_prompter->answerMessage(QMessageBox::Ok);
    okButton()->click();
    QCOMPARE(m_prompter->asked().size(), 1);
    QCOMPARE(m_prompter->asked().first().title, "Export Error");
    QVERIFY(m_prompter->asked().first().text.startsWith(
        "An error has occured during exporting! Error: 0 - "));
    Song song;
    QCOMPARE(FindSong(m_songs->tag(1), song), 1);
}

void TestExport::nothingSelected_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("rich text") << 0;
    QTest::newRow("plain text") << 1;
    QTest::newRow("new database") << 2;
}

void TestExport::nothingSelected()
{
    QFETCH(int, kind);
    m_songs->selectionModel()->clear();
    pickFolder(m_out->path());
    m_dialog->optExport(kind)->click();
    m_dialog->findChild<QLineEdit *>("txtNewDatabase")->setText("empty");
    okButton()->click();
    QVERIFY2(m_prompter->asked().isEmpty(), qPrintable(m_prompter->describe()));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const QStringList written = QDir(m_out->path()).entryList(QDir::Files);
    QCOMPARE(written, kind == 2 ? QStringList{"empty.mdb"} : QStringList());
}

void TestExport::emptyDatabaseNameClosesSilently()
{
    select({"NO STYLE"});
    pickFolder(m_out->path());
    m_dialog->optExport(2)->click();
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
    QVERIFY(m_dialog->findChild<QLineEdit *>("txtExportPath")->isReadOnly());
    m_dialog->optExport(2)->click();
    QVERIFY(name->isEnabled());
    m_dialog->optExport(1)->click();
    QVERIFY(!name->isEnabled());
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
