#pragma once

#include <QString>
#include <QTemporaryDir>

// A song database file of the program's own schema in a temporary folder, removed with it.
//
//     TempDatabase db;           // copies the template to <tmp>/test.mdb
//     QVERIFY(db.open());        // OpenDatabase on it
//     QVERIFY(SaveSong(...));
class TempDatabase
{
public:
    explicit TempDatabase(const QString &fileName = QStringLiteral("test.mdb"));

    // False when the folder or the copy could not be made.
    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // Opens it as the main database.
    bool open() const;
    // Another file of the schema in the same folder; returns its path ("" on failure).
    QString makeAnother(const QString &fileName) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_valid = false;
};
