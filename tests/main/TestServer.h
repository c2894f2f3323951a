#pragma once

#include "ServerAddress.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <optional>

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
        : m_name(uniqueName(QStringLiteral("melvane_ui"))), m_owner(owner)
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
        if (!m_hbaFile.isEmpty()) {
            QFile file(m_hbaFile);
            if (file.open(QIODevice::WriteOnly))
                file.write(m_hbaBefore);
            file.close();
            admin(QStringLiteral("SELECT pg_reload_conf()"));
        }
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
        return serverAddressText(address);
    }

    // The server asks the owner's password from now on, until the fixture is gone (its rules
    // file is put back then). False when the rule could not be added or did not take effect.
    bool requirePassword()
    {
        QSqlQuery query(database());
        if (!query.exec(QStringLiteral("SHOW hba_file")) || !query.next())
            return false;
        QFile file(query.value(0).toString());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray before = file.readAll();
        file.close();
        const QByteArray rule = QStringLiteral("local %1 %2 scram-sha-256\nhost %1 %2 all "
                                               "scram-sha-256\n")
                                    .arg(m_name, m_owner)
                                    .toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(rule + before) < 0)
            return false;
        file.close();
        m_hbaFile = file.fileName();
        m_hbaBefore = before;
        if (!admin(QStringLiteral("SELECT pg_reload_conf()")))
            return false;
        // The server reads the rules when it gets to the signal: wait until it refuses.
        for (int tries = 0; tries < 100; ++tries) {
            if (!connectsWithoutPassword())
                return true;
            QTest::qWait(50);
        }
        return false;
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
    static QSqlDatabase connection(const QString &name, const ServerAddress &address)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setUserName(address.user);
        db.setDatabaseName(address.database);
        return db;
    }
    static QSqlDatabase database()
    {
        if (QSqlDatabase::contains(adminConnection()))
            return QSqlDatabase::database(adminConnection());
        QSqlDatabase db = connection(adminConnection(), *server());
        db.open();
        return db;
    }
    static bool admin(const QString &statement)
    {
        QSqlQuery query(database());
        if (query.exec(statement))
            return true;
        qWarning().noquote() << statement << "failed:" << query.lastError().text();
        return false;
    }
    bool connectsWithoutPassword() const
    {
        bool opened = false;
        {
            QSqlDatabase db = connection(QStringLiteral("probe"), *parseServerAddress(address()));
            opened = db.open();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        return opened;
    }

    QString m_name;
    QString m_owner;
    bool m_valid = false;
    QString m_hbaFile;
    QByteArray m_hbaBefore;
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
