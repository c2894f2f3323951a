// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalDriver.h"
#include "QtPrompter.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestPrompter : public QObject
{
    Q_OBJECT

private slots:
    void toQtFileFilter_data();
    void toQtFileFilter();
    void messageWithoutTitleIsTitledMelvane_data();
    void messageWithoutTitleIsTitledMelvane();
    void enterPressesTheDefaultAndFocusReturns();
    void inputBoxFitsItsTitle();
    void cancelledInputIsEmpty();
    void scriptedPrompterAnswersAndRecords();
    void unansweredQuestionFailsTheTest();
};

void TestPrompter::toQtFileFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");

    // Each "description|pattern" pair becomes Qt's "description (pattern)". A description that
    // already shows its pattern in brackets is kept as it is.
    QTest::newRow("pattern in the description") << "Melvane DB (*.mdb)|*.mdb"
                                                << "Melvane DB (*.mdb)";
    QTest::newRow("pattern appended") << "Rich Text|*.rtf"
                                      << "Rich Text (*.rtf)";
    // Several pairs are joined with ";;".
    QTest::newRow("several") << "Melvane DB (*.mdb)|*.mdb|All Files|*.*"
                             << "Melvane DB (*.mdb);;All Files (*.*)";
    // Semicolons between patterns become spaces inside the brackets.
    QTest::newRow("several patterns") << "Text|*.txt;*.text"
                                      << "Text (*.txt *.text)";
    // Text without '|' passes through unchanged.
    QTest::newRow("already Qt's form") << "Songs (*.mdb)"
                                       << "Songs (*.mdb)";
}

void TestPrompter::toQtFileFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(::toQtFileFilter(filter), expected);
}

void TestPrompter::messageWithoutTitleIsTitledMelvane_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");

    // An empty title is replaced by a fixed default title, while a given title is shown as it is.
    QTest::newRow("no title") << ""
                              << "Melvane";
    QTest::newRow("own title") << "Save Error"
                               << "Save Error";
}

void TestPrompter::messageWithoutTitleIsTitledMelvane()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QString seenTitle;
    QString seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // The handler gets the modal widget that message() opens. It records what the box shows and
    // clicks No, which ends the box's modal loop so message() can return.
    ModalDriver driver({[&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        // Clicking No, not the first button, shows the answer comes from the button pressed.
        box->button(QMessageBox::No)->click();
    }});
    QtPrompter prompter;
    const auto answer =
        prompter.message(QStringLiteral("Delete the song?"), QMessageBox::Yes | QMessageBox::No,
                         Prompter::Icon::Question, title);
    QVERIFY(driver.done());
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(seenTitle, shown);
    QCOMPARE(seenText, QStringLiteral("Delete the song?"));
    // Prompter::Icon::Question must reach the box as QMessageBox::Question.
    QCOMPARE(seenIcon, QMessageBox::Question);
}

void TestPrompter::enterPressesTheDefaultAndFocusReturns()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus is put on the second edit, so focus returning to the window's first edit by default
    // would fail the last check.
    other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), other);
    // edit is only there so that other is not the window's sole focus target.
    Q_UNUSED(edit);

    ModalDriver driver({[](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        // Return presses the default button, which message() receives as its last argument, No.
        QTest::keyClick(box, Qt::Key_Return);
    }});
    QtPrompter prompter;
    const auto answer =
        prompter.message(QStringLiteral("Delete the song?"), QMessageBox::Yes | QMessageBox::No,
                         Prompter::Icon::Question, QStringLiteral("Delete Song"), QMessageBox::No);
    QVERIFY(driver.done());
    QCOMPARE(answer, QMessageBox::No);
    // The keyboard is back where it was, in the window that asked.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTRY_COMPARE(QApplication::focusWidget(), other);
}

