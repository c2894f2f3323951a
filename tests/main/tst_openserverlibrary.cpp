// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlphaTabBar.h"
#include "MainWindowFixture.h"
#include "MainWindowHelpers.h"
#include "Marks.h"
#include "ModalDriver.h"
#include "ProgramValues.h"
#include "ServerWait.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "TempDatabase.h"
#include "TestServer.h"
#include "frmPerform.h"
#include "frmServerLibrary.h"

#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Only the start of the message is checked, because the rest carries the server's own error text,
// which varies from run to run.
const QString ConnectionError = u"Database could not be opened! Error Number: "_s;
// Where nothing listens.
const QString Unreachable = u"postgresql://postgres@127.0.0.1:1/songs"_s;

// Fills the server dialog that comes up next with address and presses OK.
ModalDriver::Step fillServerDialog(const ServerAddress &address)
{
    // The address is captured by value so that the step stays valid after fillServerDialog
    // returns. The objectName check makes any other dialog that comes up fail the test instead of
    // being filled.
    return [address](QWidget *w) {
        QCOMPARE(w->objectName(), u"frmServerLibrary"_s);
        w->findChild<QLineEdit *>(u"txtHost"_s)->setText(address.host);
        w->findChild<QSpinBox *>(u"spnPort"_s)->setValue(address.port);
        w->findChild<QLineEdit *>(u"txtDatabase"_s)->setText(address.database);
        w->findChild<QLineEdit *>(u"txtUser"_s)->setText(address.user);
        // Clicking OK makes the main window try the address. Any questions that follow are
        // answered from the prompter answers queued before openServer is called.
        w->findChild<QPushButton *>(u"cmdOK"_s)->click();
    };
}

} // namespace

// A main window on a file library holding one song, marked used, that switches to a library on
// a PostgreSQL server.
class TestOpenServerLibrary : public QObject
{
    Q_OBJECT
private slots:
    // Each test gets a fresh fixture: a file library holding one song, and an open window whose
    // path and caption are recorded for verifyUnchanged.
    void init();
    void cleanup();

    // Each _data slot supplies the rows for the test slot of the same name.
    void dialogOpensWithTheStoredValues_data();
    void dialogOpensWithTheStoredValues();
    void dialogStoresWhatOkTakes();
    void serverThatDoesNotOpenChangesNothing_data();
    void serverThatDoesNotOpenChangesNothing();
    void passwordIsAskedUntilTheServerTakesIt();
    void startUpOpensTheStoredServer_data();
    void startUpOpensTheStoredServer();
    void startUpFallsBackToAFileWhenTheServerIsDown();
    void stalledServerWaitIsStoppedFromTheWindow();

private:
    // Runs File > Open Server Library... with the dialog filled with address.
    void openServer(const QString &address);
    void verifyUnchanged();

    // m_prompter points into this fixture, so it must not be used after m_fixture is reset.
    std::unique_ptr<MainWindowFixture> m_fixture;
    ScriptedPrompter *m_prompter = nullptr;
    QString m_filePath;
    QString m_caption;
};

void TestOpenServerLibrary::init()
{
    // The prompter pointer is taken right after the fixture is made. Every answer a test queues
    // goes to this one prompter.
    m_fixture = std::make_unique<MainWindowFixture>();
    m_prompter = &m_fixture->prompter();
    // The file library has no styles and the single song AMAZING GRACE in G Major.
    QVERIFY(m_fixture->makeDatabase({}, {{0, u"AMAZING GRACE"_s, u"G Major"_s, {}, {}, 0}}));
    // The path is read after makeDatabase stores it and before any switch, so it is the path every
    // failed server attempt must leave in place.
    m_filePath = readSetting(u"Database"_s);
    QVERIFY(m_fixture->openWindow());
    // The caption is saved before any switch, so verifyUnchanged can compare the title exactly.
    m_caption = m_fixture->window()->windowTitle();
}

// The count of unused answers is read before reset destroys the prompter. A nonzero count means a
// test queued an answer to a question that was never asked.
void TestOpenServerLibrary::cleanup()
{
    m_fixture->deleteWindow();
    const int unused = m_prompter->unusedAnswers();
    m_fixture.reset();
    QCOMPARE(unused, 0);
}

