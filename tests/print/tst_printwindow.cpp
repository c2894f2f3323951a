#include "RecordingPrinter.h"
#include "ScriptedPrompter.h"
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

private:
    // The window on these sources, printing into m_printer.
    std::unique_ptr<frmPrint> makeWindow(const PrintSources &sources);
    void pressPrint(frmPrint &window);
    // The library's rows by title: A, B, C.
    QList<SongRow> library() const;

    std::unique_ptr<TempDatabase> m_db;
    ScriptedPrompter m_prompter;
    std::shared_ptr<RecordingPrinter> m_printer;
    int m_printersMade = 0;
};

void tst_PrintWindow::init()
{
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    QVERIFY(AddStyle("HYMN"));
    const int hymn = styleEntries()->first().id;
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
    std::sort(rows.begin(), rows.end(),
              [](const SongRow &a, const SongRow &b) { return a.text < b.text; });
    return rows;
}

void tst_PrintWindow::copies_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("printed");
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
    if (printed == 0)
        m_prompter.answerMessage(QMessageBox::Ok);
    pressPrint(*window);

    if (printed == 0) {
        QVERIFY(
            m_prompter.askedMessage("The number of copies must be a whole number from 1 to 999.",
                                    Prompter::Icon::Exclamation, "Print"));
        QVERIFY(window->isVisible());
        QCOMPARE(m_printersMade, 0);
        return;
    }
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(m_printer->documentsEnded, 1);
    QCOMPARE(m_printer->lines.first().copies, printed);
}

void tst_PrintWindow::escapeCancels()
{
    const std::unique_ptr<frmPrint> window = makeWindow({library(), {1, 2}, library(), "L"});
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Rejected));
    QCOMPARE(m_printersMade, 0);
}

void tst_PrintWindow::selectedSongsInListOrder()
{
    const std::unique_ptr<frmPrint> window = makeWindow({library(), {3, 1}, {}, {}});
    window->findChild<QCheckBox *>("chkPrintDetails")->setChecked(true);
    pressPrint(*window);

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
    QVERIFY(DeleteSong(setList.at(1).tag));
    const std::unique_ptr<frmPrint> window = makeWindow({{}, {}, setList, "L"});
    window->optPrint(frmPrint::SongListSongs)->setChecked(true);
    m_prompter.answerMessage(QMessageBox::Ok);
    pressPrint(*window);

    QVERIFY(m_prompter.askedMessage("Could not find selected song!", Prompter::Icon::Exclamation,
                                    "Song Not Found"));
    QCOMPARE(m_printer->documentsEnded, 2);
    QCOMPARE(m_printer->texts(0).first(), "A");
    QCOMPARE(m_printer->texts(1).first(), "C");
    QVERIFY(!window->isVisible());
}

void tst_PrintWindow::contentsPage()
{
    const std::unique_ptr<frmPrint> window = makeWindow({{}, {}, library(), "SUNDAY"});
    window->optPrint(frmPrint::ContentsPage)->setChecked(true);
    pressPrint(*window);
    QCOMPARE(m_printer->texts(0), QStringList({"SUNDAY Song List", "1. A", "2. B", "3. C"}));

    // An empty list prints nothing, and the window still closes.
    const std::unique_ptr<frmPrint> empty = makeWindow({{}, {}, {}, "EMPTY"});
    empty->optPrint(frmPrint::ContentsPage)->setChecked(true);
    pressPrint(*empty);
    QVERIFY(m_printer->lines.isEmpty());
    QCOMPARE(empty->result(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_PrintWindow)
#include "tst_printwindow.moc"
