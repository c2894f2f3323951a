// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "SongDatabase.h"

#include "DataFolder.h"
#include "LeafScan.h"
#include "SearchText.h"
#include "SongSearch.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <unistd.h>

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
    setErrorRecord(error);
    setErrorRecord(LastErrorNumber(), prefix + LastErrorDescription());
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

// Closes the transfer database built and renames it over target; on failure removes it.
bool putInPlace(const QString &built, const QString &target)
{
    CloseTransferDatabase();
    // A journal left beside the old file would be replayed into the new one.
    bool replaced = RemoveJournalFiles(target);
    if (replaced && std::rename(QFile::encodeName(built).constData(),
                                QFile::encodeName(target).constData()) != 0) {
        setSystemError(target);
        replaced = false;
    }
    if (!replaced)
        removeBuilt(built);
    return replaced;
}

// Runs sql on db and hands each row to row, up to the end or the first row that cannot be read.
// False when it stopped early.
bool readWhatCan(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                 const std::function<void(const QSqlQuery &)> &row)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return false;
    while (query.next())
        row(query);
    return !query.lastError().isValid();
}

// What a song's own row no longer gives is looked for where copies of its fields are kept: the
// list index (title, key, notes, style) and the search index's text (title, plain words, notes).
struct SongCopies
{
    std::optional<Song> listed;
    std::optional<Song> searched;
};

SongCopies copiesOf(const QSqlDatabase &source, int id)
{
    SongCopies copies;
    readWhatCan(source,
                QStringLiteral("SELECT SongTitle, SongKey, Notes, SongStyleID FROM Songs"
                               " INDEXED BY SongsForLists WHERE SongID = ?"),
                {id}, [&](const QSqlQuery &q) {
                    copies.listed = Song{id, q.value(0).toString(), q.value(1).toString(),
                                         {}, q.value(2).toString(), q.value(3).toInt()};
                });
    // An index made before chord lines were kept apart has no fourth column.
    const auto searched = [&](const QSqlQuery &q) {
        const QString words = q.value(1).toString();
        copies.searched =
            Song{id,
                 q.value(0).toString(),
                 {},
                 q.record().count() > 3 ? withChordLines(words, q.value(3).toString()) : words,
                 q.value(2).toString(),
                 0};
    };
    if (!readWhatCan(source,
                     QStringLiteral("SELECT c0, c1, c2, c3 FROM SongSearch_content WHERE id = ?"),
                     {id}, searched))
        readWhatCan(source,
                    QStringLiteral("SELECT c0, c1, c2 FROM SongSearch_content WHERE id = ?"), {id},
                    searched);
    return copies;
}

// The song pieced together from its copies, with what it lacks marked at the start of its notes;
// none when no copy holds it.
std::optional<Song> pieceTogether(const SongCopies &copies)
{
    if (!copies.listed && !copies.searched)
        return std::nullopt;
    Song song = copies.listed ? *copies.listed : *copies.searched;
    QStringList lacks;
    if (copies.searched)
        song.Words = copies.searched->Words;
    if (!copies.searched)
        lacks.append(QStringLiteral("its words could not be read"));
    else
        lacks.append(QStringLiteral("its words are plain text read from the search index, "
                                    "without their formatting and panes"));
    if (!copies.listed)
        lacks.append(QStringLiteral("its key and style could not be read"));
    song.Notes = QStringLiteral("[Recovered in part: %1.] ").arg(lacks.join(QStringLiteral("; "))) +
                 song.Notes;
    return song;
}

