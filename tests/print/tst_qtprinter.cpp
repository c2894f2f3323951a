// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintSong.h"
#include "PrinterSetup.h"
#include "ProgramSettings.h"
#include "QtPrinter.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SongPanes.h"
#include "SongRtf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests read back the PDF fallback files from this folder, and every test's init deletes
// whatever is here first, whether a file or a folder.
QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The output of a poppler tool on file; "" when it could not be run.
QString poppler(const QString &tool, const QString &file)
{
    // The process is waited on for at most 30 seconds. A timeout or a non-zero exit gives an empty
    // string, so the checks built on the output fail instead of stopping the run.
    QProcess process;
    // Only pdftotext gets "-layout" and "-", which keep the page's columns and send the text to
    // standard output; pdfinfo and pdffonts take just the file.
    process.start(tool,
                  tool == "pdftotext" ? QStringList{"-layout", file, "-"} : QStringList{file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Each private slot is one Qt Test case. cleanup fails a test that leaves a scripted answer
// unused, so a test must queue exactly the answers its printing path asks for.
class tst_QtPrinter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileNames_data();
    void fileNames();
    void pdfWhenNoPrinterIsInstalled();
    void pdfHoldsEveryCopy();
    void previewTakesEveryDocument();
    void printerAmong_data();
    void printerAmong();
    void unwritableDocumentsFolderIsReported();
    void printerSetupWithoutPrinter();

private:
    // Answers queued with answerMessage are handed out to the questions the code asks, and asked()
    // records those questions; reset empties both between tests.
    ScriptedPrompter m_prompter;
};

// Most of these tests read their PDFs back through pdftotext, so without it the whole suite is
// skipped instead of failing.
void tst_QtPrinter::initTestCase()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (package poppler-utils) is not installed: scripts/install-deps.sh");
}

void tst_QtPrinter::init()
{
    // Every test starts without a documents folder.
    QFile::remove(documentsFolder());
    QDir(documentsFolder()).removeRecursively();
}

void tst_QtPrinter::cleanup()
{
    // A QCOMPARE in cleanup still fails the test that just ran. Leftover answers mean a message
    // that was expected was never shown.
    QCOMPARE(m_prompter.unusedAnswers(), 0);
    m_prompter.reset();
}

void tst_QtPrinter::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "AMAZING GRACE" << 1 << "Melvane - AMAZING GRACE.pdf";
    QTest::newRow("second") << "AMAZING GRACE" << 2 << "Melvane - AMAZING GRACE (2).pdf";
    QTest::newRow("not allowed") << "AC/DC: \"WHY?\" <1|2>\\*\t" << 1
                                 << "Melvane - AC_DC_ _WHY__ _1_2____.pdf";
}

void tst_QtPrinter::fileNames()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(pdfFileName(name, n), expected);
}

void tst_QtPrinter::pdfWhenNoPrinterIsInstalled()
{
    QString body;
    // Eighty body lines are enough to push the song onto a second page, which the page-header
    // checks below rely on.
    for (int i = 1; i <= 80; ++i)
        body += QStringLiteral("\\cf1 Line number %1\\par ").arg(i);
    const QString words =
        joinSongWords(paneRtf("\\cf2\\b G      C\\par\\cf1\\b0 Amazing grace\\par " + body),
                      paneRtf("\\cf1 Right pane words\\par "));
    const QDir documents(documentsFolder());
    const QString first = documents.filePath("Melvane - AMAZING GRACE (in G - HYMN style).pdf");
    const QString file = documents.filePath("Melvane - AMAZING GRACE (in G - HYMN style) (2).pdf");
    {
        // Forced, so that a printer installed on the machine cannot take the document.
        QtPrinter printer([] { return QString(); });
        // Two documents with the same title in one printer's life: the first gets the plain name
        // and the second gets " (2)".
        for (int copy = 0; copy < 2; ++copy)
            PrintSong(printer, "AMAZING GRACE", "G", "HYMN", words, "Slowly", true, false, 1);
        // Nothing is asked while printing. The report comes when the printer is destroyed at the
        // end of this scope, so its answer is queued here, before the closing brace.
        QCOMPARE(m_prompter.asked().size(), 0);
        m_prompter.answerMessage(QMessageBox::Ok);
    }
    // Two documents, two files, one message naming both when the printer is released.
    QCOMPARE(documents.entryList(QDir::Files),
             QStringList({"Melvane - AMAZING GRACE (in G - HYMN style) (2).pdf",
                          "Melvane - AMAZING GRACE (in G - HYMN style).pdf"}));
    // The message lists the files in the order they were printed, one per line after the heading.
    QVERIFY(m_prompter.askedMessage("No printer is installed, so the printout has been saved as "
                                    "these PDF files:\n" +
                                        first + '\n' + file,
                                    Prompter::Icon::Information, "Print"));

    // The second file is read; the first holds the same song.
    const QString text = poppler("pdftotext", file);
    for (const char *line : {"AMAZING GRACE (in G - HYMN style)", "Amazing grace", "Line number 1",
                             "Line number 80", "Right pane words", "Notes: Slowly"})
        QVERIFY2(text.contains(line), line);
    QVERIFY(!text.contains("G      C"));
    // The right pane follows the left one, and the long song goes on to a second page, headed
    // like the first.
    QVERIFY(text.indexOf("Line number 80") < text.indexOf("Right pane words"));
    // Both page headers show the page count, and the title heads each page, so it appears exactly
    // twice.
    QVERIFY2(text.contains("page 1 of 2") && text.contains("page 2 of 2"), qPrintable(text));
    QCOMPARE(text.count("AMAZING GRACE (in G - HYMN style)"), 2);
    QVERIFY(QRegularExpression("Pages:\\s+2\\b").match(poppler("pdfinfo", file)).hasMatch());
    // "ARIAL" is met by its metric twin.
    QVERIFY(poppler("pdffonts", file).contains("LiberationSans"));
}

