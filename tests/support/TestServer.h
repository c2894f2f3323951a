// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServerAddress.h"
#include "SongDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <optional>

// A QPSQL connection named name to the server database at address, not yet open.
inline QSqlDatabase serverConnection(const QString &name, const ServerAddress &address)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setUserName(address.user);
    db.setDatabaseName(address.database);
    return db;
}

// The server process serving the program's own connection to the open library, 0 when it cannot
// be read: tests stop it to make a stalled server.
inline qint64 libraryServerProcess()
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    if (!query.exec(QStringLiteral("SELECT pg_backend_pid()")) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

// A database of its own on the test server: MELVANE_TEST_SERVER holds the address of a server
// where "postgres" may create databases (scripts/test.sh starts one). Without it a test that
// needs the server is skipped, except under CI, where it fails.
//
//     REQUIRE_TEST_SERVER();
//     TestServerDatabase db;
//     QVERIFY(db.isValid());
//     OpenDatabase(db.address());
class TestServerDatabase
{
public:
    static std::optional<ServerAddress> server()
    {
        return parseServerAddress(qEnvironmentVariable("MELVANE_TEST_SERVER"));
    }

    // A new empty database; with owner, that role is made first (with the password) and owns it.
    explicit TestServerDatabase(const QString &owner = {}, const QString &password = {})
        : m_name(uniqueName(QStringLiteral("melvane_test"))), m_owner(owner)
    {
        if (!owner.isEmpty()) {
            m_owner = uniqueName(owner);
            if (!admin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(m_owner, password)))
                return;
        }
        m_valid = admin(QStringLiteral("CREATE DATABASE ") + m_name +
                        (m_owner.isEmpty() ? QString() : QStringLiteral(" OWNER ") + m_owner));
    }
    ~TestServerDatabase()
    {
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        if (!m_owner.isEmpty())
            admin(QStringLiteral("DROP ROLE IF EXISTS ") + m_owner);
        QSqlDatabase::removeDatabase(adminConnection());
    }
    TestServerDatabase(const TestServerDatabase &) = delete;
    TestServerDatabase &operator=(const TestServerDatabase &) = delete;

    bool isValid() const { return m_valid; }
    QString name() const { return m_name; }
    // The database's address, as its owner (or "postgres" without one).
    QString address() const
    {
        ServerAddress address = *server();
        address.database = m_name;
        if (!m_owner.isEmpty())
            address.user = m_owner;
        if (m_overNetwork)
            address.host = QStringLiteral("127.0.0.1");
        return serverAddressText(address);
    }

    // From now on address() reaches the server over 127.0.0.1, where it asks every password
    // (scripts/pg-server.sh sets it up so). False when it lets the owner in without one.
    bool requirePassword()
    {
        m_overNetwork = true;
        return !connectsWithoutPassword();
    }

private:
    static QString uniqueName(const QString &base)
    {
        static int count = 0;
        return QStringLiteral("%1_%2_%3")
            .arg(base)
            .arg(QCoreApplication::applicationPid())
            .arg(++count);
    }
    static QString adminConnection() { return QStringLiteral("testserver"); }
    static QSqlDatabase database()
    {
        if (QSqlDatabase::contains(adminConnection()))
            return QSqlDatabase::database(adminConnection());
        QSqlDatabase db = serverConnection(adminConnection(), *server());
        db.open();
        return db;
    }
    static bool admin(const QString &statement)
    {
        if (QSqlQuery(database()).exec(statement))
            return true;
        // Tests restart the server: the connection kept may be gone.
        QSqlDatabase db = database();
        db.close();
        QSqlQuery query(db);
        if (db.open() && query.exec(statement))
            return true;
        qWarning().noquote() << statement << "failed:" << query.lastError().text();
        return false;
    }
    bool connectsWithoutPassword() const
    {
        bool opened = false;
        {
            QSqlDatabase db =
                serverConnection(QStringLiteral("probe"), *parseServerAddress(address()));
            opened = db.open();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        return opened;
    }

    QString m_name;
    QString m_owner;
    bool m_valid = false;
    bool m_overNetwork = false;
};

// Skips the test when no test server is given; under CI that is a failure.
#define REQUIRE_TEST_SERVER()                                                                      \
    do {                                                                                           \
        if (!TestServerDatabase::server()) {                                                       \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                QFAIL("MELVANE_TEST_SERVER is not set");                                           \
            QSKIP("MELVANE_TEST_SERVER is not set");                                               \
        }                                                                                          \
    } while (false)