// The songs on the intact leaf pages of the library file at path, whose table source describes:
// rows a damaged page above them hides from every query. Empty when none can be read so.
std::map<int, Song> songsOnLeafPages(const QSqlDatabase &source, const QString &path)
{
    QStringList columns;
    readWhatCan(source, QStringLiteral("SELECT name FROM pragma_table_info('Songs')"), {},
                [&](const QSqlQuery &q) { columns.append(q.value(0).toString()); });
    const auto at = [&columns](const char *name) {
        return columns.indexOf(QLatin1String(name), 0);
    };
    const qsizetype id = at("SongID"), title = at("SongTitle"), key = at("SongKey"),
                    words = at("Words"), notes = at("Notes"), style = at("SongStyleID");
    const qsizetype needed = std::max({id, title, key, words, notes, style}) + 1;
    std::map<int, Song> songs;
    if (std::min({id, title, key, words, notes, style}) < 0)
        return songs;
    const auto isText = [](const QVariant &value) { return value.typeId() == QMetaType::QString; };
    scanTableLeaves(path, [&](qint64 rowId, const QVariantList &values) {
        // A row written before a column was added lacks the later ones.
        if (values.size() < needed || values.size() > columns.size() || !values.at(id).isNull() ||
            !isText(values.at(title)) || !isText(values.at(key)) || !isText(values.at(words)) ||
            !isText(values.at(notes)) || values.at(style).typeId() != QMetaType::LongLong)
            return;
        songs[int(rowId)] = Song{int(rowId),
                                 values.at(title).toString(),
                                 values.at(key).toString(),
                                 values.at(words).toString(),
                                 values.at(notes).toString(),
                                 values.at(style).toInt()};
    });
    return songs;
}

