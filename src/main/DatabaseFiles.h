// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"

#include <QString>
#include <functional>

class QWidget;

// The File menu's database commands: open another song database, create one from the template,
// import another one's songs. They ask through the prompter and report every failure; what they
// leave to the main window is showing the result (caption, lists, set list). A file that cannot be
// opened as a song database changes nothing: the open library stays open, the stored path and the
// marks stay as they were.
// Offers a repaired copy of the library file at path that failed to open with DamagedHeader
// (its error record still set), asking where to save it, and tells what it holds. Returns the
// copy's path, or "" when none was saved.
QString offerRepairOfFile(const QString &path);

class DatabaseFiles
{
public:
    // Makes the progress of one long step, shown under label.
    using ProgressFactory = std::function<ProgressReport(const QString &label)>;

    // progress defaults to a progress dialog over parent that shows only when a step takes more
    // than a moment, with Cancel. The search index built when a library without it is opened
    // (at start-up or by open()) reports there too, from construction to destruction; cancelled,
    // the library stays without the index and its search scans.
    explicit DatabaseFiles(QWidget *parent, ProgressFactory progress = {});
    ~DatabaseFiles();
    DatabaseFiles(const DatabaseFiles &) = delete;
    DatabaseFiles &operator=(const DatabaseFiles &) = delete;

    // Asks for a file and switches to it: the open database, DatabasePath and the "Database"
    // setting become it and the marks are cleared. Returns its path, or "" when nothing changed.
    QString open();
    // Asks where a library on a PostgreSQL server is and switches to it as open() does, asking
    // for the password the server wants and offering a new library in an empty database. Returns
    // its address, or "" when nothing changed.
    QString openServer();
    // Asks for a name until it is new and usable, copies the template to the data folder under it
    // and switches to the copy. Returns its path, or "" when nothing changed.
    QString createNew();
    // Asks for a file and adds its songs to the open database, leaving the file as it was. Songs
    // the library refused are named in one message at the end, with the count imported. True when
    // any song was added (the library must be refilled).
    bool import();
    // Asks for a file and writes into it every song, style and list of the open database that
    // can be read, then says what could not be read and offers to open the copy. Returns the
    // copy's path when it was opened, else "".
    QString saveRepairedCopy();
    // Tells the user that the open database at path is damaged (problems as the check found
    // them) and now read-only, and offers a repaired copy. Returns as saveRepairedCopy().
    QString reportDamage(const QString &path, const QStringList &problems);

private:
    // Opens path (a file or a server address) as the main database when it is a song database;
    // else says why and keeps the open one. A file whose header alone is damaged is offered a
    // repaired copy, opened in its place. Returns what was opened, "" when nothing changed.
    QString switchTo(const QString &path);

    bool reportIndexing(qint64 done, qint64 total);

    QWidget *m_parent;
    ProgressFactory m_progress;
    // The progress of the index build under way; empty between builds.
    ProgressReport m_indexing;
};
