// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadOnlyPlace.h"
#include "SongDatabase.h"
#include "TempDatabase.h"

#include <QTest>

class TestSongStage : public QObject
{
    Q_OBJECT
private slots:
    void keptInTheLibraryAcrossOpens();
    void readOnlyLibraryKeepsThemForTheSession();
};

void TestSongStage::keptInTheLibraryAcrossOpens()
{
    TempDatabase db;
    QVERIFY(db.open());
    QCOMPARE(songStage(1).DurationSeconds, DefaultSongDuration);
    QCOMPARE(songStage(1).Capo, 0);
    QVERIFY(SaveSongDuration(1, 200));
    QVERIFY(SaveSongCapo(1, 2));
    QVERIFY(SaveSongCapo(2, 15)); // held to the highest fret
    QVERIFY(SaveSongDuration(3, 0));

    // Another library has values of its own; back again, the first's are read from its file.
    const QString other = db.makeAnother(QStringLiteral("other.mdb"));
    QVERIFY(OpenDatabase(other));
    QCOMPARE(songStage(1).Capo, 0);
    QVERIFY(db.open());
    QCOMPARE(songStage(1).DurationSeconds, 200);
    QCOMPARE(songStage(1).Capo, 2);
    QCOMPARE(songStage(2).Capo, 11);
    QCOMPARE(songStage(2).DurationSeconds, DefaultSongDuration);
    QCOMPARE(songStage(3).DurationSeconds, MinSongDuration);
}

void TestSongStage::readOnlyLibraryKeepsThemForTheSession()
{
    // A library from before the table existed, in a folder that cannot be written.
    if (TempDatabase::onServer())
        QSKIP("A file's folder only.");
    TempDatabase db;
    QVERIFY(!OpenDatabase(QString()));
    ReadOnlyPlace readOnly(db.folder());
    if (!readOnly.holds())
        QSKIP("Neither permissions nor a read-only bind mount stop this user from writing.");
    QVERIFY2(db.open(), qPrintable(LastErrorDescription()));
    QCOMPARE(songStage(1).Capo, 0);
    QVERIFY(!SaveSongCapo(1, 3));
    QVERIFY(!SaveSongDuration(1, 240));
    QCOMPARE(songStage(1).Capo, 3);
    QCOMPARE(songStage(1).DurationSeconds, 240);
    // Opened anew, the file never had them.
    QVERIFY(db.open());
    QCOMPARE(songStage(1).Capo, 0);
}

QTEST_MAIN(TestSongStage)
#include "tst_songstage.moc"
