// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPrinter.h"
#include "ScriptedPrompter.h"
#include "SettingsStore.h"
#include "SongDatabase.h"
#include "SongRtf.h"
#include "TempDatabase.h"
#include "frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

// Drives the print window through its widgets: messages are answered by m_prompter, and the
// printer factory given in makeWindow counts each call in m_printersMade.
class tst_PrintWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copies_data();
    void copies();
    void escapeCancels();
    void selectedSongsInListOrder();
    void missingSongReportedAndPassedOver();
    void contentsPage();
    void nothingToPrintIsTold_data();
    void nothingToPrintIsTold();
    void choicesRemembered();
    void cancelledPrinterChoicePrintsNothing();

private:
    // The window on these sources, printing into m_printer.
    std::unique_ptr<frmPrint> makeWindow(const PrintSources &sources);
    // Presses the OK button, named cmdOK, which starts printing.
    void pressPrint(frmPrint &window);
    // The library's rows by title: A, B, C.
    QList<SongRow> library() const;

    // A fresh database per test, opened in init and dropped in cleanup.
    std::unique_ptr<TempDatabase> m_db;
    // Answers must be queued before the press that shows a message; cleanup fails if any was left
    // unused.
    ScriptedPrompter m_prompter;
    // Holds the last printer the factory made; null until a window asks for one.
    std::shared_ptr<RecordingPrinter> m_printer;
    // Zero shows the window stopped before asking for a printer.
    int m_printersMade = 0;
};

void tst_PrintWindow::init()
{
    // Remembered print choices live in the settings, so clearing them gives every test the
    // defaults that choicesRemembered checks.
    SettingsStore().clear();
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    QVERIFY(AddStyle("HYMN"));
    // The id of the first style entry, used for all three songs.
    const int hymn = styleEntries()->first().id;
    // Three songs, each in key G with notes "n" and words "Words of" plus the title, which the
    // printed texts are checked against.
    for (const QString title : {"A", "B", "C"})
        QVERIFY(SaveSong(title, "G", paneRtf("\\cf1 Words of " + title + "\\par "), "n", hymn, 0));
    m_printer.reset();
    m_printersMade = 0;
}

void tst_PrintWindow::cleanup()
{
    QCOMPARE(m_prompter.unusedAnswers(), 0);
    m_prompter.reset();
    m_db.reset();
}

std::unique_ptr<frmPrint> tst_PrintWindow::makeWindow(const PrintSources &sources)
{
    // The printer is made only when the window asks, each call replacing m_printer.
    auto window = std::make_unique<frmPrint>(sources, nullptr, [this] {
        ++m_printersMade;
        m_printer = std::make_shared<RecordingPrinter>();
        return m_printer;
    });
    window->show();
    return window;
}

void tst_PrintWindow::pressPrint(frmPrint &window)
{
    QTest::mouseClick(window.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
}

QList<SongRow> tst_PrintWindow::library() const
{
    QList<SongRow> rows = songRows(0, {}).value();
    // Rows are sorted by title so positions 0 to 2 are A, B and C whatever order songRows returns.
    std::sort(rows.begin(), rows.end(),
              [](const SongRow &a, const SongRow &b) { return a.text < b.text; });
    return rows;
}

void tst_PrintWindow::copies_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("printed");
    // Rows expecting 0 are refused: a message is expected and nothing is printed.
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-5" << 0;
    QTest::newRow("fraction") << "1.5" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("three") << "3" << 3;
    // The box takes three characters, so a fourth never gets in.
    QTest::newRow("1000 typed") << "1000" << 100;
}

void tst_PrintWindow::copies()
{
    QFETCH(QString, typed);
    QFETCH(int, printed);
    const std::unique_ptr<frmPrint> window = makeWindow({library(), {1}, {}, {}});
    auto *txtCopies = window->findChild<QLineEdit *>("txtCopies");
    QCOMPARE(txtCopies->text(), "1");
    txtCopies->clear();
    QTest::keyClicks(txtCopies, typed);
    // The answer is queued before the press, since the message is asked during it.
    if (printed == 0)
        m_prompter.answerMessage(QMessageBox::Ok);
    pressPrint(*window);

    if (printed == 0) {
        QVERIFY(
            m_prompter.askedMessage("The number of copies must be a whole number from 1 to 999.",
                                    Prompter::Icon::Exclamation, "Print"));
        QVERIFY(window->isVisible());
        // A refused count never reaches the printer factory.
        QCOMPARE(m_printersMade, 0);
        return;
    }
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(m_printer->documentsEnded, 1);
    // The copy count is read from the first printed line.
    QCOMPARE(m_printer->lines.first().copies, printed);
}

void tst_PrintWindow::escapeCancels()
{
    const std::unique_ptr<frmPrint> window = makeWindow({library(), {1, 2}, library(), "L"});
    // Escape rejects the dialog before any printer is made.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Rejected));
    QCOMPARE(m_printersMade, 0);
}

void tst_PrintWindow::selectedSongsInListOrder()
{
    // Selections read as 1-based positions: {3, 1} names C and A, which print in list order, A
    // first.
    const std::unique_ptr<frmPrint> window = makeWindow({library(), {3, 1}, {}, {}});
    window->findChild<QCheckBox *>("chkPrintDetails")->setChecked(true);
    pressPrint(*window);

    // One document per song.
    QCOMPARE(m_printer->documentsEnded, 2);
    // The style is the row's, as the list shows it.
    QCOMPARE(m_printer->texts(0).first(), "A (in G - HYMN style)");
    QCOMPARE(m_printer->texts(1).first(), "C (in G - HYMN style)");
    QVERIFY(m_printer->texts(1).contains("Words of C"));
    QVERIFY(m_printer->texts(1).contains("Notes: n"));
}

