// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the main window on a 10,000-song library, about box answered at once, against a
// bare Qt main window showing the same rows (styles by name), filled by one bare query into the
// least model.
#include "BenchSupport.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "frmPerform.h"

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

// Number of songs written into the library; also printed in the result line.
constexpr int SongCount = 10000;

QString makeLibrary(const QString &folder)
{
    const QString path = folder + QStringLiteral("/big.mdb");
    // The copy gets owner write permission added, so the inserts below can write to it whatever
    // permissions the source had.
    QFile::copy(ensureTemplate(), path);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    {
        // The library is filled through its own named connection. The enclosing block ends db and
        // q before removeDatabase, which Qt requires so that the connection is no longer in use
        // when it is removed.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO SongStyles (Description) VALUES ('HYMN')"));
        q.exec(QStringLiteral("INSERT INTO SongStyles (Description) VALUES ('WORSHIP')"));
        // All 10,000 song inserts run inside one transaction and are committed once at the end.
        db.transaction();
        q.prepare(
            QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID) "
                           "VALUES (?, ?, ?, ?, ?)"));
        // One rich-text body is built once and bound to every song: a header, then 30 repeats of a
        // coloured bold chord line over a line of words.
        const QString words =
            QStringLiteral(
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                "\\f0\\fs20 ") +
            QStringLiteral("{\\cf1\\b G        C        D}\\par Words of a line of the song\\par ")
                .repeated(30) +
            QStringLiteral("}");
        for (int i = 0; i < SongCount; ++i) {
            // The first letter cycles A to Z by i % 26, so i = 27 gives "B SONG NUMBER 27".
            q.addBindValue(
                QStringLiteral("%1 SONG NUMBER %2").arg(QChar(QLatin1Char('A' + i % 26))).arg(i));
            q.addBindValue(QStringLiteral("G Major"));
            q.addBindValue(words);
            q.addBindValue(QStringLiteral("Notes %1").arg(i));
            // Style IDs cycle 0, 1, 2 by i % 3.
            q.addBindValue(i % 3);
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return path;
}

void answerAboutBoxAtOnce()
{
    // A zero-delay timer fires on the next pass of any event loop. If loading opens a modal dialog
    // with its own loop, the timer closes it there, so the figure never waits for a person.
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

double programStartUp()
{
    // The timed span covers construction, load, the maximised show and one pass of events.
    // Unloading and deleting the window fall outside it.
    QElapsedTimer timer;
    timer.start();
    auto *window = new frmPerform;
    answerAboutBoxAtOnce();
    window->load();
    window->showMaximized();
    // Pending show and paint events run here, before the clock is read.
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    window->unload();
    delete window;
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // Both variables are set before QApplication exists. They point the program's home and the XDG
    // configuration folder into the temporary folder, which is removed when the run ends.
    qputenv("MELVANE_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    QApplication app(argc, argv);

    const QString path = makeLibrary(home.path());
    // Records the new library's path under Database before any start-up is timed.
    writeSetting(QStringLiteral("Database"), path);

    // One warm-up each, then alternate.
    programStartUp();
    bareStartUp(path);
    QList<double> program, bare;
    // Seven alternated pairs follow the warm-ups, so a slow moment of the machine falls on both
    // sides alike. The median of seven is the fourth value.
    for (int i = 0; i < 7; ++i) {
        program << programStartUp();
        bare << bareStartUp(path);
    }
    const double figure = medianMs(program);
    const double floor = medianMs(bare);
    // The ratio is figure / floor: for example, 120 ms against 40 ms prints 3.00.
    QTextStream(stdout) << QStringLiteral("startup, %1 songs: %2 ms, floor %3 ms, ratio %4\n")
                               .arg(SongCount)
                               .arg(figure, 0, 'f', 1)
                               .arg(floor, 0, 'f', 1)
                               .arg(figure / floor, 0, 'f', 2);
    return 0;
}
