// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongDetails.h"

#include "DatabaseAccess.h"
#include "ServerWatchdog.h"

#include <QSqlError>

namespace {

bool hasDetailTables()
{
    return hasTable(mainDatabase(), QStringLiteral("SongDetails"));
}

// The digits of a number as typed in a search: "245", "#245"; "" when it is none.
QString numberOf(const QString &text)
{
    QString number = text.trimmed();
    if (number.startsWith(u'#'))
        number.remove(0, 1);
    if (number.isEmpty() || number.size() > 20)
        return {};
    for (const QChar c : number) {
        if (!c.isDigit())
            return {};
    }
    return number;
}

} // namespace

QString songbookText(const SongbookEntry &entry)
{
    // Joins book and number with " #", so {"Hymns", "160"} gives "Hymns #160", and an empty entry
    // gives the book name alone.
    return entry.entry.isEmpty() ? entry.songbook
                                 : entry.songbook + QStringLiteral(" #") + entry.entry;
}

SongbookEntry songbookEntryOf(const QString &text)
{
    // Splits at the last " #", so "Songs #2 Vol #5" gives book "Songs #2 Vol" and entry "5". The
    // entry is only trimmed and is not checked to be digits.
    const qsizetype mark = text.lastIndexOf(QStringLiteral(" #"));
    if (mark < 0)
        return {text.trimmed(), {}};
    return {text.left(mark).trimmed(), text.sliced(mark + 2).trimmed()};
}

QString authorsText(const QList<SongAuthor> &authors)
{
    QStringList parts;
    for (const SongAuthor &author : authors)
        parts.append(author.part.isEmpty()
                         ? author.name
                         : author.name + QStringLiteral(" (") + author.part + u')');
    return parts.join(QStringLiteral(", "));
}

QList<SongAuthor> authorsOf(const QString &text)
{
    QList<SongAuthor> authors;
    // Splitting on commas means a name that itself holds a comma becomes two authors.
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        SongAuthor author{item.trimmed(), {}};
        // The suffixes are tried in this order on the name as it has been shortened so far, so the
        // last one matched sets the part. For example, "A (music) (words)" drops " (words)", then
        // " (music)", and ends as name "A" with part "music".
        for (const char *part : {"words", "music", "translation"}) {
            const QString suffix = QStringLiteral(" (%1)").arg(QLatin1String(part));
            if (author.name.endsWith(suffix)) {
                author.name.chop(suffix.size());
                author.name = author.name.trimmed();
                author.part = QLatin1String(part);
            }
        }
        // An item that is only spaces trims to an empty name and is dropped here.
        if (!author.name.isEmpty())
            authors.append(author);
    }
    return authors;
}

QString songbooksText(const QList<SongbookEntry> &songbooks)
{
    QStringList parts;
    for (const SongbookEntry &book : songbooks)
        parts.append(songbookText(book));
    return parts.join(QStringLiteral("; "));
}

QList<SongbookEntry> songbooksOf(const QString &text)
{
    QList<SongbookEntry> songbooks;
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        const SongbookEntry book = songbookEntryOf(item);
        // An item such as " #12" leaves an empty book before the mark, so it is dropped rather
        // than kept as a number without a book.
        if (!book.songbook.isEmpty())
            songbooks.append(book);
    }
    return songbooks;
}

QString tempoAndTimeText(const SongDetailValues &values)
{
    QStringList parts;
    // Only a positive tempo is shown: tempo 120 with "4/4" gives "120 BPM, 4/4", while tempo 0
    // with "4/4" gives just "4/4".
    if (values.tempo > 0)
        parts.append(QString::number(values.tempo) + QStringLiteral(" BPM"));
    if (!values.timeSignature.trimmed().isEmpty())
        parts.append(values.timeSignature.trimmed());
    return parts.join(QStringLiteral(", "));
}