// One document asked for in three copies gives one file with no " (2)" in its name, three pages
// long, with the words once on each page.
void tst_QtPrinter::pdfHoldsEveryCopy()
{
    {
        QtPrinter printer([] { return QString(); });
        PrintSong(printer, "HOLY", "D", "HYMN", paneRtf("\\cf1 Holy holy holy\\par "), "", false,
                  false, 3);
        m_prompter.answerMessage(QMessageBox::Ok);
    }
    const QString file = QDir(documentsFolder()).filePath("Melvane - HOLY.pdf");
    QVERIFY(QRegularExpression("Pages:\\s+3\\b").match(poppler("pdfinfo", file)).hasMatch());
    QCOMPARE(poppler("pdftotext", file).count("Holy holy holy"), 3);
}

// Given an existing QPrinter, the printer writes straight onto it. Two songs, each asked for in
// two copies, end up as two pages in total: each document goes onto the preview's printer once.
void tst_QtPrinter::previewTakesEveryDocument()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("preview.pdf");
    {
        QPrinter target(QPrinter::HighResolution);
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(file);
        QtPrinter printer(&target);
        for (const QString title : {"FIRST", "SECOND"})
            PrintSong(printer, title, "D", "HYMN", paneRtf("\\cf1 Words\\par "), "", false, false,
                      2);
    }
    // One after the other on the preview's printer, once each; nothing saved or told.
    QCOMPARE(m_prompter.asked().size(), 0);
    // No fallback file is written, so the documents folder is never even created.
    QVERIFY(!QDir(documentsFolder()).exists());
    QVERIFY(QRegularExpression("Pages:\\s+2\\b").match(poppler("pdfinfo", file)).hasMatch());
    const QString text = poppler("pdftotext", file);
    QVERIFY(text.indexOf("FIRST") < text.indexOf("SECOND"));
}

// Traced through the rows: a chosen printer wins if it is installed, otherwise the default is
// used, otherwise the result is "". "chosen gone, default" gives "Hall", and with no printers
// installed even a chosen name gives "".
void tst_QtPrinter::printerAmong_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    const QStringList two{"Office", "Hall"};
    QTest::newRow("default") << two << "Hall"
                             << ""
                             << "Hall";
    QTest::newRow("chosen over default") << two << "Hall"
                                         << "Office"
                                         << "Office";
    QTest::newRow("chosen, no default") << two << ""
                                        << "Office"
                                        << "Office";
    // Printers but no default and none chosen: the user is asked before printing.
    QTest::newRow("none default") << two << ""
                                  << ""
                                  << "";
    QTest::newRow("chosen one gone") << two << ""
                                     << "Gone"
                                     << "";
    QTest::newRow("chosen gone, default") << two << "Hall"
                                          << "Gone"
                                          << "Hall";
    QTest::newRow("no printer") << QStringList() << ""
                                << "Office"
                                << "";
}

void tst_QtPrinter::printerAmong()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, defaultName);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    // The leading "::" calls the free function and not this slot of the same name.
    QCOMPARE(::printerAmong(installed, defaultName, chosen), expected);
}

void tst_QtPrinter::unwritableDocumentsFolderIsReported()
{
    // A file where the documents folder should be: no folder can be made there.
    QFile blocker(documentsFolder());
    // With a regular file at the folder's path, making the folder fails with ENOTDIR, which the
    // expected error text below reports through strerror.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QtPrinter printer([] { return QString(); });
    // The answer is queued before printing because this error is asked during PrintSong, not when
    // the printer is released.
    m_prompter.answerMessage(QMessageBox::Ok);
    PrintSong(printer, "HOLY", "D", "HYMN", paneRtf("\\cf1 Holy\\par "), "", false, false, 1);

    QCOMPARE(m_prompter.asked().size(), 1);
    const ScriptedPrompter::Question &asked = m_prompter.asked().first();
    QCOMPARE(asked.title, "Print Error");
    QCOMPARE(asked.icon, Prompter::Icon::Exclamation);
    const QString path = QDir(documentsFolder()).filePath("Melvane - HOLY.pdf");
    QCOMPARE(asked.text, "Could not print \"HOLY\": the file " + path +
                             " could not be made: " + QString::fromLocal8Bit(strerror(ENOTDIR)));
}

// Runs only on a machine with no printers, since it checks the no-printer path of the real printer
// setup.
void tst_QtPrinter::printerSetupWithoutPrinter()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("This machine has printers installed; the test needs a machine without any.");
    // A remembered printer that is gone is no printer at all.
    QVERIFY(writeSetting(SettingKey::Printer, "Gone"));
    QCOMPARE(printerToUse(), "");
    // Printing goes on to PDF files without asking.
    QVERIFY(printerChosen());
    m_prompter.answerMessage(QMessageBox::Ok);
    // runPrinterSetup returns false after one information message, queued for just above.
    QVERIFY(!runPrinterSetup());
    QVERIFY(m_prompter.askedMessage("No printer is installed. Printouts are saved as PDF files in "
                                    "your documents folder instead.",
                                    Prompter::Icon::Information, "Printer Setup"));
    QCOMPARE(m_prompter.asked().size(), 1);
}

// QTEST_MAIN supplies a main with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(tst_QtPrinter)
#include "tst_qtprinter.moc"
