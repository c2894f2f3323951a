// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A second program (this test program as a child) holding a database file locked with
// BEGIN EXCLUSIVE, so that every read and write of it waits and then fails; or as a program that
// is writing holds it (BEGIN IMMEDIATE and a row written): reads go on, writes wait and fail.
class LockHolder
{
public:
    enum class Kind
    {
        Exclusive,
        Writing
    };
    // Waits until the child holds the lock; holds() tells whether it does.
    explicit LockHolder(const QString &path, Kind kind = Kind::Exclusive);
    ~LockHolder();
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool holds() const;
    // Closes the child's input: it rolls back and ends. Returns whether it ended in time.
    bool release();

private:
    QProcess m_child;
    QByteArray m_output;
};

// The child role "hold-lock PATH [writing]": locks, prints "locked", holds until its input closes
// (also when its parent dies). -1 for any other role.
int runLockHolderChild(const QStringList &args);
