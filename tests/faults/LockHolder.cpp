// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockHolder.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

using namespace Qt::StringLiterals;

// Starts this same test program as a child in the "hold-lock" role; the extra "writing" argument
// is what picks BEGIN IMMEDIATE over BEGIN EXCLUSIVE in the child.
LockHolder::LockHolder(const QString &path, Kind kind)
{
    QStringList arguments = {u"--child"_s, u"hold-lock"_s, path};
    if (kind == Kind::Writing)
        arguments.append(u"writing"_s);
    m_child.start(QCoreApplication::applicationFilePath(), arguments);
    // Gathers output until "locked\n" arrives; if the child fails and exits, or sixty seconds pass
    // with nothing new, the wait returns false and the constructor ends with holds() false.
    while (!holds() && m_child.waitForReadyRead(60000))
        m_output += m_child.readAllStandardOutput();
}

LockHolder::~LockHolder()
{
    release();
}

bool LockHolder::holds() const
{
    return m_output.contains("locked\n");
}

bool LockHolder::release()
{
    if (m_child.state() == QProcess::NotRunning)
        return true;
    // End of input ends the child's fgets loop, so it rolls back and exits.
    m_child.closeWriteChannel();
    return m_child.waitForFinished(60000);
}

int runLockHolderChild(const QStringList &args)
{
    if (args.value(0) != u"hold-lock")
        return -1;
    {
        // The block ends db and query before removeDatabase below, so the connection is no longer
        // in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"holder"_s);
        db.setDatabaseName(args.value(1));
        QSqlQuery query(db);
        const bool writing = args.value(2) == u"writing";
        // On any failure "locked" is never printed, so the parent's holds() stays false.
        if (!db.open() || !query.exec(writing ? u"BEGIN IMMEDIATE"_s : u"BEGIN EXCLUSIVE"_s) ||
            (writing && !query.exec(u"INSERT INTO SongStyles (Description) VALUES ('HELD')"_s)))
            return 1;
        std::fputs("locked\n", stdout);
        std::fflush(stdout);
        char line[16];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        // Rolling back drops the "HELD" row, leaving the file as it was.
        query.exec(u"ROLLBACK"_s);
    }
    QSqlDatabase::removeDatabase(u"holder"_s);
    return 0;
}