void TestOpenServerLibrary::openServer(const QString &address)
{
    // The optional from parseServerAddress is dereferenced without a check, so every address
    // passed here must parse. The driver is built before the menu action fires, so it is in place
    // when the dialog opens.
    ModalDriver driver({fillServerDialog(*parseServerAddress(address))});
    TRIGGER(m_fixture->window(), "mnFileOpenServer");
    // done() confirms that the one fill step ran, and unexpected() must stay zero.
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpected(), 0);
}

// Used after a switch fails or is declined. The file is compared canonically because the open path
// may be resolved differently from the stored setting.
void TestOpenServerLibrary::verifyUnchanged()
{
    QCOMPARE(m_fixture->window()->windowTitle(), m_caption);
    QCOMPARE(readSetting(u"Database"_s), m_filePath);
    QCOMPARE(programValues().DatabasePath, m_filePath);
    QVERIFY(!isServerLibraryOpen());
    QCOMPARE(openDatabaseFile(), QFileInfo(m_filePath).canonicalFilePath());
    QCOMPARE(titles(m_fixture->window()->findChild<SongListView *>(u"lvwSongs"_s)),
             QStringList{u"AMAZING GRACE"_s});
}

void TestOpenServerLibrary::dialogOpensWithTheStoredValues_data()
{
    // Stored values are written key by key in the order host, port, database, user. An empty list
    // writes nothing, so the dialog shows its defaults.
    QTest::addColumn<QStringList>("stored"); // host, port, database, user
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("address"); // "" for none
    // With nothing stored, the dialog shows localhost and 5432 and leaves database and user empty.
    // Since there is no database, address() yields nothing.
    QTest::newRow("nothing stored")
        << QStringList() << QStringList{u"localhost"_s, u"5432"_s, {}, {}} << QString();
    QTest::newRow("a server by name")
        << QStringList{u"db.example.org"_s, u"5433"_s, u"songs"_s, u"lead"_s}
        << QStringList{u"db.example.org"_s, u"5433"_s, u"songs"_s, u"lead"_s}
        << u"postgresql://lead@db.example.org:5433/songs"_s;
    // A host that starts with a slash is a socket folder. In the address text the slash becomes
    // %2F and the spaces %20. With no user, the user@ part is left out.
    QTest::newRow("a socket folder, no user")
        << QStringList{u"/run/pg sock"_s, u"55433"_s, u"our songs"_s, {}}
        << QStringList{u"/run/pg sock"_s, u"55433"_s, u"our songs"_s, {}}
        << u"postgresql://%2Frun%2Fpg%20sock:55433/our%20songs"_s;
    // A stored port of 70000 is not taken or clamped. The dialog shows 5432 instead, and the
    // address uses 5432.
    QTest::newRow("a port out of range")
        << QStringList{u"h"_s, u"70000"_s, u"songs"_s, u"u"_s}
        << QStringList{u"h"_s, u"5432"_s, u"songs"_s, u"u"_s} << u"postgresql://u@h:5432/songs"_s;
    // A host and user without a database still give no address.
    QTest::newRow("no database") << QStringList{u"h"_s, u"5432"_s, {}, u"u"_s}
                                 << QStringList{u"h"_s, u"5432"_s, {}, u"u"_s} << QString();
}

void TestOpenServerLibrary::dialogOpensWithTheStoredValues()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);
    QFETCH(QString, address);
    // Index i of stored maps to keys[i], so a row must not have more than four stored values.
    const QStringList keys = {u"ServerHost"_s, u"ServerPort"_s, u"ServerDatabase"_s,
                              u"ServerUser"_s};
    for (qsizetype i = 0; i < stored.size(); ++i)
        QVERIFY(writeSetting(keys[i], stored[i]));

    frmServerLibrary dialog;
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{dialog.findChild<QLineEdit *>(u"txtHost"_s)->text(),
                          QString::number(dialog.findChild<QSpinBox *>(u"spnPort"_s)->value()),
                          dialog.findChild<QLineEdit *>(u"txtDatabase"_s)->text(),
                          dialog.findChild<QLineEdit *>(u"txtUser"_s)->text()}),
             shown);
    const std::optional<ServerAddress> made = dialog.address();
    // A missing address is turned into an empty string so that it compares equal to the rows that
    // expect none.
    QCOMPARE(made ? serverAddressText(*made) : QString(), address);
}

