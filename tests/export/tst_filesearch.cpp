#include "frmFileSearch.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

class TestFileSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlLoadedWithDesignSettings();
    void okReturnsOpenFolder();
    void okIgnoresHighlightedEntry();
    void cancelAndCloseReturnNothing_data();
    void cancelAndCloseReturnNothing();
    void screenshot();

private:
    QPushButton *button(const char *name) const
    {
        return m_picker->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    std::unique_ptr<frmFileSearch> m_picker;
};

void TestFileSearch::initTestCase()
{
    QVERIFY(QDir().mkpath(QDir::homePath()));
}

void TestFileSearch::init()
{
    m_picker = std::make_unique<frmFileSearch>();
    QVERIFY2(m_picker->Folvix1(), qPrintable(m_picker->loadError()));
}

void TestFileSearch::cleanup()
{
    m_picker.reset();
}

void TestFileSearch::controlLoadedWithDesignSettings()
{
    QCOMPARE(m_picker->windowTitle(), "File Search");
    QWidget *control = m_picker->findChild<QWidget *>("Folvix1");
    QCOMPARE(control, m_picker->Folvix1());
    QCOMPARE(control->property("ShowSystem").toBool(), true);
    QCOMPARE(control->property("MenuEnabled").toBool(), false);
    QCOMPARE(control->property("AutoRefresh").toBool(), true);
    QCOMPARE(control->property("AutoRefreshPeriod").toInt(), 60000);
    QCOMPARE(control->property("SelectedFolder").toString(), QDir::homePath());
    QCOMPARE(m_picker->PickedFolder(), QString());
}

void TestFileSearch::okReturnsOpenFolder()
{
    button("cmdOK")->click();
    QCOMPARE(m_picker->result(), int(QDialog::Accepted));
    QCOMPARE(m_picker->PickedFolder(), QDir::homePath());
}

void TestFileSearch::okIgnoresHighlightedEntry()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("inner"));
    m_picker->Folvix1()->setProperty("SelectedFolder", dir.path());
    auto *folders = m_picker->Folvix1()->findChild<QTreeWidget *>("Folder");
    const QList<QTreeWidgetItem *> inner = folders->findItems("inner", Qt::MatchRecursive);
    QCOMPARE(inner.size(), 1);
    folders->setCurrentItem(inner.first());
    button("cmdOK")->click();
    QCOMPARE(m_picker->PickedFolder(), dir.path());
}

void TestFileSearch::cancelAndCloseReturnNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void TestFileSearch::cancelAndCloseReturnNothing()
{
    QFETCH(QString, how);
    m_picker->show();
    if (how == "cancel")
        button("cmdCancel")->click();
    else if (how == "escape")
        QTest::keyClick(m_picker.get(), Qt::Key_Escape);
    else
        m_picker->close();
    QCOMPARE(m_picker->result(), int(QDialog::Rejected));
    QCOMPARE(m_picker->PickedFolder(), QString());
}

// Not a test: with MELVANE_SCREENSHOT set to a file name and a real display (xvfb-run), shows
// the picker and photographs the screen.
void TestFileSearch::screenshot()
{
    const QString file = qEnvironmentVariable("MELVANE_SCREENSHOT");
    if (file.isEmpty())
        QSKIP("MELVANE_SCREENSHOT is not set");
    QTimer::singleShot(1500, m_picker.get(), [this, file] {
        QProcess::execute("import", {"-window", "root", file});
        m_picker->reject();
    });
    m_picker->exec();
    QVERIFY(QFile::exists(file));
}

QTEST_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