// Copies what can be read of source into the transfer database, in one transaction.
// A damaged page may hide a row from one way of reading it but not from another: the songs are
// looked up one by one, from the ids of the table, of the list index and of the search index
// together. A song the table's tree cannot reach is read from its leaf page in the file at path,
// and one whose leaf is damaged too is pieced together from those indexes.
bool copyReadable(const QSqlDatabase &source, const QString &path, RepairReport *report)
{
    QSqlDatabase transfer = QSqlDatabase::database(transferConnectionName());
    if (!hasSearchIndex(transfer) && buildSearchIndex(transfer, {}) != StepResult::Done)
        return false;
    QSqlQuery begin(transfer);
    if (!begin.exec(QStringLiteral("BEGIN"))) {
        setErrorRecordOf(begin.lastError());
        return false;
    }
    QSqlQuery insert(transfer);
    const auto write = [&](const QString &sql, const QVariantList &values) {
        insert.prepare(sql);
        for (const QVariant &value : values)
            insert.addBindValue(value);
        if (insert.exec())
            return true;
        setErrorRecordOf(insert.lastError(), QStringLiteral("Could not write the copy: "));
        insert.finish();
        transfer.rollback();
        return false;
    };

    QList<std::pair<int, QString>> styles;
    if (!readWhatCan(source,
                     QStringLiteral("SELECT SongStyleID, Description FROM SongStyles NOT INDEXED"),
                     {}, [&](const QSqlQuery &q) {
                         styles.append({q.value(0).toInt(), q.value(1).toString()});
                     }))
        report->unreadable.append(QStringLiteral("some song styles"));
    for (const auto &[id, description] : styles) {
        if (!write(
                QStringLiteral("INSERT INTO SongStyles (SongStyleID, Description) VALUES (?, ?)"),
                {id, textValue(description)}))
            return false;
        ++report->styles;
    }

    std::map<int, QString> titles;
    const auto addTitle = [&](const QSqlQuery &q) {
        titles[q.value(0).toInt()] = q.value(1).toString();
    };
    // Any one whole scan gives every id.
    bool allIds = readWhatCan(source,
                              QStringLiteral("SELECT SongID, SongTitle FROM Songs"
                                             " INDEXED BY SongsForLists"),
                              {}, addTitle);
    allIds = readWhatCan(source, QStringLiteral("SELECT id, c0 FROM SongSearch_content"), {},
                         [&](const QSqlQuery &q) {
                             titles.try_emplace(q.value(0).toInt(), q.value(1).toString());
                         }) ||
             allIds;
    const bool tableWhole =
        readWhatCan(source, QStringLiteral("SELECT SongID FROM Songs NOT INDEXED"), {},
                    [&](const QSqlQuery &q) { titles.try_emplace(q.value(0).toInt()); });
    std::map<int, Song> onLeaves;
    if (!tableWhole)
        onLeaves = songsOnLeafPages(source, path);
    for (const auto &[id, song] : onLeaves)
        titles.try_emplace(id, song.SongTitle);
    if (!allIds && !tableWhole)
        report->unreadable.append(QStringLiteral("some songs"));
    for (const auto &[id, title] : titles) {
        std::optional<Song> song;
        const bool read = readWhatCan(
            source,
            QStringLiteral("SELECT SongTitle, SongKey, Words, Notes, SongStyleID FROM Songs"
                           " NOT INDEXED WHERE SongID = ?"),
            {id}, [&](const QSqlQuery &q) {
                song = Song{id,
                            q.value(0).toString(),
                            q.value(1).toString(),
                            q.value(2).toString(),
                            q.value(3).toString(),
                            q.value(4).toInt()};
            });
        if ((!read || !song) && onLeaves.count(id) == 1)
            song = onLeaves.at(id);
        else if (!read || !song) {
            song = pieceTogether(copiesOf(source, id));
            if (!song) {
                report->unreadable.append(title.isEmpty()
                                              ? QStringLiteral("the song number %1").arg(id)
                                              : QStringLiteral("the song '%1'").arg(title));
                continue;
            }
            ++report->incomplete;
        }
        if (!write(QStringLiteral("INSERT INTO Songs (SongID, SongTitle, SongKey, Words, Notes,"
                                  " SongStyleID) VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, textValue(song->SongTitle), textValue(song->SongKey),
                    textValue(song->Words), textValue(song->Notes), song->SongStyleID}))
            return false;
        const QSqlError error = indexSong(transfer, id, song->SongTitle, song->Words, song->Notes);
        if (error.isValid()) {
            setErrorRecordOf(error, QStringLiteral("Could not write the copy: "));
            insert.finish();
            transfer.rollback();
            return false;
        }
        ++report->songs;
    }

    QList<std::pair<int, QString>> lists;
    if (!readWhatCan(source,
                     QStringLiteral("SELECT SongListID, Description FROM SongLists NOT INDEXED"),
                     {}, [&](const QSqlQuery &q) {
                         lists.append({q.value(0).toInt(), q.value(1).toString()});
                     }))
        report->unreadable.append(QStringLiteral("some song lists"));
    for (const auto &[id, description] : lists) {
        QList<int> songIds;
        // The items read before a damaged page are kept, in their order.
        if (!readWhatCan(source,
                         QStringLiteral("SELECT SongID FROM SongListItems NOT INDEXED"
                                        " WHERE SongListID = ? ORDER BY rowid"),
                         {id}, [&](const QSqlQuery &q) { songIds.append(q.value(0).toInt()); }))
            report->unreadable.append(
                QStringLiteral("the song list '%1' (in part)").arg(description));
        if (!write(QStringLiteral("INSERT INTO SongLists (SongListID, Description) VALUES (?, ?)"),
                   {id, textValue(description)}))
            return false;
        for (const int songId : songIds) {
            if (!write(
                    QStringLiteral("INSERT INTO SongListItems (SongListID, SongID) VALUES (?, ?)"),
                    {id, songId}))
                return false;
        }
        ++report->lists;
    }
    insert.finish();
    return commitTransaction(transfer);
}

// Builds the repaired copy of source, the library file at path, at target from the template,
// under a temporary name renamed over target at the end.
bool saveRepaired(const QSqlDatabase &source, const QString &path, const QString &target,
                  RepairReport *report)
{
    *report = {};
    const QString built = target + QStringLiteral(".part");
    RemoveJournalFiles(built);
    QFile::remove(built);
    if (!copyTemplate(built) || !OpenTransferDatabase(built, TransferUse::Write) ||
        !copyReadable(source, path, report)) {
        removeBuilt(built);
        return false;
    }
    return putInPlace(built, target);
}

// The connection to a file whose header was put back, while it is read for a repaired copy.
const QString RepairSource = QStringLiteral("RepairSource");

void closeRepairSource()
{
    if (!QSqlDatabase::contains(RepairSource))
        return;
    QSqlDatabase::database(RepairSource, false).close();
    QSqlDatabase::removeDatabase(RepairSource);
}

