// SPDX-License-Identifier: GPL-3.0-or-later
// The import of an OpenLP songs database of 10,000 songs into a new library, as the File menu and
// the command line run it (read every song with its authors, songbooks and topics, convert it,
// check it against the library, store it, write the report), against its floor: the same rows
// read bare, and the rows the import makes (made beforehand) inserted by one prepared statement
// in one transaction with the search index filled, as every song write keeps it. The database is
// made here from the small OpenLP database the tests use, its songs copied under other titles.
// Each figure is the median of several runs, each into a fresh copy of the template.

#include "BenchSupport.h"
#include "SongDatabase.h"
#include "SongFileImport.h"
#include "SongFiles.h"
#include "StoredSong.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Copies = 400; // of the 25 whole songs of the small database
constexpr int SongCount = Copies * 25;
constexpr int Runs = 3;

// The small database grown to SongCount songs: each good song copied with its links under a
// title of its own.
bool makeOpenLPDatabase(const QString &path)
{
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(MELVANE_OPENLP_FIXTURE), path))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    bool ok = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grow"));
        db.setDatabaseName(path);
        ok = db.open() && db.transaction();
        QSqlQuery query(db);
        ok = ok && query.exec(QStringLiteral("DELETE FROM songs WHERE id = 18"));
        for (int copy = 1; ok && copy < Copies; ++copy) {
            const QString offset = QString::number(copy * 100);
            ok =
                query.exec(
                    QStringLiteral(
                        "INSERT INTO songs (id, title, alternate_title, lyrics, verse_order, "
                        "copyright, comments, ccli_number, theme_name, search_title, "
                        "search_lyrics, "
                        "create_date, last_modified, \"temporary\") SELECT id + %1, title || ' "
                        "%2', "
                        "alternate_title, lyrics, verse_order, copyright, comments, ccli_number, "
                        "theme_name, search_title, search_lyrics, create_date, last_modified, "
                        "\"temporary\" FROM songs WHERE id < 100")
                        .arg(offset)
                        .arg(copy)) &&
                query.exec(QStringLiteral("INSERT INTO authors_songs SELECT author_id, song_id + "
                                          "%1, author_type FROM authors_songs WHERE song_id < 100")
                               .arg(offset)) &&
                query.exec(QStringLiteral("INSERT INTO songs_topics SELECT song_id + %1, topic_id "
                                          "FROM songs_topics WHERE song_id < 100")
                               .arg(offset)) &&
                query.exec(QStringLiteral("INSERT INTO songs_songbooks SELECT songbook_id, song_id "
                                          "+ %1, entry FROM songs_songbooks WHERE song_id < 100")
                               .arg(offset));
        }
        ok = ok && query.exec(QStringLiteral("SELECT COUNT(*) FROM songs")) && query.next() &&
             query.value(0).toInt() == SongCount && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grow"));
    return ok;
}

// The floor: the song rows and their links read bare, then rows inserted in one transaction with
// the search index filled.
bool bareImport(const QString &openlp, const QList<Song> &rows)
{
    qint64 characters = 0;
    {
        QSqlDatabase source =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        source.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        source.setDatabaseName(openlp);
        if (!source.open())
            return false;
        QSqlQuery query(source);
        query.setForwardOnly(true);
        for (const char *statement :
             {"SELECT id, title, alternate_title, lyrics, verse_order, copyright, comments, "
              "ccli_number, \"temporary\" FROM songs",
              "SELECT l.song_id, a.display_name, l.author_type FROM authors_songs l JOIN authors a "
              "ON a.id = l.author_id",
              "SELECT l.song_id, t.name FROM songs_topics l JOIN topics t ON t.id = l.topic_id",
              "SELECT l.song_id, b.name, l.entry FROM songs_songbooks l JOIN song_books b ON b.id "
              "= l.songbook_id"}) {
            if (!query.exec(QString::fromLatin1(statement)))
                return false;
            while (query.next())
                characters += query.value(1).toString().size();
        }
        source.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    QSqlDatabase db = QSqlDatabase::database(mainConnectionName());
    if (characters == 0 || !db.transaction())
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes,"
                                  " SongStyleID) VALUES (?, ?, ?, ?, ?)"));
    for (const Song &song : rows) {
        // The library's text columns are never NULL.
        for (const QString &value : {song.SongTitle, song.SongKey, song.Words, song.Notes})
            insert.addBindValue(value.isNull() ? QStringLiteral("") : value);
        insert.addBindValue(0);
        if (!insert.exec())
            return false;
    }
    insert.finish();
    return fillSearchIndex(db) && db.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    useOwnFolders(dir);
    const QString openlp = dir.filePath(QStringLiteral("songs.sqlite"));
    if (!makeOpenLPDatabase(openlp)) {
        out << "The OpenLP database could not be made (FAILED)\n";
        return 1;
    }
    QList<Song> rows;
    SongFile read = readSongFile(openlp);
    QElapsedTimer converting;
    converting.start();
    for (ExchangeSong &song : read.songs)
        rows.append(librarySong(song, &song.problems));
    const double conversion = converting.nsecsElapsed() / 1e6;
    const int found = int(read.songs.size() + read.skipped.size());

    const QString target = dir.filePath(QStringLiteral("library.mdb"));
    QList<double> importTimes;
    QList<double> floorTimes;
    QList<double> readTimes; // of the import: reading the database and its songs
    int failures = found == SongCount ? 0 : 1;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        if (!openEmptyLibrary(target))
            ++failures;
        timer.start();
        SongFileImport import;
        import.read({openlp});
        readTimes.append(timer.nsecsElapsed() / 1e6);
        const SongFileImport::Outcome outcome = import.store();
        importTimes.append(timer.nsecsElapsed() / 1e6);
        if (outcome.imported != found || songCount() != found)
            ++failures;

        if (!openEmptyLibrary(target))
            ++failures;
        timer.start();
        if (!bareImport(openlp, rows))
            ++failures;
        floorTimes.append(timer.nsecsElapsed() / 1e6);
    }
    const double figure = medianMs(importTimes);
    const double base = medianMs(floorTimes);
    out << "Import of an OpenLP database of " << found
        << " songs: " << QString::number(figure, 'f', 1) << " ms (reading "
        << QString::number(medianMs(readTimes), 'f', 1) << " ms, converting "
        << QString::number(conversion, 'f', 1)
        << " ms), floor (bare read and insert with the search "
        << "index) " << QString::number(base, 'f', 1) << " ms, ratio "
        << QString::number(figure / base, 'f', 2) << " (target: under 1.5 and under 5000 ms)"
        << (failures ? " (FAILED)" : "") << '\n';
    return failures ? 1 : 0;
}