void tst_PrintWindow::missingSongReportedAndPassedOver()
{
    QList<SongRow> setList = library();
    // B is deleted from the database while still in the set list, so its row points to no song.
    QVERIFY(DeleteSong(setList.at(1).tag));
    const std::unique_ptr<frmPrint> window = makeWindow({{}, {}, setList, "L"});
    window->optPrint(frmPrint::SongListSongs)->setChecked(true);
    m_prompter.answerMessage(QMessageBox::Ok);
    pressPrint(*window);

    QVERIFY(m_prompter.askedMessage("Could not find selected song!", Prompter::Icon::Exclamation,
                                    "Song Not Found"));
    // The missing song is reported once and passed over; A and C still print, headed by title
    // alone since details are off by default.
    QCOMPARE(m_printer->documentsEnded, 2);
    QCOMPARE(m_printer->texts(0).first(), "A");
    QCOMPARE(m_printer->texts(1).first(), "C");
    QVERIFY(!window->isVisible());
}

void tst_PrintWindow::contentsPage()
{
    QList<SongRow> setList = library();
    // Capo 3 on B shows up on the contents page; A and C have none and print no capo.
    QVERIFY(SaveSongCapo(setList.at(1).tag, 3));
    const std::unique_ptr<frmPrint> window = makeWindow({{}, {}, setList, "SUNDAY"});
    window->optPrint(frmPrint::ContentsPage)->setChecked(true);
    pressPrint(*window);
    // The band's sheet: key, capo (when there is one) and notes of every song.
    QCOMPARE(m_printer->texts(0), QStringList({"SUNDAY Song List", "1. A   Key G", "n",
                                               "2. B   Key G   Capo 3", "n", "3. C   Key G", "n"}));
    QVERIFY(!window->isVisible());
}

void tst_PrintWindow::nothingToPrintIsTold_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("message");
    const QString noneSelected = "No song is selected in the song library: select the songs to "
                                 "print first.";
    const QString emptyList = "The song list has no songs: there is nothing to print.";
    QTest::newRow("no song selected")
        << int(frmPrint::SelectedSongs) << QList<int>{} << noneSelected;
    QTest::newRow("selection past the list")
        << int(frmPrint::SelectedSongs) << QList<int>{9} << noneSelected;
    QTest::newRow("empty song list") << int(frmPrint::SongListSongs) << QList<int>{1} << emptyList;
    QTest::newRow("contents of an empty list")
        << int(frmPrint::ContentsPage) << QList<int>{1} << emptyList;
}

void tst_PrintWindow::nothingToPrintIsTold()
{
    QFETCH(int, option);
    QFETCH(QList<int>, selected);
    QFETCH(QString, message);
    // The set list is empty and the selection comes from each row, so each option meets nothing to
    // print.
    const std::unique_ptr<frmPrint> window = makeWindow({library(), selected, {}, "EMPTY"});
    window->optPrint(option)->setChecked(true);
    m_prompter.answerMessage(QMessageBox::Ok);
    pressPrint(*window);

    QVERIFY(m_prompter.askedMessage(message, Prompter::Icon::Exclamation, "Print"));
    QVERIFY(window->isVisible());
    QCOMPARE(m_printersMade, 0);
}

void tst_PrintWindow::choicesRemembered()
{
    {
        const std::unique_ptr<frmPrint> window = makeWindow({{}, {}, library(), "L"});
        // Defaults after init cleared the settings: selected songs, chords off.
        QVERIFY(window->optPrint(frmPrint::SelectedSongs)->isChecked());
        QVERIFY(!window->chkPrintChords()->isChecked());
        window->optPrint(frmPrint::SongListSongs)->setChecked(true);
        window->chkPrintChords()->setChecked(true);
        // Printing accepts the dialog, which keeps the choices for the next window.
        pressPrint(*window);
    }
    {
        const std::unique_ptr<frmPrint> window = makeWindow({{}, {}, library(), "L"});
        QVERIFY(window->optPrint(frmPrint::SongListSongs)->isChecked());
        QVERIFY(window->chkPrintChords()->isChecked());
        QVERIFY(!window->chkPrintDetails()->isChecked());
        // Cancelled, the choices are not kept.
        window->chkPrintDetails()->setChecked(true);
        // Escape rejects, so the details box checked here must not carry over.
        QTest::keyClick(window.get(), Qt::Key_Escape);
    }
    const std::unique_ptr<frmPrint> window = makeWindow({{}, {}, library(), "L"});
    QVERIFY(!window->chkPrintDetails()->isChecked());
}

void tst_PrintWindow::cancelledPrinterChoicePrintsNothing()
{
    // A factory returning no printer stands for a cancelled printer choice: the window stays open
    // and asks nothing.
    frmPrint window({library(), {1}, {}, {}}, nullptr, [this] {
        ++m_printersMade;
        return std::shared_ptr<Printer>();
    });
    window.show();
    pressPrint(window);
    QCOMPARE(m_printersMade, 1);
    QVERIFY(window.isVisible());
    QCOMPARE(m_prompter.asked().size(), 0);
}

QTEST_MAIN(tst_PrintWindow)
#include "tst_printwindow.moc"