void TestPrompter::inputBoxFitsItsTitle()
{
    const QFontMetrics metrics(QApplication::font());
    const QString title = QStringLiteral("Create Song List");
    // With a title, the width must leave at least 100 pixels beyond the title's text. With none,
    // it must be at least half the width of forty 'W' characters.
    QVERIFY(inputBoxWidth(metrics, title) >= metrics.horizontalAdvance(title) + 100);
    QVERIFY(inputBoxWidth(metrics, {}) >= metrics.horizontalAdvance(QString(40, u'W')) / 2);

    int shownWidth = 0;
    int titleWidth = 0;
    ModalDriver driver({[&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        QVERIFY(dialog);
        shownWidth = dialog->width();
        // The dialog's own font metrics are used because the shown dialog's font may differ from
        // the application font measured above.
        titleWidth = dialog->fontMetrics().horizontalAdvance(title);
        dialog->reject();
    }});
    QtPrompter().input(QStringLiteral("Song List Name"), title);
    QVERIFY(driver.done());
    QVERIFY(shownWidth >= titleWidth + 100);
}

void TestPrompter::cancelledInputIsEmpty()
{
    ModalDriver driver({[](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        QVERIFY(dialog);
        // The third argument of input() fills the text field, so the dialog opens holding "typed".
        QCOMPARE(dialog->textValue(), QStringLiteral("typed"));
        dialog->reject();
    }});
    QtPrompter prompter;
    const QString answer = prompter.input(QStringLiteral("Name?"), QStringLiteral("New Database"),
                                          QStringLiteral("typed"));
    QVERIFY(driver.done());
    // Cancelling gives an empty string even though the field held text.
    QVERIFY(answer.isEmpty());
}

void TestPrompter::scriptedPrompterAnswersAndRecords()
{
    {
        ScriptedPrompter scripted;
        // Constructing a ScriptedPrompter makes it Prompter::current(). After the block ends, the
        // QtPrompter is current again.
        QCOMPARE(&Prompter::current(), &scripted);
        // One answer of each kind is queued, and each question takes the answer queued for its
        // kind.
        scripted.answerMessage(QMessageBox::Yes);
        scripted.answerInput(QStringLiteral("Sunday"));
        scripted.answerColour(255);
        QCOMPARE(Prompter::current().message(QStringLiteral("Sure?"),
                                             QMessageBox::Yes | QMessageBox::No,
                                             Prompter::Icon::Question, QStringLiteral("Delete")),
                 QMessageBox::Yes);
        QCOMPARE(Prompter::current().input(QStringLiteral("Name?"), QStringLiteral("New")),
                 QStringLiteral("Sunday"));
        QCOMPARE(Prompter::current().colour(0), std::optional<int>(255));
        QCOMPARE(scripted.asked().size(), 3);
        QVERIFY(scripted.askedMessage(QStringLiteral("Sure?"), Prompter::Icon::Question,
                                      QStringLiteral("Delete"),
                                      QMessageBox::Yes | QMessageBox::No));
        // ignoreMessage declares the warning that the failed askedMessage emits, and the test
        // fails if that warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No message")));
        QVERIFY(!scripted.askedMessage(QStringLiteral("Sure?"), Prompter::Icon::Exclamation));
        // asked() keeps the questions in order, so entry 1 is the input and its title is "New".
        QCOMPARE(scripted.asked().at(1).title, QStringLiteral("New"));
        // All three queued answers were used.
        QCOMPARE(scripted.unusedAnswers(), 0);
    }
    QVERIFY(dynamic_cast<QtPrompter *>(&Prompter::current()));
}

void TestPrompter::unansweredQuestionFailsTheTest()
{
    ScriptedPrompter scripted;
    // The failure is recorded inside input(); were it not, the QCOMPARE would pass unexpectedly.
    QEXPECT_FAIL("", "no answer was queued", Continue);
    QCOMPARE(Prompter::current().input(QStringLiteral("Name?"), QStringLiteral("New")), QString());
    // Even unanswered, the question is recorded with its kind.
    QCOMPARE(scripted.asked().size(), 1);
    QCOMPARE(scripted.asked().at(0).kind, ScriptedPrompter::Kind::Input);
}

QTEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
