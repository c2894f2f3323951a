// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerWait.h"
#include "ServerWatchdog.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestServerWait : public QObject
{
    Q_OBJECT

private slots:
    void windowWaitsWithTheServer();
};

// While the server is waited for, typing reaches nothing, a timer that comes due runs only after
// the wait, and the dialog's button stops the wait.
void TestServerWait::windowWaitsWithTheServer()
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    ServerWait wait(&window, 0);
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, [&ran] { ran = true; });

    wait.setWaiting(true);
    timer.start();
    QTest::keyClicks(field, u"abc"_s);
    QTRY_VERIFY(wait.dialog() && wait.dialog()->isVisible());
    QCOMPARE(field->text(), QString());
    QVERIFY(!ran);

    QPushButton *stop = wait.dialog()->findChild<QPushButton *>();
    QVERIFY(stop);
    QCOMPARE(stop->text(), u"&Stop Waiting"_s);
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(serverWaitCancelled());

    wait.setWaiting(false);
    QVERIFY(!wait.dialog()->isVisible());
    QTRY_VERIFY(ran);
    QTest::keyClicks(field, u"abc"_s);
    QCOMPARE(field->text(), u"abc"_s);
}

QTEST_MAIN(TestServerWait)
#include "tst_serverwait.moc"
