#pragma once

#include "Prompter.h"
#include "SongDatabase.h"

#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

// What the benchmarks share: their own folders, the median of their runs and a prompter that
// answers without a window.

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