// The first OK has a host but no database. It must warn, keep the dialog open and store nothing.
// The second OK accepts the dialog and stores each field.
void TestOpenServerLibrary::dialogStoresWhatOkTakes()
{
    frmServerLibrary dialog;
    dialog.show();
    auto *host = dialog.findChild<QLineEdit *>(u"txtHost"_s);
    host->setText(u" db.example.org "_s);
    // The Ok answer is queued before the click because cmdOK_Click asks its warning before it
    // returns.
    m_prompter->answerMessage(QMessageBox::Ok);
    dialog.cmdOK_Click();
    QVERIFY(m_prompter->askedMessage(u"Please enter the server's host and the database."_s,
                                     Prompter::Icon::Exclamation, u"Open Server Library"_s));
    QVERIFY(dialog.isVisible());
    // A refused input stores nothing, not even the host that was already typed.
    QVERIFY(!hasSetting(u"ServerHost"_s));

    dialog.findChild<QLineEdit *>(u"txtDatabase"_s)->setText(u"songs"_s);
    dialog.findChild<QSpinBox *>(u"spnPort"_s)->setValue(5433);
    dialog.cmdOK_Click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The spaces typed around the host are gone from the stored value.
    QCOMPARE(readSetting(u"ServerHost"_s), u"db.example.org"_s);
    QCOMPARE(readSetting(u"ServerPort"_s), u"5433"_s);
    QCOMPARE(readSetting(u"ServerDatabase"_s), u"songs"_s);
    // An empty user is stored as empty, and the address text then has no user part.
    QCOMPARE(readSetting(u"ServerUser"_s), QString());
    // The next dialog opens with them.
    QCOMPARE(serverAddressText(*frmServerLibrary().address()),
             u"postgresql://db.example.org:5433/songs"_s);
}

// There are two ways a server fails to become the library. Either nothing listens at the address,
// or the server database is reachable but empty and the offer to create a library is answered No.
void TestOpenServerLibrary::serverThatDoesNotOpenChangesNothing_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::newRow("nothing listens") << false;
    QTest::newRow("a new library declined") << true;
}

void TestOpenServerLibrary::serverThatDoesNotOpenChangesNothing()
{
    QFETCH(bool, reachable);
    // empty is made only in the reachable row, so only that row needs the test server.
    std::unique_ptr<TestServerDatabase> empty;
    if (reachable) {
        REQUIRE_TEST_SERVER();
        empty = std::make_unique<TestServerDatabase>();
        QVERIFY(empty->isValid());
        m_prompter->answerMessage(QMessageBox::No);
    } else {
        m_prompter->answerMessage(QMessageBox::Ok);
    }
    // In the unreachable row the address points at port 1, where nothing listens, so the
    // connection is refused.
    const QString address = reachable ? empty->address() : Unreachable;
    openServer(address);
    // Exactly one question comes either way: the offer to create a library, or the connection
    // error.
    QCOMPARE(m_prompter->asked().size(), 1);
    const ScriptedPrompter::Question &asked = m_prompter->asked().first();
    if (reachable) {
        // The offer names the test database and the host of the test server.
        QCOMPARE(asked.text, u"The server database \""_s + empty->name() + u"\" on "_s +
                                 TestServerDatabase::server()->host +
                                 u" holds no song library. Create one there?"_s);
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    } else {
        QVERIFY2(asked.text.startsWith(ConnectionError), qPrintable(asked.text));
        // The server's own words say why.
        QVERIFY2(asked.text.contains(u"refused"_s, Qt::CaseInsensitive), qPrintable(asked.text));
        QCOMPARE(asked.title, u"Database Connection Error"_s);
        QCOMPARE(asked.icon, Prompter::Icon::Critical);
    }
    // Although the open failed, the dialog's fields were stored. A new dialog therefore yields the
    // address that was just tried.
    verifyUnchanged();
    // The dialog keeps what was typed for the next try.
    QCOMPARE(serverAddressText(*frmServerLibrary().address()), address);
}

