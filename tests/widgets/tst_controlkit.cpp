// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlKit.h"
#include "Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestControlKit : public QObject
{
    Q_OBJECT

private slots:
    void controlsLandAtTheirTwipsUnderTheirNames();
    void controlWithoutARectangleKeepsItsPlaceForTheLayout();
    void designFontIsArialAtTheSizeAsked();
};

// addLabel, addButton and placed each name their control, which findChild then finds under the
// window. Each control's geometry must equal twipsToPixels of the rectangle it was given.
void TestControlKit::controlsLandAtTheirTwipsUnderTheirNames()
{
    QWidget window;
    // Left, top, width and height all differ, so a swapped pair shows.
    const QRect labelTwips(240, 600, 1575, 255);
    const QRect buttonTwips(2880, 1560, 1215, 375);
    const QRect comboTwips(960, 480, 2775, 315);
    addLabel(&window, "Label3", QStringLiteral("Background Colour"), labelTwips);
    addButton(&window, "cmdOK", QStringLiteral("&OK"), buttonTwips);
    // placed names and positions a control the caller has already built.
    placed(new QComboBox(&window), "cboKey", comboTwips);

    const auto *label = window.findChild<QLabel *>(QStringLiteral("Label3"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Background Colour"));
    QCOMPARE(label->geometry(), twipsToPixels(labelTwips));
    const auto *button = window.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("&OK"));
    QCOMPARE(button->geometry(), twipsToPixels(buttonTwips));
    const auto *combo = window.findChild<QComboBox *>(QStringLiteral("cboKey"));
    QVERIFY(combo);
    QCOMPARE(combo->geometry(), twipsToPixels(comboTwips));
}

void TestControlKit::controlWithoutARectangleKeepsItsPlaceForTheLayout()
{
    QWidget window;
    // A button never positioned has the default geometry. addButton with no rectangle must leave
    // the new button at exactly that.
    const QPushButton plain(&window);
    QPushButton *button = addButton(&window, "cmdNext", QStringLiteral("Next Song >>"));
    QCOMPARE(button->objectName(), QStringLiteral("cmdNext"));
    QCOMPARE(button->geometry(), plain.geometry());
}

void TestControlKit::designFontIsArialAtTheSizeAsked()
{
    QCOMPARE(designFont().family(), QStringLiteral("Arial"));
    // Without an argument the size is 8.25 points; an argument replaces it.
    QCOMPARE(designFont().pointSizeF(), 8.25);
    QCOMPARE(designFont(9.75).pointSizeF(), 9.75);
}

QTEST_MAIN(TestControlKit)
#include "tst_controlkit.moc"