void putBigEndian(QByteArray &bytes, int at, quint32 value, int size)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xFF);
}

// The 100-byte header of a library file of pageSize-byte pages, as the engine writes it for a
// file in the rollback-journal mode without auto-vacuum (as the program makes them), in UTF-8.
// The list of free pages is lost with the old header: those pages are left unused.
QByteArray libraryHeader(int pageSize, qint64 fileSize)
{
    QByteArray header(100, '\0');
    header.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    putBigEndian(header, 16, pageSize == 65536 ? 1 : quint32(pageSize), 2);
    header[18] = 1; // write and read versions: the rollback journal
    header[19] = 1;
    header[21] = 64; // the payload fractions, fixed by the file format
    header[22] = 32;
    header[23] = 32;
    putBigEndian(header, 24, 1, 4); // change counter
    putBigEndian(header, 28, quint32(fileSize / pageSize), 4);
    putBigEndian(header, 40, 1, 4); // schema cookie
    putBigEndian(header, 44, 4, 4); // schema format
    putBigEndian(header, 56, 1, 4); // UTF-8
    putBigEndian(header, 92, 1, 4); // the page count is valid for change 1
    putBigEndian(header, 96, SQLITE_VERSION_NUMBER, 4);
    return header;
}

// Writes a new header on the file at path, a copy of damaged, trying each page size the file's
// length allows, and leaves it open read-only on RepairSource once its schema reads with the
// songs' table.
bool restoreHeader(const QString &path, const QString &damaged)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        setErrorRecord(int(file.error()), file.errorString() + QStringLiteral(": ") + path);
        return false;
    }
    const qint64 size = file.size();
    // The engine's default first.
    for (const int pageSize : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        if (size < pageSize || size % pageSize != 0)
            continue;
        if (!file.seek(0) || file.write(libraryHeader(pageSize, size)) != 100 || !file.flush()) {
            setErrorRecord(int(file.error()), file.errorString() + QStringLiteral(": ") + path);
            return false;
        }
        bool readable = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), RepairSource);
            db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                               QStringLiteral("?mode=ro"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            QSqlQuery query(db);
            readable =
                db.open() &&
                query.exec(QStringLiteral(
                    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'Songs'")) &&
                query.next();
        }
        if (readable)
            return true;
        closeRepairSource();
    }
    setErrorRecord(SQLITE_NOTADB,
                   QStringLiteral("The header of \"%1\" could not be rebuilt: no page size gives "
                                  "a readable song database.")
                       .arg(damaged));
    return false;
}

// Inserts the songs into the transfer database in one transaction.
bool insertSongs(const QList<int> &songIds, int *exported)
{
    QSqlDatabase transfer = QSqlDatabase::database(transferConnectionName());
    // A template written by an earlier version has no search index: the new file gets one.
    if (!hasSearchIndex(transfer) && buildSearchIndex(transfer, {}) != StepResult::Done)
        return false;
    if (!transfer.transaction()) {
        setErrorRecordOf(transfer.lastError());
        return false;
    }
    QSqlQuery insert(transfer);
    // Styles are not copied: every exported song has no style.
    insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, "
                                  "SongStyleID) VALUES (?, ?, ?, ?, 0)"));
    NewSongIndexer indexer(transfer);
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
        QSqlError error;
        if (!insert.exec())
            error = insert.lastError();
        else
            error = indexer.add(insert.lastInsertId().toLongLong(), song.SongTitle, song.Words,
                                song.Notes);
        if (error.isValid()) {
            setErrorRecordOf(error, QStringLiteral("Could not add the song '") + song.SongTitle +
                                        QStringLiteral("': "));
            return abandon();
        }
        ++*exported;
    }
    insert.finish();
    return commitTransaction(transfer);
}

// An insert refused for its own values: a constraint (NOT NULL, a trigger's RAISE), a value too
// big, a type mismatch; SQLite's result codes (primary, the low byte) on a file, the SQLSTATE
// classes 22 and 23 and a raised exception on a server. Anything else is a fault of the database,
// not of the song.
bool refusesTheSong(const QSqlError &error, Engine engine)
{
    const QString code = error.nativeErrorCode();
    if (engine == Engine::Server)
        return code.startsWith(QLatin1String("22")) || code.startsWith(QLatin1String("23")) ||
               code == QLatin1String("P0001");
    const int primary = code.toInt() & 0xFF;
    return primary == 18 || primary == 19 || primary == 20;
}