QString copyrightLine(const SongDetailValues &values)
{
    QStringList parts;
    // Collapsing whitespace first lets the sign test see a leading "(c)" even when the stored text
    // starts with spaces or line breaks.
    const QString copyright = values.copyright.simplified();
    if (!copyright.isEmpty()) {
        const bool hasSign = copyright.startsWith(u'\u00A9') ||
                             copyright.startsWith(QLatin1String("(c)"), Qt::CaseInsensitive) ||
                             copyright.startsWith(QLatin1String("copyright"), Qt::CaseInsensitive);
        // "1998 Some Publisher" becomes "© 1998 Some Publisher", while "(C) 1998 Some Publisher"
        // is kept as typed.
        parts.append(hasSign ? copyright : QStringLiteral("\u00A9 ") + copyright);
    }
    if (!values.ccliNumber.isEmpty())
        parts.append(QStringLiteral("CCLI Song # ") + values.ccliNumber);
    return parts.join(QStringLiteral(", "));
}

void prepareSongDetails()
{
    // The presence of SongDetails stands for all three tables, which are created together in the
    // one transaction below.
    if (isDatabaseReadOnly() || hasDetailTables())
        return;
    // Made together or not at all; a read-only library goes without. Run as they are: a
    // server prepares no table definitions.
    const QStringList statements = {
        QStringLiteral("CREATE TABLE SongDetails (SongID INTEGER PRIMARY KEY,"
                       " Copyright TEXT NOT NULL DEFAULT '', CcliNumber TEXT NOT NULL DEFAULT '',"
                       " Tempo INTEGER NOT NULL DEFAULT 0, TimeSignature TEXT NOT NULL DEFAULT '',"
                       " SongYear INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral(
            "CREATE TABLE SongAuthors (SongID INTEGER NOT NULL, Position INTEGER NOT NULL,"
            " Name TEXT NOT NULL, Part TEXT NOT NULL, PRIMARY KEY (SongID, Position))"),
        QStringLiteral("CREATE TABLE SongbookEntries (SongID INTEGER NOT NULL,"
                       " Position INTEGER NOT NULL, Songbook TEXT NOT NULL, Entry TEXT NOT NULL,"
                       " PRIMARY KEY (SongID, Position))"),
        QStringLiteral("CREATE INDEX SongbookEntriesByEntry ON SongbookEntries (Entry)"),
        QStringLiteral("CREATE INDEX SongDetailsByCcli ON SongDetails (CcliNumber)")};
    // The result is not checked; when a statement fails, the error record set inside is all the
    // caller gets, and the tables stay missing.
    runInTransaction([&statements] {
        const QSqlDatabase db = mainDatabase();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!execWatched(query, statement, db)) {
                setErrorRecord(query.lastError());
                return false;
            }
        }
        return true;
    });
}

std::optional<SongDetailValues> songDetails(int songId)
{
    // A library without the tables answers with empty details rather than failure, so read-only
    // libraries still show their songs.
    SongDetailValues values;
    if (!hasDetailTables())
        return values;
    QSqlQuery query(mainDatabase());
    if (!runQuery(query,
                  QStringLiteral("SELECT Copyright, CcliNumber, Tempo, TimeSignature, SongYear"
                                 " FROM SongDetails WHERE SongID = ?"),
                  {songId}))
        return std::nullopt;
    // A song with no SongDetails row keeps the defaults here, but its authors and songbooks are
    // still read. The same query object is reused for all three selects.
    if (query.next()) {
        values.copyright = query.value(0).toString();
        values.ccliNumber = query.value(1).toString();
        values.tempo = query.value(2).toInt();
        values.timeSignature = query.value(3).toString();
        values.year = query.value(4).toInt();
    }
    if (!runQuery(query,
                  QStringLiteral("SELECT Name, Part FROM SongAuthors WHERE SongID = ?"
                                 " ORDER BY Position"),
                  {songId}))
        return std::nullopt;
    while (query.next())
        values.authors.append({query.value(0).toString(), query.value(1).toString()});
    if (!runQuery(query,
                  QStringLiteral("SELECT Songbook, Entry FROM SongbookEntries WHERE SongID = ?"
                                 " ORDER BY Position"),
                  {songId}))
        return std::nullopt;
    while (query.next())
        values.songbooks.append({query.value(0).toString(), query.value(1).toString()});
    return values;
}

