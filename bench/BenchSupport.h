// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Prompter.h"
#include "SongDatabase.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>
#include <algorithm>
#include <array>

// What the benchmarks share: their own folders, the median of their runs, a prompter that
// answers without a window, and the floor of start-up.

// Keeps the benchmark's settings and data folder inside dir, away from the user's.
inline void useOwnFolders(const QTemporaryDir &dir)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("MELVANE_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
}

inline double medianMs(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// A fresh, empty library at path, open as the main database.
inline bool openEmptyLibrary(const QString &path)
{
    QFile::remove(path);
    return QFile::copy(ensureTemplate(), path) && OpenDatabase(path);
}

// The songs of the open library; -1 when they cannot be counted.
inline int songCount()
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM Songs")) && query.next()
               ? query.value(0).toInt()
               : -1;
}

// Whether a floor includes the search index, which every song write now fills in its transaction.
enum class SearchIndex
{
    Without,
    With
};

// The floor's share of the search index: the rows of every song added by one bare statement, in
// the open transaction of db.
inline bool fillSearchIndex(QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("INSERT INTO SongSearch (rowid, SongTitle, Words, Notes)"
                                     " SELECT SongID, SongTitle, Words, Notes FROM Songs"));
}

// Says Yes to every question and chooses file in the file dialogs; an exclamation or critical
// message is printed and counts as a failure.
class BenchPrompter : public Prompter
{
public:
    QString file;
    int failures = 0;

    QMessageBox::StandardButton message(const QString &text, QMessageBox::StandardButtons,
                                        Icon icon, const QString &,
                                        QMessageBox::StandardButton) override
    {
        if (icon == Icon::Exclamation || icon == Icon::Critical) {
            ++failures;
            QTextStream(stdout) << "  " << text << '\n';
        }
        return QMessageBox::Yes;
    }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return file;
    }
    QString saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return file;
    }
    std::optional<int> colour(int) override { return {}; }
    bool printerSetup(QPrinter *) override { return false; }
};

// The least a list of rows needs: four texts a row in one array.
class BareModel : public QAbstractTableModel
{
public:
    QList<std::array<QString, 4>> rows;
    int rowCount(const QModelIndex & = {}) const override { return int(rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? rows[index.row()][index.column()] : QVariant();
    }
};

// The rows the library list shows, by one bare statement: id, title, key, style and notes.
inline const QString BareSelect = QStringLiteral(
    "SELECT Songs.SongID, Songs.SongTitle, Songs.SongKey, SongStyles.Description, Songs.Notes"
    " FROM Songs LEFT JOIN SongStyles ON SongStyles.SongStyleID = Songs.SongStyleID");

// The floor of start-up: a bare main window showing the library's rows, read by one bare query
// into the least model; in milliseconds.
inline double bareStartUp(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    double ms = 0;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(path);
        db.open();
        QMainWindow window;
        auto *view = new QTreeView(&window);
        auto *model = new BareModel;
        model->setParent(view);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(BareSelect);
        while (q.next())
            model->rows.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                q.value(4).toString()});
        view->setModel(model);
        window.setCentralWidget(view);
        window.showMaximized();
        QApplication::processEvents();
        ms = timer.nsecsElapsed() / 1e6;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return ms;
}