// A savepoint around one song's statements, only where asked for; set() again after keep() or
// undo().
class SongSavepoint
{
public:
    SongSavepoint(const QSqlDatabase &db, bool used) : m_query(db), m_used(used) {}
    bool set() { return run(QStringLiteral("SAVEPOINT song")); }
    void keep() { run(QStringLiteral("RELEASE song")); }
    void undo()
    {
        if (run(QStringLiteral("ROLLBACK TO song")))
            run(QStringLiteral("RELEASE song"));
    }
    QSqlError error() const { return m_query.lastError(); }

private:
    bool run(const QString &statement) { return !m_used || m_query.exec(statement); }

    QSqlQuery m_query;
    bool m_used;
};

// The rows read from the source per batch: bounds the memory whatever the library's size (some
// 30 MB for songs of 3 KB) while keeping the commits, each a few disk syncs, few.
constexpr int ImportBatchSize = 5000;

struct SourceSong
{
    QVariantList values; // title, key, words, notes, style id
};

struct RefusedSong
{
    QString title;
    int number;
    QString description;
};

// A source value as the program stores it: a file written by another program may lack values
// (NULL), which the program reads as empty text and style 0.
QVariant asText(const QVariant &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value.toString());
}

QVariant asInteger(const QVariant &value)
{
    return value.isNull() ? QVariant(0) : QVariant(value.toInt());
}

// Reads the next batch of source songs after row id after, up to last; fills after with the
// batch's last row id.
bool readBatch(QSqlQuery &read, qint64 *after, qint64 last, QList<SourceSong> *batch)
{
    read.addBindValue(*after);
    read.addBindValue(last);
    read.addBindValue(ImportBatchSize);
    if (!read.exec()) {
        setErrorRecordOf(read.lastError());
        return false;
    }
    batch->clear();
    while (read.next()) {
        *after = read.value(0).toLongLong();
        batch->append({{asText(read.value(1)), asText(read.value(2)), asText(read.value(3)),
                        asText(read.value(4)), asInteger(read.value(5))}});
    }
    const bool complete = !read.lastError().isValid();
    if (!complete)
        setErrorRecordOf(read.lastError());
    // Releases the source's read lock: with the open file as the source, the writes need it.
    read.finish();
    return complete;
}

class SongImport
{
public:
    SongImport(const std::function<void(const QString &)> &songRefused,
               const ProgressReport &progress, int *imported)
        : m_songRefused(songRefused), m_progress(progress), m_imported(imported),
          m_from(QSqlDatabase::database(transferConnectionName(), false)), m_to(mainDatabase())
    {}

    StepResult run()
    {
        qint64 total = 0;
        qint64 last = 0;
        if (!readBounds(&total, &last))
            return StepResult::Failed;
        QSqlQuery read(m_from);
        read.setForwardOnly(true);
        if (!read.prepare(QStringLiteral(
                "SELECT rowid, SongTitle, SongKey, Words, Notes, SongStyleID FROM Songs"
                " WHERE rowid > ? AND rowid <= ? ORDER BY rowid LIMIT ?"))) {
            setErrorRecordOf(read.lastError());
            return StepResult::Failed;
        }
        qint64 after = std::numeric_limits<qint64>::min();
        qint64 done = 0;
        QList<SourceSong> batch;
        for (;;) {
            if (!readBatch(read, &after, last, &batch))
                return StepResult::Failed;
            if (batch.isEmpty())
                return StepResult::Done;
            const StepResult result = writeBatch(batch, &done, total);
            if (result != StepResult::Done)
                return result;
        }
    }

private:
    bool readBounds(qint64 *total, qint64 *last)
    {
        if (!m_to.isOpen()) {
            setErrorRecord(-1, QStringLiteral("No song database is open."));
            return false;
        }
        QSqlQuery bounds(m_from);
        if (!bounds.exec(QStringLiteral("SELECT COUNT(*), MAX(rowid) FROM Songs")) ||
            !bounds.next()) {
            setErrorRecordOf(bounds.lastError());
            return false;
        }
        *total = bounds.value(0).toLongLong();
        *last = bounds.value(1).toLongLong();
        return true;
    }

