// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TestServerDatabase;

// Runs statement on the program's own connection to the open library, as a test's fixture.
bool execute(const QString &statement);

// The statement that makes a library file refuse a write with message, as a constraint would:
// event is e.g. "INSERT ON SongLists", condition on NEW or OLD or empty.
QString refusingTrigger(const QString &event, const QString &condition, const QString &message);

// A song library of the program's own schema, removed with this object: a file in a temporary
// folder, or, when the test runs against a server (MELVANE_TEST_ENGINE=server), a database of its
// own on the server whose address MELVANE_TEST_SERVER holds.
//
//     TempDatabase db;           // copies the template to <tmp>/test.mdb, or makes a database
//     QVERIFY(db.open());        // OpenDatabase on it (creating the library on a server)
//     QVERIFY(SaveSong(...));
class TempDatabase
{
public:
    explicit TempDatabase(const QString &fileName = QStringLiteral("test.mdb"));
    ~TempDatabase();
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    // True when the tests of this run use a server library.
    static bool onServer();

    // False when the folder, the copy or the server database could not be made.
    bool isValid() const { return m_valid; }
    // The file's path or the server library's address.
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // Opens it as the main database.
    bool open() const;
    // Runs statements on a connection of its own to the same library, as another program would.
    bool runElsewhere(const QStringList &statements) const;
    // Makes the library refuse a write with message, as a constraint would: event is e.g.
    // "INSERT ON SongLists", condition on NEW or OLD or empty.
    bool refuse(const QString &event, const QString &condition, const QString &message) const;
    // Another file of the schema in the same folder; returns its path ("" on failure).
    QString makeAnother(const QString &fileName) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<TestServerDatabase> m_server;
    bool m_valid = false;
};
