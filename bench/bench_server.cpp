// SPDX-License-Identifier: GPL-3.0-or-later
// The library list filled from a library of 10,000 songs (about 3 KB of words each) on a
// PostgreSQL server over loopback, beside the same songs in a file library. Each fill stands
// beside its floor: the bare query and the bare fill of the same rows. The search's first page
// follows, as it is. The server is a throw-away
// one of scripts/pg-server.sh, started and stopped here.

#include "BenchSupport.h"
#include "FillBench.h"
#include "ListFills.h"
#include "ServerAddress.h"
#include "SongDatabase.h"
#include "SongListView.h"

#include <QApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int SongCount = 10000;
constexpr int StyleCount = 20;
constexpr int Runs = 11;

bool fillLibrary(const QString &location)
{
    bool made = false;
    {
        QSqlDatabase db;
        if (isServerAddress(location)) {
            const ServerAddress address = *parseServerAddress(location);
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("make"));
            db.setHostName(address.host);
            db.setPort(address.port);
            db.setUserName(address.user);
            db.setDatabaseName(address.database);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(location);
        }
        // The program builds the search index when it opens the library.
        made = db.open() && db.transaction() && addBenchSongs(db, SongCount, StyleCount) &&
               db.commit() && QSqlQuery(db).exec(QStringLiteral("DROP TABLE SongSearch"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return made;
}

// like is how the library's engine asks for titles ignoring case.
void compareFills(QTextStream &out, const QString &library, const QString &like)
{
    SongListView view;
    view.resize(800, 600);
    view.show();
    compare(
        out, library + QStringLiteral(", fill, no filter"), view, Runs,
        [&] { FillSongView(&view, 0, QStringLiteral("-")); }, [&] { bareFill(view, BareSelect); });
    compare(
        out, library + QStringLiteral(", fill, style 3"), view, Runs,
        [&] { FillSongView(&view, 3, QStringLiteral("-")); },
        [&] { bareFill(view, BareSelect + QStringLiteral(" WHERE Songs.SongStyleID = 3")); });
    compare(
        out, library + QStringLiteral(", fill, tab D"), view, Runs,
        [&] { FillSongView(&view, 0, QStringLiteral("D")); },
        [&] {
            bareFill(view, BareSelect + QStringLiteral(" WHERE Songs.SongTitle %1 'D%'").arg(like));
        });
    // A search has no bare floor of its own here: its time per keystroke is told as it is.
    for (const QString &text :
         {QStringLiteral("song"), QStringLiteral("lin"), QStringLiteral("number 9999")}) {
        QList<double> times;
        QElapsedTimer timer;
        for (int i = 0; i < Runs; ++i) {
            timer.start();
            FillSongSearch(&view, 0, QStringLiteral("-"), text);
            view.viewport()->repaint();
            times.append(timer.nsecsElapsed() / 1e6);
        }
        out << library << ", search \"" << text << "\" (" << view.rowCount()
            << " rows shown): " << QString::number(medianMs(times), 'f', 1) << " ms\n";
    }
}

int runOnServer(QTextStream &out, const QString &folder)
{
    QProcess server;
    server.start(QStringLiteral("bash"),
                 {QStringLiteral(MELVANE_SOURCE_DIR "/scripts/pg-server.sh"),
                  QStringLiteral("start"), folder});
    if (!server.waitForFinished(120000) || server.exitCode() != 0) {
        out << "could not start a server: " << server.readAllStandardError() << '\n';
        return 1;
    }
    ServerAddress address =
        *parseServerAddress(QString::fromUtf8(server.readAllStandardOutput().trimmed()));
    {
        QSqlDatabase admin =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        admin.setHostName(address.host);
        admin.setPort(address.port);
        admin.setUserName(address.user);
        admin.setDatabaseName(address.database);
        if (!admin.open() || !QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE bench")))
            return 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    // Over loopback, as a server on another machine is reached.
    address.host = QStringLiteral("127.0.0.1");
    address.database = QStringLiteral("bench");
    qputenv("PGPASSWORD", "melvane-test");
    const QString location = serverAddressText(address);
    int failed = 0;
    if (!CreateServerLibrary(location) || !fillLibrary(location) || !OpenDatabase(location)) {
        out << "could not make the server library: " << LastErrorText() << '\n';
        failed = 1;
    } else {
        compareFills(out, QStringLiteral("server library"), QStringLiteral("ILIKE"));
    }
    OpenDatabase(QString());
    QProcess::execute(QStringLiteral("bash"),
                      {QStringLiteral(MELVANE_SOURCE_DIR "/scripts/pg-server.sh"),
                       QStringLiteral("stop"), folder});
    return failed;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    useOwnFolders(dir);
    QApplication app(argc, argv);
    QTextStream out(stdout);

    const QString file = dir.filePath(QStringLiteral("library10k.mdb"));
    if (!QFile::copy(ensureTemplate(), file) ||
        !QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner) || !fillLibrary(file) ||
        !OpenDatabase(file)) {
        out << "could not make the file library: " << LastErrorText() << '\n';
        return 1;
    }
    compareFills(out, QStringLiteral("file library"), QStringLiteral("LIKE"));
    // The server's folder must be open to the user it runs as.
    QTemporaryDir serverDir(QStringLiteral("/tmp/melvane-bench-XXXXXX"));
    QFile::setPermissions(serverDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther);
    return runOnServer(out, serverDir.filePath(QStringLiteral("server")));
}