    // Stores one batch in one transaction. Songs the database refused are reported after it is
    // stored, so no message waits while the file is locked.
    StepResult writeBatch(const QList<SourceSong> &batch, qint64 *done, qint64 total)
    {
        if (!m_to.transaction()) {
            setErrorRecordOf(m_to.lastError());
            return StepResult::Failed;
        }
        QSqlQuery insert(m_to);
        insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes,"
                                      " SongStyleID) VALUES (?, ?, ?, ?, ?)"));
        StepResult result = StepResult::Done;
        QSqlError fault;
        QList<RefusedSong> refused;
        const bool indexed = hasSearchIndex(m_to);
        NewSongIndexer indexer(m_to);
        const Engine engine = engineOf(m_to);
        // A server drops the whole transaction at a failed statement: there each song gets a
        // savepoint, so that a refused song or a fault leaves the songs before it.
        SongSavepoint savepoint(m_to, engine == Engine::Server);
        int stored = 0;
        for (const SourceSong &song : batch) {
            if (!m_progress(*done, total)) {
                result = StepResult::Cancelled;
                break;
            }
            ++*done;
            if (!savepoint.set()) {
                fault = savepoint.error();
                result = StepResult::Failed;
                break;
            }
            for (const QVariant &value : song.values)
                insert.addBindValue(value);
            if (insert.exec()) {
                if (indexed) {
                    fault = indexer.add(insert.lastInsertId().toLongLong(),
                                        song.values.at(0).toString(), song.values.at(2).toString(),
                                        song.values.at(3).toString());
                    if (fault.isValid()) {
                        savepoint.undo();
                        result = StepResult::Failed;
                        break;
                    }
                }
                savepoint.keep();
                ++stored;
            } else if (refusesTheSong(insert.lastError(), engine)) {
                const QSqlError error = insert.lastError();
                savepoint.undo();
                refused.append({song.values.at(0).toString(), error.nativeErrorCode().toInt(),
                                error.databaseText()});
            } else {
                fault = insert.lastError();
                savepoint.undo();
                result = StepResult::Failed;
                break;
            }
        }
        insert.finish();
        // What went in before a cancel or a fault stays.
        if (!commitTransaction(m_to)) {
            fault = {};
            result = StepResult::Failed;
            stored = 0;
        }
        const int number = LastErrorNumber();
        const QString description = LastErrorDescription();
        *m_imported += stored;
        for (const RefusedSong &song : refused) {
            setErrorRecord(song.number, song.description);
            m_songRefused(song.title);
        }
        if (fault.isValid())
            setErrorRecordOf(fault);
        else if (result == StepResult::Failed)
            setErrorRecord(number, description);
        return result;
    }

    const std::function<void(const QString &)> &m_songRefused;
    const ProgressReport &m_progress;
    int *m_imported;
    QSqlDatabase m_from;
    QSqlDatabase m_to;
};

} // namespace

bool ExportToNewDatabase(const QList<int> &songIds, const QString &target, int *exported)
{
    *exported = 0;
    const QString built = target + QStringLiteral(".part");
    RemoveJournalFiles(built);
    QFile::remove(built);
    if (!copyTemplate(built) || !OpenTransferDatabase(built, TransferUse::Write) ||
        !insertSongs(songIds, exported)) {
        removeBuilt(built);
        *exported = 0;
        return false;
    }
    if (!putInPlace(built, target)) {
        *exported = 0;
        return false;
    }
    return true;
}

bool SaveRepairedCopy(const QString &target, RepairReport *report)
{
    // The repair reads around damaged pages of a file; a server keeps its own data whole.
    if (mainEngine() == Engine::Server) {
        setErrorRecord(-1, QStringLiteral("Only a library file can be repaired; a library on a "
                                          "server is kept whole by the server."));
        return false;
    }
    return saveRepaired(mainDatabase(), openDatabaseFile(), target, report);
}

