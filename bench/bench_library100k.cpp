// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a library of 100,000 songs with about 3 KB of words each: start-up, the library
// list's fills (all, by style, by tab, by search), saving and loading a 200-song set list, the
// damage check and stopping it, and the memory the filled list holds. Each figure but the check's
// stands beside its floor (the bare query and the bare fill of the same rows; for memory a bare
// model of the same rows) and their ratio. The library is made once per run, with one prepared
// insert in one transaction, and opened by the program, which builds its search index then.

#include "BenchSupport.h"
#include "FillBench.h"
#include "IntegrityCheck.h"
#include "ListFills.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmPerform.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTreeView>
#include <array>
#include <functional>

namespace {

constexpr int SongCount = 100000;
constexpr int StyleCount = 20;
constexpr int SetListSize = 200;
constexpr int Runs = 11;

bool makeLibrary(const QString &path)
{
    if (!QFile::copy(ensureTemplate(), path))
        return false;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    bool made = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        // The index is built by the program when it opens the library.
        made = db.open() && db.transaction() &&
               QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS SongSearch")) &&
               addBenchSongs(db, SongCount, StyleCount);
        made = made && db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return made;
}

double programStartUp()
{
    QElapsedTimer timer;
    timer.start();
    frmPerform window;
    window.load(frmPerform::AboutBox::Skip);
    window.showMaximized();
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    window.unload();
    return ms;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Run in a child of its own: the resident memory the whole library list adds, filled by the
// program ("program") or as a bare model of the same rows ("bare").
int memoryChild(const QString &kind, const QString &path)
{
    if (!OpenDatabase(path))
        return 1;
    const long before = residentKb();
    if (kind == u"program") {
        SongListView view;
        FillSongView(&view, 0, QStringLiteral("-"));
        QTextStream(stdout) << residentKb() - before << '\n';
        return 0;
    }
    BareModel model;
    QSqlQuery q(QSqlDatabase::database(mainConnectionName()));
    q.setForwardOnly(true);
    q.exec(BareSelect);
    while (q.next())
        model.rows.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString()});
    QTreeView view;
    view.setModel(&model);
    QTextStream(stdout) << residentKb() - before << '\n';
    return 0;
}

double childMemory(const QString &kind, const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), kind, path});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    useOwnFolders(dir);
    QApplication app(argc, argv);
    BenchPrompter prompter;
    QTextStream out(stdout);
    if (argc == 4 && qstrcmp(argv[1], "--memory") == 0)
        return memoryChild(app.arguments().at(2), app.arguments().at(3));

    const QString path = dir.filePath(QStringLiteral("library100k.mdb"));
    QElapsedTimer making;
    making.start();
    // Opening it the first time builds the search index, once for every case below.
    if (!makeLibrary(path) || !OpenDatabase(path) || songCount() != SongCount) {
        out << "could not make the library: " << LastErrorText() << '\n';
        return 1;
    }
    out << "library of " << SongCount << " songs made and indexed in "
        << QString::number(making.elapsed() / 1000.0, 'f', 1) << " s\n";
    out.flush();
    writeSetting(QStringLiteral("Database"), path);

    programStartUp();
    bareStartUp(path);
    QList<double> program, bare;
    for (int i = 0; i < Runs; ++i) {
        program << programStartUp();
        bare << bareStartUp(path);
    }
    report(out, QStringLiteral("start-up"), medianMs(program), medianMs(bare),
           QStringLiteral("ms"));
    if (!OpenDatabase(path))
        return 1;

    SongListView view;
    view.resize(800, 600);
    view.show();
    compare(
        out, QStringLiteral("fill, no filter"), view, Runs,
        [&] { FillSongView(&view, 0, QStringLiteral("-")); }, [&] { bareFill(view, BareSelect); });
    compare(
        out, QStringLiteral("fill, style 3"), view, Runs,
        [&] { FillSongView(&view, 3, QStringLiteral("-")); },
        [&] { bareFill(view, BareSelect + QStringLiteral(" WHERE Songs.SongStyleID = 3")); });
    compare(
        out, QStringLiteral("fill, tab D"), view, Runs,
        [&] { FillSongView(&view, 0, QStringLiteral("D")); },
        [&] { bareFill(view, BareSelect + QStringLiteral(" WHERE Songs.SongTitle LIKE 'D%'")); });
    compare(
        out, QStringLiteral("fill, search \"grace\" (first page)"), view, Runs,
        [&] { FillSongSearch(&view, 0, QStringLiteral("-"), QStringLiteral("grace")); },
        [&] {
            bareFill(view, BareSelect + QStringLiteral(" WHERE Songs.SongID IN (SELECT rowid FROM"
                                                       " SongSearch WHERE SongSearch MATCH 'grace')"
                                                       " ORDER BY Songs.SongTitle LIMIT 100"));
        });

    // A 200-song set list: saved over the stored list, then loaded back.
    const int listId = AddSongList(QStringLiteral("BENCH"));
    QList<int> songIds;
    for (int i = 0; i < SetListSize; ++i)
        songIds.append(1 + i * (SongCount / SetListSize));
    SongListView setList;
    bareFill(setList, BareSelect + QStringLiteral(" WHERE Songs.SongID % %1 = 1 LIMIT %2")
                                       .arg(SongCount / SetListSize)
                                       .arg(SetListSize));
    compare(
        out, QStringLiteral("save a 200-song set list"), setList, Runs,
        [&] { SaveSongListItems(&setList, listId); },
        [&] {
            QSqlDatabase db = QSqlDatabase::database(mainConnectionName());
            db.transaction();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("DELETE FROM SongListItems WHERE SongListID = ?"));
            q.addBindValue(listId);
            q.exec();
            q.prepare(
                QStringLiteral("INSERT INTO SongListItems (SongListID, SongID) VALUES (?, ?)"));
            for (int row = 1; row <= setList.rowCount(); ++row) {
                q.addBindValue(listId);
                q.addBindValue(setList.tag(row));
                q.exec();
            }
            db.commit();
        });
    compare(
        out, QStringLiteral("load a 200-song set list"), setList, Runs,
        [&] { FillSongListItems(&setList, listId); },
        [&] {
            bareFill(setList,
                     BareSelect + QStringLiteral(" JOIN SongListItems ON SongListItems.SongID ="
                                                 " Songs.SongID WHERE SongListItems.SongListID = ?"
                                                 " ORDER BY SongListItems.rowid"),
                     {listId});
        });

    // The damage check runs beside the window; closing or leaving the library must not wait for it.
    {
        QElapsedTimer timer;
        timer.start();
        IntegrityCheck whole;
        QEventLoop loop;
        QObject::connect(&whole, &IntegrityCheck::checked, &loop, &QEventLoop::quit);
        whole.start(path);
        loop.exec();
        const double checkMs = timer.nsecsElapsed() / 1e6;
        auto halfway = std::make_unique<IntegrityCheck>();
        halfway->start(path);
        QThread::msleep(ulong(checkMs / 2));
        timer.start();
        halfway.reset();
        out << "damage check of the library: " << QString::number(checkMs, 'f', 0)
            << " ms beside the window; stopping it halfway: "
            << QString::number(timer.nsecsElapsed() / 1e6, 'f', 1) << " ms\n";
        out.flush();
    }

    report(out, QStringLiteral("resident memory of the filled library list"),
           childMemory(QStringLiteral("program"), path), childMemory(QStringLiteral("bare"), path),
           QStringLiteral("MB"));
    return prompter.failures;
}
