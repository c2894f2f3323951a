#include "DatabaseAccess.h"
#include "SongDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The system's error for the last failed call, with the file it concerned.
void setSystemError(const QString &path)
{
    const int number = errno;
    setErrorRecord(number,
                   QString::fromLocal8Bit(std::strerror(number)) + QStringLiteral(": ") + path);
}

void setErrorRecordOf(const QSqlError &error, const QString &prefix = {})
{
    setErrorRecord(error.nativeErrorCode().toInt(),
                   prefix + (error.databaseText().isEmpty() ? error.text() : error.databaseText()));
}

// Copies the template to path, writable whatever the template's permissions.
bool copyTemplate(const QString &path)
{
    const QString source = ensureTemplate();
    if (source.isEmpty()) {
        setErrorRecord(LastErrorNumber(), QStringLiteral("The database template could not be "
                                                         "written"));
        return false;
    }
    QFile copy(source);
    if (!copy.copy(path)) {
        setErrorRecord(int(copy.error()), copy.errorString() + QStringLiteral(": ") + path);
        return false;
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
    return true;
}

// Removes a half-built database and its journals, keeping the error record that stopped it.
void removeBuilt(const QString &path)
{
    CloseTransferDatabase();
    const int number = LastErrorNumber();
    const QString description = LastErrorDescription();
    RemoveJournalFiles(path);
    QFile::remove(path);
    setErrorRecord(number, description);
}

// Inserts the songs into the transfer database in one transaction.
bool insertSongs(const QList<int> &songIds, int *exported)
{
    QSqlDatabase transfer = QSqlDatabase::database(transferConnectionName());
    if (!transfer.transaction()) {
        setErrorRecordOf(transfer.lastError());
        return false;
    }
    QSqlQuery insert(transfer);
    // Styles are not copied: every exported song has no style.
    insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, "
                                  "SongStyleID) VALUES (?, ?, ?, ?, 0)"));
    const auto abandon = [&] {
        insert.finish();
        transfer.rollback();
        return false;
    };
    for (const int songId : songIds) {
        Song song;
        const int found = FindSong(songId, song);
        if (found < 0) {
            setErrorRecord(LastErrorNumber(),
                           QStringLiteral("Could not read the song %1: ").arg(songId) +
                               LastErrorDescription());
            return abandon();
        }
        if (found == 0)
            continue;
        for (const QString &value : {song.SongTitle, song.SongKey, song.Words, song.Notes})
            insert.addBindValue(textValue(value));
        if (!insert.exec()) {
            setErrorRecordOf(insert.lastError(), QStringLiteral("Could not add the song '") +
                                                     song.SongTitle + QStringLiteral("': "));
            return abandon();
        }
        ++*exported;
    }
    insert.finish();
    if (!transfer.commit()) {
        setErrorRecordOf(transfer.lastError());
        transfer.rollback();
        return false;
    }
    return true;
}

} // namespace

bool ExportToNewDatabase(const QList<int> &songIds, const QString &target, int *exported)
{
    *exported = 0;
    const QString built = target + QStringLiteral(".part");
    RemoveJournalFiles(built);
    QFile::remove(built);
    if (!copyTemplate(built) || !OpenTransferDatabase(built) || !insertSongs(songIds, exported)) {
        removeBuilt(built);
        *exported = 0;
        return false;
    }
    CloseTransferDatabase();
    // A journal left beside the old file would be replayed into the new one.
    bool replaced = RemoveJournalFiles(target);
    if (replaced && std::rename(QFile::encodeName(built).constData(),
                                QFile::encodeName(target).constData()) != 0) {
        setSystemError(target);
        replaced = false;
    }
    if (!replaced) {
        removeBuilt(built);
        *exported = 0;
    }
    return replaced;
}

QString openDatabaseFile()
{
    QSqlQuery query(mainDatabase());
    if (!query.exec(QStringLiteral("PRAGMA database_list")))
        return {};
    while (query.next()) {
        if (query.value(1).toString() == QLatin1String("main"))
            return QFileInfo(query.value(2).toString()).canonicalFilePath();
    }
    return {};
}
