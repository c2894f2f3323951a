// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "frmFileSearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

// Drives the folder picker frmFileSearch through its own buttons, keys and the Folvix1 control's
// properties, the way a user would, under a throwaway home that main() sets up before the
// QApplication exists. initTestCase makes the alpha, alpha/inner and beta folders once. Before
// each test, init() removes the saved picker size and builds a fresh ScriptedPrompter and picker.
// cleanup() destroys the picker first and then the prompter. Each test acts on the picker and then
// checks result(), PickedFolder() and the messages the prompter was asked to show.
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
    void keyboardFromOpenToOk();
    void okNeverReturnsVanishedFolder();
    void opensShowingFifteenRowsAndRemembersSize();
    void screenshot();

private:
    // Finds the button by object name anywhere under the picker. A misspelt name gives null, and
    // the call on it crashes rather than failing a check.
    QPushButton *button(const char *name) const
    {
        return m_picker->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // The tree is looked up inside the control, so this is only usable after init() has verified
    // that Folvix1() is non-null.
    QTreeWidget *folders() const { return m_picker->Folvix1()->findChild<QTreeWidget *>("Folder"); }
    // Shows the picker and waits until it is the active window. The keyboard test needs this so
    // that key clicks sent to the focus widget reach the picker.
    void showActive();
    // A key pressed where the keyboard focus is.
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Created before the picker in init() and reset after it in cleanup(), so the answers queued
    // here are there for every message the picker shows.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<frmFileSearch> m_picker;
};

void TestFileSearch::initTestCase()
{
    // main() gave this run a home of its own; the picker opens there.
    QVERIFY(QDir::homePath().startsWith(QDir::tempPath()));
    // alpha has a subfolder so the keyboard test can go down one level and back up again.
    for (const char *folder : {"alpha/inner", "beta"})
        QVERIFY(QDir::home().mkpath(QString::fromLatin1(folder)));
}

// Removing FileSearchSize first means every picker starts at its design size.
// opensShowingFifteenRowsAndRemembersSize relies on that.
void TestFileSearch::init()
{
    // Each picker opens as on a first run.
    SettingsStore().remove("Settings/FileSearchSize");
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_picker = std::make_unique<frmFileSearch>();
    // Folvix1() is null when the control failed to load; loadError() then supplies the reason for
    // the failure message.
    QVERIFY2(m_picker->Folvix1(), qPrintable(m_picker->loadError()));
}

void TestFileSearch::cleanup()
{
    // The picker goes before the prompter it may still report through.
    m_picker.reset();
    m_prompter.reset();
}

void TestFileSearch::showActive()
{
    m_picker->show();
    // Showing alone does not always make the window active, so activation is requested and then
    // awaited.
    QApplication::setActiveWindow(m_picker.get());
    QVERIFY(QTest::qWaitForWindowActive(m_picker.get()));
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
    // The control opens on home, which main() pointed at a temporary folder. PickedFolder stays
    // empty until OK is pressed.
    QCOMPARE(control->property("SelectedFolder").toString(), QDir::homePath());
    QCOMPARE(m_picker->PickedFolder(), QString());
}

void TestFileSearch::okReturnsOpenFolder()
{
    // With no navigation, OK returns the folder the control has open.
    button("cmdOK")->click();
    QCOMPARE(m_picker->result(), int(QDialog::Accepted));
    QCOMPARE(m_picker->PickedFolder(), QDir::homePath());
}

// Highlighting a tree entry is not the same as opening it. OK still returns home, not home/alpha.
void TestFileSearch::okIgnoresHighlightedEntry()
{
    const QList<QTreeWidgetItem *> alpha = folders()->findItems("alpha", Qt::MatchRecursive);
    // Exactly one match proves the recursive search found the folder made in initTestCase.
    QCOMPARE(alpha.size(), 1);
    folders()->setCurrentItem(alpha.first());
    button("cmdOK")->click();
    QCOMPARE(m_picker->PickedFolder(), QDir::homePath());
}

// Three ways to dismiss the picker, each expected to give the same outcome.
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
    // QDialog treats a close of a shown dialog as a reject, so all three rows expect Rejected and
    // an empty PickedFolder.
    QCOMPARE(m_picker->result(), int(QDialog::Rejected));
    QCOMPARE(m_picker->PickedFolder(), QString());
}

// Down to a folder, Enter opens it, Backspace goes back up, Tab reaches OK: no mouse at all.
void TestFileSearch::keyboardFromOpenToOk()
{
    showActive();
    QCOMPARE(QApplication::focusWidget(), folders());
    // While the tree has focus, OK is not the default button. Return therefore opens the
    // highlighted folder instead of accepting the dialog.
    QVERIFY(!button("cmdOK")->isDefault());
    press(Qt::Key_Down);
    QCOMPARE(folders()->currentItem()->text(0), "alpha");
    press(Qt::Key_Return);
    // Return opened alpha and left the dialog open.
    QVERIFY(m_picker->isVisible());
    QCOMPARE(m_picker->Folvix1()->property("SelectedFolder").toString(),
             QDir::home().filePath("alpha"));
    press(Qt::Key_Down);
    // Keypad Enter must behave like Return inside the tree.
    press(Qt::Key_Enter);
    QCOMPARE(m_picker->Folvix1()->property("SelectedFolder").toString(),
             QDir::home().filePath("alpha/inner"));
    press(Qt::Key_Backspace);
    QCOMPARE(m_picker->Folvix1()->property("SelectedFolder").toString(),
             QDir::home().filePath("alpha"));

    // Away from the folders, Enter means OK.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "File");
    // Once focus leaves the tree, OK becomes the default, so Enter now accepts.
    QVERIFY(button("cmdOK")->isDefault());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button("cmdOK"));
    press(Qt::Key_Return);
    QCOMPARE(m_picker->result(), int(QDialog::Accepted));
    QCOMPARE(m_picker->PickedFolder(), QDir::home().filePath("alpha"));
}

