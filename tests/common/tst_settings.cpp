// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "Twips.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void valuesRoundTripUnderQuavrel();
    void dataFolderIsMadeWhenMissing();
    void twipsFollowTheLogicalDpi();
};

// The test's own store (CTest gives it its own XDG_CONFIG_HOME), emptied before each test.
void TestSettings::init()
{
    SettingsStore().clear();
}

void TestSettings::valuesRoundTripUnderQuavrel()
{
    QVERIFY(!hasSetting(QStringLiteral("Zoom")));
    // A missing key reads as the given default.
    QCOMPARE(readSetting(QStringLiteral("Zoom"), QStringLiteral("0")), QStringLiteral("0"));
    writeSetting(QStringLiteral("Zoom"), QStringLiteral("3"));
    // An empty value is still stored: it reads back empty, not as the default "x".
    writeSetting(QStringLiteral("Used"), QString());
    QVERIFY(hasSetting(QStringLiteral("Zoom")));
    QCOMPARE(readSetting(QStringLiteral("Zoom"), QStringLiteral("0")), QStringLiteral("3"));
    // hasSetting and readSetting go through the same store, so the write is seen at once.
    QCOMPARE(readSetting(QStringLiteral("Used"), QStringLiteral("x")), QString());

    // The store is the per-user file of application "Quavrel", section "Settings".
    const QString file =
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Melvane/Quavrel.conf");
    QSettings raw(file, QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("Settings/Zoom")).toString(), QStringLiteral("3"));
}

void TestSettings::dataFolderIsMadeWhenMissing()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("deeper/Melvane"));
    // The old value is restored before any check, so a failing QCOMPARE, which returns from the
    // test, cannot leave the variable changed.
    const QByteArray saved = qgetenv("MELVANE_HOME");
    qputenv("MELVANE_HOME", folder.toUtf8());
    const QString result = dataFolder();
    qputenv("MELVANE_HOME", saved);
    QCOMPARE(result, folder);
    // Both missing levels, "deeper" and the folder inside it, must now exist.
    QVERIFY(QDir(folder).exists());
}

void TestSettings::twipsFollowTheLogicalDpi()
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    // 1440 twips make one inch, so they convert to the logical DPI in pixels, rounded.
    QCOMPARE(twipsToPixelsX(1440), qRound(dpi));
    QCOMPARE(twipsToPixelsX(0), 0);
    // Converting to pixels and back gives exactly 2880.
    QCOMPARE(pixelsToTwipsX(twipsToPixelsX(2880)), 2880);
    // Each field is converted by itself: x of 1440 becomes one inch of pixels and a width of 2880
    // becomes two inches.
    const QRect r = twipsToPixels(QRect(1440, 720, 2880, 15));
    QCOMPARE(r.x(), qRound(dpi));
    QCOMPARE(r.width(), qRound(2 * dpi));
    // The height is a vertical length and goes through the Y conversion.
    QCOMPARE(r.height(), twipsToPixelsY(15));
}

QTEST_MAIN(TestSettings)
#include "DataFolder.h"
#include "tst_settings.moc"