// The first password typed is wrong and the second is right. Yes then creates a library on the
// empty database. The used mark set beforehand must be gone once the library changes.
void TestOpenServerLibrary::passwordIsAskedUntilTheServerTakesIt()
{
    REQUIRE_TEST_SERVER();
    TestServerDatabase server(u"leader"_s, u"secret"_s);
    QVERIFY(server.isValid());
    QVERIFY(server.requirePassword());
    const QString address = server.address();
    const QString named = u"\""_s + server.name() + u"\" on "_s + parseServerAddress(address)->host;
    // Song 1 is marked used by hand so that the later empty UsedMarks shows that the switch
    // cleared the mark.
    MarkUsed(1, UsageMarking::ByHand);
    QVERIFY(!programValues().UsedMarks.isEmpty());

    // The answers are queued in the order the questions come: two passwords, then Yes to the offer
    // to create a library.
    m_prompter->answerPassword(u"wrong"_s);
    m_prompter->answerPassword(u"secret"_s);
    m_prompter->answerMessage(QMessageBox::Yes);
    openServer(address);

    const QList<ScriptedPrompter::Question> &asked = m_prompter->asked();
    // There are three questions: the first password, the retry after the refusal, and the offer to
    // create a library.
    QCOMPARE(asked.size(), 3);
    const QString prompt = u"The password of the server library "_s + named + u':';
    QCOMPARE(asked[0].kind, ScriptedPrompter::Kind::Password);
    QCOMPARE(asked[0].text, prompt);
    QCOMPARE(asked[0].title, u"Server Library Password"_s);
    // The refusal in the server's words, then the same question.
    QCOMPARE(asked[1].kind, ScriptedPrompter::Kind::Password);
    // The retry puts the refusal text first, then a blank line, then the same prompt again.
    QVERIFY2(asked[1].text.endsWith(u"\n\n"_s + prompt), qPrintable(asked[1].text));
    QVERIFY2(asked[1].text.contains(u"password authentication failed"_s),
             qPrintable(asked[1].text));
    QCOMPARE(asked[2].text,
             u"The server database "_s + named + u" holds no song library. Create one there?"_s);

    QVERIFY(isServerLibraryOpen());
    // The caption now shows the server address in brackets where the file path stood before.
    QCOMPARE(m_fixture->window()->windowTitle(), u"Melvane 1.0.30 ["_s + address + u']');
    QCOMPARE(readSetting(u"Database"_s), address);
    QCOMPARE(programValues().DatabasePath, address);
    QCOMPARE(programValues().UsedMarks, QString());
    // The new server library starts empty. The save that follows must succeed on it.
    QCOMPARE(m_fixture->window()->findChild<SongListView *>(u"lvwSongs"_s)->rowCount(), 0);
    QVERIFY(SaveSong(u"ON THE SERVER"_s, u"C Major"_s, {}, {}, 0, 0));
    // The password lives in memory only.
    QFile store(settingsFileName());
    QVERIFY(store.open(QIODevice::ReadOnly));
    // The settings file is read raw. The user name must be there, but neither typed password may
    // be.
    const QByteArray settings = store.readAll();
    QVERIFY(settings.contains("ServerUser=leader_"));
    QVERIFY(!settings.contains("secret"));
    QVERIFY(!settings.contains("wrong"));
}

void TestOpenServerLibrary::startUpOpensTheStoredServer_data()
{
    // An empty password stands for a cancelled password prompt.
    QTest::addColumn<QString>("password");
    QTest::newRow("password given") << u"secret"_s;
    QTest::newRow("password cancelled asks for a file") << QString();
}

void TestOpenServerLibrary::startUpOpensTheStoredServer()
{
    QFETCH(QString, password);
    REQUIRE_TEST_SERVER();
    TestServerDatabase server(u"leader"_s, u"secret"_s);
    QVERIFY(server.isValid());
    // The library and its song SHARED are made before requirePassword. After that call, opening at
    // startup must ask for the password.
    QVERIFY(CreateServerLibrary(server.address(), u"secret"_s));
    QVERIFY(SaveSong(u"SHARED"_s, u"C Major"_s, {}, {}, 0, 0));
    QVERIFY(server.requirePassword());
    // Storing the server address under Database makes the next window's load try the server.
    QVERIFY(writeSetting(u"Database"_s, server.address()));

    m_prompter->answerPassword(password);
    // After a cancelled password, startup asks for a file, and it is given the original file
    // library.
    if (password.isEmpty())
        m_prompter->answerOpenFile(m_filePath);
    frmPerform *window = m_fixture->newWindow();
    // load with AboutBox::Skip runs the startup path of a new window without the about box.
    QVERIFY(window->load(frmPerform::AboutBox::Skip));
    // A cancelled password is no fault to report: the file dialog comes at once.
    QCOMPARE(m_prompter->asked().size(), password.isEmpty() ? 2 : 1);
    QCOMPARE(m_prompter->asked().first().kind, ScriptedPrompter::Kind::Password);
    // The library that was opened decides the expected caption, the stored setting and the listed
    // song.
    const QString opened = password.isEmpty() ? m_filePath : server.address();
    QCOMPARE(window->windowTitle(), u"Melvane 1.0.30 ["_s + opened + u']');
    QCOMPARE(readSetting(u"Database"_s), opened);
    QCOMPARE(titles(window->findChild<SongListView *>(u"lvwSongs"_s)),
             QStringList{password.isEmpty() ? u"AMAZING GRACE"_s : u"SHARED"_s});
}