bool SaveRepairedCopyOfFile(const QString &damaged, const QString &target, RepairReport *report)
{
    *report = {};
    // The header is put back on a copy: the damaged file stays as it was.
    const QString restored = target + QStringLiteral(".source");
    QFile::remove(restored);
    QFile original(damaged);
    if (!original.copy(restored)) {
        setErrorRecord(int(original.error()),
                       original.errorString() + QStringLiteral(": ") + restored);
        return false;
    }
    QFile::setPermissions(restored, QFile::ReadOwner | QFile::WriteOwner);
    bool saved = false;
    if (restoreHeader(restored, damaged))
        saved = saveRepaired(QSqlDatabase::database(RepairSource, false), restored, target, report);
    closeRepairSource();
    QFile::remove(restored);
    return saved;
}

QString openDatabaseFile()
{
    if (mainEngine() == Engine::Server)
        return {};
    QSqlQuery query(mainDatabase());
    if (!query.exec(QStringLiteral("PRAGMA database_list")))
        return {};
    while (query.next()) {
        if (query.value(1).toString() == QLatin1String("main"))
            return QFileInfo(query.value(2).toString()).canonicalFilePath();
    }
    return {};
}

StepResult CreateDatabaseFromTemplate(const QString &target, const ProgressReport &progress)
{
    QString source = ensureTemplate();
    if (source.isEmpty())
        source = dataFolder() + QStringLiteral("/blank.dat");
    if (QFileInfo::exists(target)) {
        setErrorRecord(EEXIST, QString::fromLocal8Bit(std::strerror(EEXIST)) +
                                   QStringLiteral(": ") + target);
        return StepResult::Failed;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setErrorRecord(int(in.error()), in.errorString() + QStringLiteral(": ") + source);
        return StepResult::Failed;
    }
    const QString partial = target + QStringLiteral(".part");
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setErrorRecord(int(out.error()), out.errorString() + QStringLiteral(": ") + partial);
        return StepResult::Failed;
    }
    const qint64 total = in.size();
    qint64 done = 0;
    StepResult result = StepResult::Done;
    while (result == StepResult::Done && !in.atEnd()) {
        if (!progress(done, total)) {
            result = StepResult::Cancelled;
            break;
        }
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFile::NoError) {
            setErrorRecord(int(in.error()), in.errorString() + QStringLiteral(": ") + source);
            result = StepResult::Failed;
        } else if (out.write(chunk) != chunk.size()) {
            setErrorRecord(int(out.error()), out.errorString() + QStringLiteral(": ") + partial);
            result = StepResult::Failed;
        }
        done += chunk.size();
    }
    if (result == StepResult::Done && !out.flush()) {
        setErrorRecord(int(out.error()), out.errorString() + QStringLiteral(": ") + partial);
        result = StepResult::Failed;
    }
    // On the disk before it has its name: after a crash the name holds the whole copy or nothing.
    if (result == StepResult::Done && ::fsync(out.handle()) != 0) {
        setSystemError(partial);
        result = StepResult::Failed;
    }
    out.close();
    // A journal of a library once at target would be replayed into the new file when it opens.
    if (result == StepResult::Done && !RemoveJournalFiles(target))
        result = StepResult::Failed;
    // QFile::rename never replaces a file made at target meanwhile.
    if (result == StepResult::Done && !out.rename(target)) {
        setErrorRecord(int(out.error()), out.errorString() + QStringLiteral(": ") + target);
        result = StepResult::Failed;
    }
    QFile::remove(partial);
    return result;
}

StepResult ImportSongs(const QString &source,
                       const std::function<void(const QString &title)> &songRefused,
                       const ProgressReport &progress, int *imported)
{
    *imported = 0;
    if (!OpenTransferDatabase(source))
        return StepResult::Failed;
    const StepResult result = SongImport(songRefused, progress, imported).run();
    CloseTransferDatabase();
    return result;
}