bool removeSongDetails(int songId)
{
    // With no tables there is nothing to remove, so removal counts as done. This lets
    // writeSongDetails clear a song in a read-only library.
    if (!hasDetailTables())
        return true;
    // Stops at the first failing delete; any deletes already run are undone only if the caller's
    // transaction is rolled back.
    for (const char *table : {"SongDetails", "SongAuthors", "SongbookEntries"}) {
        if (!runStatement(
                QStringLiteral("DELETE FROM %1 WHERE SongID = ?").arg(QLatin1String(table)),
                {songId}))
            return false;
    }
    return true;
}

bool writeSongDetails(int songId, const SongDetailValues &values)
{
    // Removing first makes each write a full replacement: authors or songbooks that are no longer
    // listed disappear. Empty values then amount to a plain delete.
    if (!removeSongDetails(songId))
        return false;
    if (values.isEmpty())
        return true;
    // Reached only with something to store; the missing tables mean prepareSongDetails skipped a
    // read-only library.
    if (!hasDetailTables()) {
        setErrorRecord(-1,
                       QStringLiteral("This library cannot keep song details: it is read-only."));
        return false;
    }
    // A SongDetails row is written even when only authors or songbooks are set, carrying the
    // defaults for the rest.
    if (!runStatement(QStringLiteral("INSERT INTO SongDetails (SongID, Copyright, CcliNumber,"
                                     " Tempo, TimeSignature, SongYear) VALUES (?, ?, ?, ?, ?, ?)"),
                      {songId, textValue(values.copyright), textValue(values.ccliNumber),
                       values.tempo, textValue(values.timeSignature), values.year}))
        return false;
    // Position is the list index, so reading back ORDER BY Position returns the authors in the
    // order they were given.
    for (qsizetype i = 0; i < values.authors.size(); ++i) {
        const SongAuthor &author = values.authors.at(i);
        if (!runStatement(QStringLiteral("INSERT INTO SongAuthors (SongID, Position, Name, Part)"
                                         " VALUES (?, ?, ?, ?)"),
                          {songId, int(i), textValue(author.name), textValue(author.part)}))
            return false;
    }
    for (qsizetype i = 0; i < values.songbooks.size(); ++i) {
        const SongbookEntry &book = values.songbooks.at(i);
        if (!runStatement(QStringLiteral("INSERT INTO SongbookEntries (SongID, Position,"
                                         " Songbook, Entry) VALUES (?, ?, ?, ?)"),
                          {songId, int(i), textValue(book.songbook), textValue(book.entry)}))
            return false;
    }
    return true;
}

bool SaveSongDetails(int songId, const SongDetailValues &values)
{
    // Every step of writeSongDetails, including the deletes, runs inside this one transaction
    // call, so a failure part-way is reported as a failed save.
    return runInTransaction([&] { return writeSongDetails(songId, values); });
}

std::optional<QHash<int, QString>> songbookNumbers()
{
    QHash<int, QString> numbers;
    if (!hasDetailTables())
        return numbers;
    QSqlQuery query(mainDatabase());
    // Rows are ordered by song and then position, and only the first one seen is kept. A song with
    // ("Hymns", ""), ("Praise", "12"), ("Other", "40") maps to "12", because the empty entry is
    // filtered out by the WHERE clause.
    if (!runQuery(query, QStringLiteral("SELECT SongID, Entry FROM SongbookEntries WHERE"
                                        " Entry <> '' ORDER BY SongID, Position")))
        return std::nullopt;
    while (query.next()) {
        const int songId = query.value(0).toInt();
        if (!numbers.contains(songId))
            numbers.insert(songId, query.value(1).toString());
    }
    return numbers;
}

