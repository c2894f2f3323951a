// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintSong.h"
#include "PrinterSetup.h"
#include "QtPrinter.h"
#include "ScriptedPrompter.h"
#include "SongRtf.h"

#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QTest>

// Printing through a real CUPS server (scripts/cups-server.sh, started by scripts/test.sh, its
// socket in MELVANE_TEST_CUPS): a queue that takes the job, and one that refuses it.
class tst_PrintQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void queueTakesTheSong();
    void refusalIsTold();

private:
    ScriptedPrompter m_prompter;
    QString m_printed;
};

void tst_PrintQueue::initTestCase()
{
    const QByteArray socket = qgetenv("MELVANE_TEST_CUPS");
    if (socket.isEmpty())
        QSKIP("No print server: start one with scripts/cups-server.sh and set MELVANE_TEST_CUPS");
    // Read by the print system when it first looks for printers, which is after this.
    qputenv("CUPS_SERVER", socket);
    m_printed = QString::fromLocal8Bit(socket).section('/', 0, -2) + "/out/printed";
    QFile::remove(m_printed);
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    QVERIFY2(installed.contains("MelvaneFile") && installed.contains("MelvaneRefuses"),
             qPrintable(installed.join(", ")));
}

void tst_PrintQueue::cleanup()
{
    QCOMPARE(m_prompter.unusedAnswers(), 0);
    m_prompter.reset();
}

void tst_PrintQueue::queueTakesTheSong()
{
    {
        QtPrinter printer([] { return QStringLiteral("MelvaneFile"); });
        PrintSong(printer, "HOLY", "D", "HYMN",
                  paneRtf("\\cf2\\b D    G\\par\\cf1\\b0 Holy holy holy\\par "), "", true, false,
                  1);
    }
    QCOMPARE(m_prompter.asked().size(), 0);
    // The queue writes the job once the server has run it; the wait is for that, not for time.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(m_printed).size() > 0, 120000);
    QFile file(m_printed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QProcess text;
    text.start("pdftotext", {m_printed, "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains("HOLY (in D - HYMN style)") && printed.contains("Holy holy holy"),
             qPrintable(printed));
}

void tst_PrintQueue::refusalIsTold()
{
    m_prompter.answerMessage(QMessageBox::Ok);
    {
        QtPrinter printer([] { return QStringLiteral("MelvaneRefuses"); });
        PrintSong(printer, "HOLY", "D", "HYMN", paneRtf("\\cf1 Holy\\par "), "", false, false, 1);
    }
    QCOMPARE(m_prompter.asked().size(), 1);
    const ScriptedPrompter::Question &asked = m_prompter.asked().first();
    QCOMPARE(asked.title, "Print Error");
    QVERIFY2(asked.text.startsWith("Could not print \"HOLY\": the printer MelvaneRefuses refused "
                                   "it: ") &&
                 asked.text.contains("not accepting jobs"),
             qPrintable(asked.text));
}

QTEST_MAIN(tst_PrintQueue)
#include "tst_printqueue.moc"