// The stored address points where nothing listens. Startup shows the connection error, then asks
// for a file, and the file it gets replaces the stored address.
void TestOpenServerLibrary::startUpFallsBackToAFileWhenTheServerIsDown()
{
    QVERIFY(writeSetting(u"Database"_s, Unreachable));
    m_prompter->answerMessage(QMessageBox::Ok);
    m_prompter->answerOpenFile(m_filePath);
    frmPerform *window = m_fixture->newWindow();
    QVERIFY(window->load(frmPerform::AboutBox::Skip));

    // There are two questions: the error message, then the open-file dialog.
    QCOMPARE(m_prompter->asked().size(), 2);
    const ScriptedPrompter::Question &message = m_prompter->asked()[0];
    QVERIFY2(message.text.startsWith(ConnectionError), qPrintable(message.text));
    QVERIFY2(message.text.contains(u"refused"_s, Qt::CaseInsensitive), qPrintable(message.text));
    QCOMPARE(message.title, u"Database Connection Error"_s);
    QCOMPARE(m_prompter->asked()[1].title, u"Open Melvane Database"_s);
    // The caption equals the one saved in init because the same file is opened again.
    QCOMPARE(window->windowTitle(), m_caption);
    QCOMPARE(readSetting(u"Database"_s), m_filePath);
}

// A server that stops answering leaves the window drawn: after a moment a dialog offers to stop
// waiting, and stopping tells why the list could not be read.
void TestOpenServerLibrary::stalledServerWaitIsStoppedFromTheWindow()
{
    // SIGSTOP freezes the server process so that its reads hang. The scope guard sends SIGCONT on
    // every way out of the test, so the server resumes even when a check fails.
    REQUIRE_TEST_SERVER();
    TestServerDatabase server;
    QVERIFY(server.isValid());
    // The library on the test server is made with no password.
    QVERIFY(CreateServerLibrary(server.address(), {}));
    QVERIFY(SaveSong(u"SHARED"_s, u"C Major"_s, {}, {}, 0, 0));
    openServer(server.address());
    frmPerform *window = m_fixture->window();
    QCOMPARE(titles(window->findChild<SongListView *>(u"lvwSongs"_s)), QStringList{u"SHARED"_s});

    // findChild with no name returns the first ServerWait under the window.
    auto *wait = window->findChild<ServerWait *>();
    QVERIFY(wait);
    bool shown = false;
    // The click happens inside the dialogShown handler because setCurrentIndex below does not
    // return while the read hangs. The test's own code cannot act until the wait has been stopped.
    connect(wait, &ServerWait::dialogShown, wait, [wait, &shown] {
        shown = true;
        QTest::mouseClick(wait->dialog()->findChild<QPushButton *>(), Qt::LeftButton);
    });
    // The pid must be positive: kill with 0 or a negative pid signals a whole process group rather
    // than the server.
    const auto pid = pid_t(libraryServerProcess());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    const auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });

    // Ok answers the message that tells the user they stopped waiting.
    m_prompter->answerMessage(QMessageBox::Ok);
    // Choosing tab 3 of the bar makes the window read the song list from the frozen server.
    window->findChild<AlphaTabBar *>(u"tabAlpha"_s)->setCurrentIndex(3);
    QVERIFY(shown);
    // Stopping the wait hides its dialog.
    QVERIFY(!wait->dialog()->isVisible());
    QVERIFY(!m_prompter->asked().isEmpty());
    QVERIFY2(m_prompter->asked().last().text.contains(u"You stopped waiting for the server"_s),
             qPrintable(m_prompter->asked().last().text));
}

QTEST_MAIN(TestOpenServerLibrary)
#include "tst_openserverlibrary.moc"