// The open folder is deleted after the picker is shown. OK must then warn, keep the dialog open,
// fall back to home and return nothing. Only the second OK accepts, and it returns home.
void TestFileSearch::okNeverReturnsVanishedFolder()
{
    QVERIFY(QDir::home().mkpath("gone/deeper"));
    const QString deeper = QDir::home().filePath("gone/deeper");
    m_picker->Folvix1()->setProperty("SelectedFolder", deeper);
    showActive();
    QVERIFY(QDir(QDir::home().filePath("gone")).removeRecursively());
    // The answer is queued before the click because the warning is asked for during the click
    // itself.
    m_prompter->answerMessage(QMessageBox::Ok);
    button("cmdOK")->click();
    QVERIFY(m_prompter->askedMessage("The folder '" + deeper + "' no longer exists!",
                                     Prompter::Icon::Exclamation, QString("File Search")));
    QVERIFY(m_picker->isVisible());
    QCOMPARE(m_picker->PickedFolder(), QString());
    // The control was moved back to home, not to the vanished folder's parent.
    QCOMPARE(m_picker->Folvix1()->property("SelectedFolder").toString(), QDir::homePath());

    button("cmdOK")->click();
    QCOMPARE(m_picker->result(), int(QDialog::Accepted));
    QCOMPARE(m_picker->PickedFolder(), QDir::homePath());
}

void TestFileSearch::opensShowingFifteenRowsAndRemembersSize()
{
    // init() removed the setting, so this run starts with no remembered size.
    QVERIFY(!hasSetting("FileSearchSize"));
    showActive();
    // Equal minimum and maximum sizes would mean the dialog cannot be resized.
    QVERIFY(m_picker->minimumSize() != m_picker->maximumSize());
    // Visible rows are the viewport height divided by one row's height. For example, 480 px over
    // 30 px rows gives 16, which passes the check of at least 15.
    const int rows = folders()->viewport()->height() / folders()->sizeHintForRow(0);
    QVERIFY2(rows >= 15, qPrintable(QString::number(rows)));
    // On the offscreen platform this is the 1280x800 screen that main() described.
    QVERIFY(m_picker->frameGeometry().height() <= m_picker->screen()->availableGeometry().height());

    // Made larger, the lists grow with it and the buttons keep to the corner.
    const QSize larger = m_picker->size() + QSize(200, 100);
    m_picker->resize(larger);
    // The window system may apply the resize later, so the size is polled.
    QTRY_COMPARE(m_picker->size(), larger);
    // Cancel's right edge must lie inside the window and within its last 20 px, which shows the
    // buttons followed the corner.
    QCOMPARE(button("cmdCancel")->geometry().right() < larger.width(), true);
    QVERIFY(button("cmdCancel")->geometry().right() > larger.width() - 20);
    QVERIFY(m_picker->Folvix1()->width() >= larger.width());
    button("cmdCancel")->click();

    // A new picker, never shown, reads back the size saved when the first one was cancelled.
    frmFileSearch again;
    QCOMPARE(again.size(), larger);
}

// Not a test: with MELVANE_SCREENSHOT set to a file name and a real display, shows the picker
// on a folder with content and photographs the screen.
void TestFileSearch::screenshot()
{
    const QString file = qEnvironmentVariable("MELVANE_SCREENSHOT");
    // Skipped unless a target file name is given, so normal runs take no screenshot.
    if (file.isEmpty())
        QSKIP("MELVANE_SCREENSHOT is not set");
    for (const char *name : {"Amazing Grace.rtf", "Be Thou My Vision.rtf", "notes.txt"}) {
        QFile f(QDir::home().filePath(QStringLiteral("alpha/") + QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m_picker->Folvix1()->setProperty("SelectedFolder", QDir::home().filePath("alpha"));
    // The timer fires inside exec()'s event loop after 1500 ms. It runs the external import
    // command on the root window, then rejects the dialog so that exec() returns.
    QTimer::singleShot(1500, m_picker.get(), [this, file] {
        QProcess::execute("import", {"-window", "root", file});
        m_picker->reject();
    });
    m_picker->exec();
    QVERIFY(QFile::exists(file));
}

// The run gets a home, settings and runtime folder of its own before anything can read the
// real ones, and on the offscreen platform a screen of a common laptop's size.
int main(int argc, char **argv)
{
    // Removed when main returns, after every test has run.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // These are set before QApplication is built so that Qt's standard paths and QDir::homePath()
    // use them. No test then reads or writes the user's real files.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    // The runtime folder must be owner-only, and QTemporaryDir creates its folder that way.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    qputenv("MELVANE_HOME", QFile::encodeName(home.filePath("melvane")));
    // The offscreen platform's default screen is replaced by one 1280x800 screen at 96 dpi, so
    // size checks give the same result on every machine.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile screens(home.filePath("screens.json"));
        if (!screens.open(QIODevice::WriteOnly))
            return 1;
        screens.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280,
                          "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.close();
        // The offscreen platform reads its screen layout from the configfile option.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    QApplication app(argc, argv);
    TestFileSearch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filesearch.moc"