QList<int> songsNumbered(const QString &text)
{
    const QString number = numberOf(text);
    QList<int> songs;
    // Text that is not a number, or a library without the tables, matches nothing.
    if (number.isEmpty() || !hasDetailTables())
        return songs;
    QSqlQuery query(mainDatabase());
    // UNION drops duplicate IDs, so a song whose CCLI number and songbook number are both "245"
    // appears once. A failed query also returns the empty list, just like no match.
    if (!runQuery(query,
                  QStringLiteral("SELECT SongID FROM SongDetails WHERE CcliNumber = ?"
                                 " UNION SELECT SongID FROM SongbookEntries WHERE Entry = ?"),
                  {number, number}))
        return songs;
    while (query.next())
        songs.append(query.value(0).toInt());
    return songs;
}

// The three queries are bound to the given connection, but they are only prepared on the first add
// that has something to store.
NewSongDetails::NewSongDetails(const QSqlDatabase &db)
    : m_db(db), m_details(db), m_authors(db), m_songbooks(db)
{}

bool NewSongDetails::prepare()
{
    // The error has the same wording as writeSongDetails, because a missing table here means the
    // library was opened read-only.
    if (!hasDetailTables()) {
        setErrorRecord(-1,
                       QStringLiteral("This library cannot keep song details: it is read-only."));
        return false;
    }
    const std::pair<QSqlQuery *, QString> statements[] = {
        {&m_details, QStringLiteral("INSERT INTO SongDetails (SongID, Copyright, CcliNumber, Tempo,"
                                    " TimeSignature, SongYear) VALUES (?, ?, ?, ?, ?, ?)")},
        {&m_authors, QStringLiteral("INSERT INTO SongAuthors (SongID, Position, Name, Part)"
                                    " VALUES (?, ?, ?, ?)")},
        {&m_songbooks, QStringLiteral("INSERT INTO SongbookEntries (SongID, Position, Songbook,"
                                      " Entry) VALUES (?, ?, ?, ?)")}};
    for (const auto &[query, sql] : statements) {
        // Each prepare goes through runServerStep with this connection. The first failure stops
        // the loop and records that query's error.
        if (!runServerStep(m_db, [query, &sql] { return query->prepare(sql); })) {
            setErrorRecord(query->lastError());
            return false;
        }
    }
    // Set only after all three statements are prepared, so a failed prepare is tried again on the
    // next add.
    m_prepared = true;
    return true;
}

bool NewSongDetails::add(int songId, const SongDetailValues &values)
{
    // Songs without details cost nothing, and do not even trigger preparation.
    if (values.isEmpty())
        return true;
    if (!m_prepared && !prepare())
        return false;
    // Values are bound by position, so each row must list its values in the same order as the
    // placeholders of the statement it is run with.
    const auto run = [this](QSqlQuery &query, const QVariantList &row) {
        for (const QVariant &value : row)
            query.addBindValue(value);
        if (runServerStep(m_db, [&query] { return query.exec(); }))
            return true;
        setErrorRecord(query.lastError());
        return false;
    };
    // The details row is written before the author and songbook rows. The first failure returns at
    // once, leaving the enclosing transaction to decide what is kept.
    if (!run(m_details, {songId, textValue(values.copyright), textValue(values.ccliNumber),
                         values.tempo, textValue(values.timeSignature), values.year}))
        return false;
    for (qsizetype i = 0; i < values.authors.size(); ++i) {
        const SongAuthor &author = values.authors.at(i);
        if (!run(m_authors, {songId, int(i), textValue(author.name), textValue(author.part)}))
            return false;
    }
    for (qsizetype i = 0; i < values.songbooks.size(); ++i) {
        const SongbookEntry &book = values.songbooks.at(i);
        if (!run(m_songbooks, {songId, int(i), textValue(book.songbook), textValue(book.entry)}))
            return false;
    }
    return true;
}
