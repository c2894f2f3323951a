// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongSearch.h"

#include "DatabaseAccess.h"
#include "SearchText.h"
#include "ServerWatchdog.h"
#include "SongDetails.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace {

ProgressReport registeredProgress;

// Songs read per step while the index is built: a progress report each, the memory bounded.
constexpr int IndexBatchSize = 500;

QString titleOrderSchema()
{
    return QStringLiteral(
        "CREATE INDEX IF NOT EXISTS SongsByTitle ON Songs (SongTitle COLLATE NOCASE)");
}

// Below this many hits a search reads their ids first, so that their MATCH runs once; from it
// on the ids are not worth holding. From WalkFrom hits on, walking the titles in order and testing
// each costs less than reading every hit's row and sorting them.
constexpr int FewHits = 3000;
constexpr int WalkFrom = 100;

// Where a search puts a song, best first (SongRow::rank): its title begins with what was typed,
// its title holds it, its words hold it, each read as one phrase; or every typed word is
// somewhere in its title, words or notes.
enum Rank
{
    TitleStartRank,
    TitleRank,
    WordsRank,
    AnywhereRank
};
constexpr Rank Ranks[] = {TitleStartRank, TitleRank, WordsRank, AnywhereRank};
// Songs found by their number stand before all of them.
constexpr int NumberRank = -1;

// A server has no full-text index of the same rules, so its SongSearch table keeps each field's
// words as the rules read them too: " word word ", which LIKE '% word%' finds at the start of a
// word. Its key is named rowid, as the file's index calls it, so that both read it alike.
bool prepareInsert(QSqlQuery &insert, Engine engine)
{
    return insert.prepare(
        engine == Engine::Server
            ? QStringLiteral("INSERT INTO SongSearch (rowid, SongTitle, Words, Notes, Chords,"
                             " TitleWords, WordsWords, NotesWords) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            : QStringLiteral("INSERT INTO SongSearch (rowid, SongTitle, Words, Notes, Chords)"
                             " VALUES (?, ?, ?, ?, ?)"));
}

QString spacedWords(const QString &text)
{
    QString spaced(1, u' ');
    for (const SearchToken &token : searchTokens(text))
        spaced += token.text + u' ';
    return spaced;
}

QSqlError runInsert(QSqlQuery &insert, Engine engine, qint64 songId, const QString &title,
                    const SearchWords &plain, const QString &notes)
{
    insert.addBindValue(songId);
    insert.addBindValue(textValue(title));
    insert.addBindValue(textValue(plain.words));
    insert.addBindValue(textValue(notes));
    insert.addBindValue(textValue(plain.chords));
    if (engine == Engine::Server) {
        insert.addBindValue(spacedWords(title));
        insert.addBindValue(spacedWords(plain.words));
        insert.addBindValue(spacedWords(notes));
    }
    return insert.exec() ? QSqlError() : insert.lastError();
}

// The filters of songRows(), as SQL conditions on Songs with their values.
void addListFilters(int styleId, const QString &prefix, QStringList *conditions,
                    QVariantList *values)
{
    if (styleId != 0) {
        conditions->append(QStringLiteral("Songs.SongStyleID = ?"));
        values->append(styleId);
    }
    if (prefix != QLatin1String("-")) {
        conditions->append(titlePrefixCondition());
        values->append(likePrefix(prefix));
    }
}

// SQLite's NOCASE order: ASCII letters folded, then by character; the song id breaks ties.
bool noCaseLess(const SongRow &a, const SongRow &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank;
    const qsizetype n = std::min(a.text.size(), b.text.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.text.at(i).unicode();
        char16_t y = b.text.at(i).unicode();
        x = x >= u'A' && x <= u'Z' ? x + 32 : x;
        y = y >= u'A' && y <= u'Z' ? y + 32 : y;
        if (x != y)
            return x < y;
    }
    if (a.text.size() != b.text.size())
        return a.text.size() < b.text.size();
    return a.tag < b.tag;
}

bool fieldsContainAll(const QList<QList<SearchToken>> &fields, const SearchTerms &terms)
{
    return std::all_of(terms.begin(), terms.end(), [&fields](const QStringList &term) {
        return std::any_of(fields.begin(), fields.end(), [&term](const QList<SearchToken> &tokens) {
            return containsTerm(tokens, term);
        });
    });
}

// What a rank's MATCH looks for: the typed words as a phrase at the start of the title, in the
// title or in the words; for the last rank every term anywhere (the earlier ranks are left out
// by other conditions).
QString rankMatch(Rank rank, const SearchTerms &terms)
{
    const QString phrase = ftsExpression({typedPhrase(terms)});
    switch (rank) {
    case TitleStartRank:
        return QStringLiteral("{SongTitle} : ^ ") + phrase;
    case TitleRank:
        return QStringLiteral("{SongTitle} : ") + phrase;
    case WordsRank:
        return QStringLiteral("{Words} : ") + phrase;
    case AnywhereRank:
        break;
    }
    return ftsExpression(terms);
}

// The songs the index holds for expression, up to bound of them.
std::optional<QList<int>> matchedIds(const QString &expression, int bound)
{
    QSqlQuery query(mainDatabase());
    if (!runQuery(query,
                  QStringLiteral("SELECT rowid FROM SongSearch WHERE SongSearch MATCH ? LIMIT ?"),
                  {expression, bound}))
        return std::nullopt;
    QList<int> ids;
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

QString idList(const QList<int> &ids)
{
    QStringList list;
    list.reserve(ids.size());
    for (const int id : ids)
        list.append(QString::number(id));
    return list.join(u',');
}

// The songs a search puts at rank, as SQL conditions on Songs with their values: the rank's
// match, and not at an earlier rank. hits, when given, holds every song of the rank's match.
// earlier, when given, holds every song of the earlier ranks that the filters let through, so
// that their MATCH need not run again.
void addRankConditions(Rank rank, const SearchTerms &terms, const QList<int> *hits,
                       const QList<SongRow> *earlier, QStringList *conditions, QVariantList *values)
{
    // Matches may be most songs: then the unary + keeps SQLite walking the titles in order
    // (SongsByTitle) and testing each, so that a page costs its rows, not all the hits.
    if (hits && hits->size() < WalkFrom) {
        conditions->append(QStringLiteral("Songs.SongID IN (%1)").arg(idList(*hits)));
    } else if (hits) {
        conditions->append(QStringLiteral("+Songs.SongID IN (%1)").arg(idList(*hits)));
    } else {
        conditions->append(QStringLiteral("+Songs.SongID IN (SELECT rowid FROM SongSearch"
                                          " WHERE SongSearch MATCH ?)"));
        values->append(rankMatch(rank, terms));
    }
    if (rank == TitleStartRank)
        return;
    if (earlier) {
        QList<int> ids;
        for (const SongRow &row : *earlier)
            ids.append(row.tag);
        if (!ids.isEmpty())
            conditions->append(QStringLiteral("Songs.SongID NOT IN (%1)").arg(idList(ids)));
        return;
    }
    const auto leaveOut = [&](Rank before) {
        conditions->append(QStringLiteral("Songs.SongID NOT IN (SELECT rowid FROM SongSearch"
                                          " WHERE SongSearch MATCH ?)"));
        values->append(rankMatch(before, terms));
    };
    // A title that begins with the phrase holds it too.
    leaveOut(rank == TitleRank ? TitleStartRank : TitleRank);
    if (rank == AnywhereRank)
        leaveOut(WordsRank);
}

// One rank's rows of the page.
std::optional<QList<SongRow>> rankRows(Rank rank, int styleId, const QString &prefix,
                                       const SearchTerms &terms, const QList<SongRow> *earlier,
                                       int offset, int limit)
{
    const std::optional<QList<int>> hits = matchedIds(rankMatch(rank, terms), FewHits);
    if (!hits)
        return std::nullopt;
    if (hits->isEmpty())
        return QList<SongRow>();
    QStringList conditions;
    QVariantList values;
    addRankConditions(rank, terms, hits->size() < FewHits ? &*hits : nullptr, earlier, &conditions,
                      &values);
    addListFilters(styleId, prefix, &conditions, &values);
    values << limit << offset;
    QSqlQuery query(mainDatabase());
    if (!runQuery(query,
                  songRowSelect() + QStringLiteral(" WHERE ") +
                      conditions.join(QStringLiteral(" AND ")) +
                      QStringLiteral(" ORDER BY Songs.SongTitle COLLATE NOCASE, Songs.SongID"
                                     " LIMIT ? OFFSET ?"),
                  values))
        return std::nullopt;
    QList<SongRow> rows = readSongRows(query);
    for (SongRow &row : rows)
        row.rank = rank;
    return rows;
}

// The number of songs at rank; -1 on failure.
int rankCount(Rank rank, int styleId, const QString &prefix, const SearchTerms &terms)
{
    QStringList conditions;
    QVariantList values;
    addRankConditions(rank, terms, nullptr, nullptr, &conditions, &values);
    addListFilters(styleId, prefix, &conditions, &values);
    QSqlQuery query(mainDatabase());
    if (!runQuery(query,
                  QStringLiteral("SELECT COUNT(*) FROM Songs WHERE ") +
                      conditions.join(QStringLiteral(" AND ")),
                  values) ||
        !query.next())
        return -1;
    return query.value(0).toInt();
}

// The first line of plain text that holds a word, as songFirstLine() gives it; never null.
QString firstLineOf(const QString &plain)
{
    for (const QStringView line : QStringView(plain).split(u'\n')) {
        if (searchTokens(line.toString()).isEmpty())
            continue;
        const QString text = line.toString().simplified();
        if (text.size() <= FirstLineLimit)
            return text;
        const qsizetype cut =
            text.at(FirstLineLimit - 1).isHighSurrogate() ? FirstLineLimit - 1 : FirstLineLimit;
        return text.left(cut) + QChar(0x2026);
    }
    return QStringLiteral("");
}

// The page's words are read back for its snippets and first lines only.
bool addSnippets(QList<SongRow> *rows, const SearchTerms &terms)
{
    QSqlQuery words(mainDatabase());
    words.setForwardOnly(true);
    if (!words.prepare(QStringLiteral("SELECT Words FROM SongSearch WHERE rowid = ?"))) {
        setErrorRecord(words.lastError());
        return false;
    }
    for (SongRow &row : *rows) {
        words.addBindValue(row.tag);
        if (!words.exec()) {
            setErrorRecord(words.lastError());
            return false;
        }
        if (words.next()) {
            const QString plain = words.value(0).toString();
            row.found = foundSnippet(plain, terms);
            row.firstLine = firstLineOf(plain);
        }
    }
    return true;
}

// Rank by rank, so that each statement reads no more than the page needs; a rank before the
// page is only counted. One read transaction: the statements see the same songs.
std::optional<QList<SongRow>> searchByIndex(int styleId, const QString &prefix,
                                            const SearchTerms &terms, int offset, int limit)
{
    QList<SongRow> rows;
    const bool read = runInTransaction([&] {
        bool earlierOnPage = offset == 0;
        for (const Rank rank : Ranks) {
            const int wanted = limit < 0 ? -1 : limit - int(rows.size());
            if (wanted == 0)
                break;
            const std::optional<QList<SongRow>> page = rankRows(
                rank, styleId, prefix, terms, earlierOnPage ? &rows : nullptr, offset, wanted);
            if (!page)
                return false;
            earlierOnPage = earlierOnPage && offset == 0;
            if (page->isEmpty() && offset > 0) {
                const int count = rankCount(rank, styleId, prefix, terms);
                if (count < 0)
                    return false;
                offset = std::max(0, offset - count);
                continue;
            }
            offset = 0;
            rows += *page;
        }
        return addSnippets(&rows, terms);
    });
    if (!read)
        return std::nullopt;
    return rows;
}

const QString ServerLike = QStringLiteral(" LIKE ? ESCAPE '\\'");

// The condition that a server's SongSearch row holds every term in its title, words or notes;
// its values are appended to values.
QString serverHoldsEvery(const SearchTerms &terms, QVariantList *values)
{
    QStringList every;
    for (const QStringList &term : terms) {
        const QString pattern = QStringLiteral("% ") + likePrefix(term.join(u' '));
        every.append(QStringLiteral("(SongSearch.TitleWords%1 OR SongSearch.WordsWords%1"
                                    " OR SongSearch.NotesWords%1)")
                         .arg(ServerLike));
        *values << pattern << pattern << pattern;
    }
    return every.join(QStringLiteral(" AND "));
}

// The search on a server: the rank of each song found is worked out by the server from its spaced
// words, and one statement reads the page in the list's order.
std::optional<QList<SongRow>> searchOnServer(int styleId, const QString &prefix,
                                             const SearchTerms &terms, int offset, int limit)
{
    const QString phrase = likePrefix(typedPhrase(terms).join(u' '));
    QVariantList values = {QStringLiteral(" ") + phrase, QStringLiteral("% ") + phrase,
                           QStringLiteral("% ") + phrase};
    QStringList conditions = {serverHoldsEvery(terms, &values)};
    addListFilters(styleId, prefix, &conditions, &values);
    // NULL is no limit.
    values << (limit < 0 ? QVariant() : QVariant(limit)) << offset;
    // The spaced words begin with a space: " phrase%" is a title that begins with it.
    const QString sql =
        songRowSelect(
            QStringLiteral("CASE WHEN SongSearch.TitleWords%1 THEN 0"
                           " WHEN SongSearch.TitleWords%1 THEN 1"
                           " WHEN SongSearch.WordsWords%1 THEN 2 ELSE 3 END AS SearchRank")
                .arg(ServerLike)) +
        QStringLiteral(" JOIN SongSearch ON SongSearch.rowid = Songs.SongID WHERE ") +
        conditions.join(QStringLiteral(" AND ")) +
        // The file's NOCASE order: ASCII letters folded, then by character.
        QStringLiteral(" ORDER BY SearchRank, translate(Songs.SongTitle,"
                       " 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') COLLATE \"C\","
                       " Songs.SongID LIMIT ? OFFSET ?");
    QList<SongRow> rows;
    const bool read = runInTransaction([&] {
        QSqlQuery query(mainDatabase());
        if (!runQuery(query, sql, values))
            return false;
        rows = readSongRows(query, true);
        return addSnippets(&rows, terms);
    });
    if (!read)
        return std::nullopt;
    return rows;
}

// The same search without the index: every song of the filters read and matched here.
std::optional<QList<SongRow>> searchByScan(int styleId, const QString &prefix,
                                           const SearchTerms &terms, int offset, int limit)
{
    QStringList conditions;
    QVariantList values;
    addListFilters(styleId, prefix, &conditions, &values);
    QString sql = QStringLiteral(
        "SELECT Songs.SongID, Songs.SongTitle, Songs.SongKey, SongStyles.Description, Songs.Notes,"
        " Songs.Words FROM Songs LEFT JOIN SongStyles"
        " ON SongStyles.SongStyleID = Songs.SongStyleID");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, sql, values))
        return std::nullopt;
    const QString noStyle = QStringLiteral("< None >");
    const QStringList phrase = typedPhrase(terms);
    QList<SongRow> rows;
    while (query.next()) {
        const QString title = query.value(1).toString();
        const QString notes = query.value(4).toString();
        const QString plain = songSearchWords(query.value(5).toString()).words;
        const QList<SearchToken> titleTokens = searchTokens(title);
        const QList<SearchToken> wordTokens = searchTokens(plain);
        if (!fieldsContainAll({titleTokens, wordTokens, searchTokens(notes)}, terms))
            continue;
        const QVariant style = query.value(3);
        SongRow row{query.value(0).toInt(),
                    title,
                    query.value(2).toString(),
                    style.isNull() ? noStyle : style.toString(),
                    notes,
                    0};
        row.rank = startsWithTerm(titleTokens, phrase) ? TitleStartRank
                   : containsTerm(titleTokens, phrase) ? TitleRank
                   : containsTerm(wordTokens, phrase)  ? WordsRank
                                                       : AnywhereRank;
        row.found = plain; // replaced by the snippet once the page is known
        rows.append(row);
    }
    std::sort(rows.begin(), rows.end(), noCaseLess);
    QList<SongRow> page =
        rows.mid(std::min<qsizetype>(offset, rows.size()), limit < 0 ? -1 : qsizetype(limit));
    for (SongRow &row : page)
        row.found = foundSnippet(row.found, terms);
    return page;
}

} // namespace

QStringList searchSchema(Engine engine)
{
    if (engine == Engine::Server)
        return {QStringLiteral(
            "CREATE TABLE SongSearch (rowid INTEGER PRIMARY KEY,"
            " SongTitle TEXT NOT NULL, Words TEXT NOT NULL, Notes TEXT NOT NULL,"
            " Chords TEXT NOT NULL, TitleWords TEXT NOT NULL, WordsWords TEXT NOT NULL,"
            " NotesWords TEXT NOT NULL)")};
    return {QStringLiteral(
                "CREATE VIRTUAL TABLE SongSearch USING fts5(SongTitle, Words, Notes,"
                " Chords UNINDEXED, tokenize = \"unicode61 remove_diacritics 2\", prefix = '2 3')"),
            titleOrderSchema()};
}

void ensureSearchOrder(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (engineOf(db) == Engine::File) {
        query.exec(titleOrderSchema());
        return;
    }
    const auto run = [&query, &db](const QString &sql) { return execWatched(query, sql, db); };
    // A server sorts the rows of a page itself (its B-tree indexes refuse long titles). Its
    // trigram indexes find the songs that hold a word without reading every song's words.
    if (!hasSearchIndex(db) ||
        (run(QStringLiteral("SELECT 1 FROM pg_indexes WHERE tablename = 'songsearch'"
                            " AND indexname = 'songsearchwords'")) &&
         query.next()))
        return;
    const bool hasTrigrams =
        (run(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm'")) &&
         query.next()) ||
        run(QStringLiteral("CREATE EXTENSION pg_trgm"));
    if (!hasTrigrams)
        return;
    // The words' index is made last: it tells that all three are there.
    const std::pair<const char *, const char *> indexes[] = {{"SongSearchTitles", "TitleWords"},
                                                             {"SongSearchNotes", "NotesWords"},
                                                             {"SongSearchWords", "WordsWords"}};
    for (const auto &[name, column] : indexes)
        run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON SongSearch"
                           " USING gin (%2 gin_trgm_ops)")
                .arg(QLatin1String(name), QLatin1String(column)));
    // Without figures of what the words hold, the server would rather read them all.
    run(QStringLiteral("ANALYZE SongSearch"));
}

bool hasSearchIndex(const QSqlDatabase &db)
{
    // An index made before chord lines were kept apart from the words lacks their column: it
    // counts as none, and is made again.
    QSqlQuery query(db);
    const bool server = engineOf(db) == Engine::Server;
    return runServerStep(db, [&] {
        return query.exec(server ? QStringLiteral("SELECT 1 FROM information_schema.columns"
                                                  " WHERE table_schema = current_schema()"
                                                  " AND table_name = 'songsearch'"
                                                  " AND column_name = 'chords'")
                                 : QStringLiteral("SELECT 1 FROM pragma_table_info('SongSearch')"
                                                  " WHERE name = 'Chords'")) &&
               query.next();
    });
}

StepResult buildSearchIndex(const QSqlDatabase &db, const ProgressReport &progress)
{
    QSqlDatabase target = db;
    if (!target.transaction()) {
        setErrorRecord(target.lastError());
        return StepResult::Failed;
    }
    QSqlQuery query(target);
    query.setForwardOnly(true);
    qint64 total = 0;
    StepResult result = StepResult::Done;
    QSqlError error;
    const Engine engine = engineOf(db);
    if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS SongSearch")) ||
        !query.exec(searchSchema(engine).constFirst()) ||
        !query.exec(QStringLiteral("SELECT COUNT(*) FROM Songs")) || !query.next()) {
        error = query.lastError();
        result = StepResult::Failed;
    } else {
        total = query.value(0).toLongLong();
    }
    QSqlQuery read(target);
    read.setForwardOnly(true);
    QSqlQuery insert(target);
    if (result == StepResult::Done &&
        !read.prepare(QStringLiteral("SELECT SongID, SongTitle, Words, Notes FROM Songs"
                                     " WHERE SongID > ? ORDER BY SongID LIMIT ?"))) {
        error = read.lastError();
        result = StepResult::Failed;
    }
    if (result == StepResult::Done && !prepareInsert(insert, engine)) {
        error = insert.lastError();
        result = StepResult::Failed;
    }
    qint64 done = 0;
    // Song ids are the server's 32-bit integers.
    qint64 after = std::numeric_limits<int>::min();
    while (result == StepResult::Done) {
        if (progress && !progress(done, total)) {
            result = StepResult::Cancelled;
            break;
        }
        read.addBindValue(after);
        read.addBindValue(IndexBatchSize);
        if (!read.exec()) {
            error = read.lastError();
            result = StepResult::Failed;
            break;
        }
        QList<Song> batch;
        while (read.next()) {
            batch.append({read.value(0).toInt(),
                          read.value(1).toString(),
                          {},
                          read.value(2).toString(),
                          read.value(3).toString(),
                          0});
        }
        read.finish();
        if (batch.isEmpty())
            break;
        for (const Song &song : batch) {
            error = runInsert(insert, engine, song.SongID, song.SongTitle,
                              songSearchWords(song.Words), song.Notes);
            if (error.isValid()) {
                result = StepResult::Failed;
                break;
            }
            after = song.SongID;
            ++done;
        }
    }
    query.finish();
    read.finish();
    insert.finish();
    if (result == StepResult::Done && target.commit())
        return result;
    if (result == StepResult::Done) {
        error = target.lastError();
        result = StepResult::Failed;
    }
    target.rollback();
    if (result == StepResult::Failed)
        setErrorRecord(error);
    return result;
}

QSqlError indexSong(const QSqlDatabase &db, qint64 songId, const QString &title,
                    const QString &words, const QString &notes)
{
    const QSqlError removed = unindexSong(db, songId);
    if (removed.isValid())
        return removed;
    QSqlQuery insert(db);
    const Engine engine = engineOf(db);
    return prepareInsert(insert, engine)
               ? runInsert(insert, engine, songId, title, songSearchWords(words), notes)
               : insert.lastError();
}

NewSongIndexer::NewSongIndexer(const QSqlDatabase &db)
    : m_db(db), m_insert(db), m_engine(engineOf(db))
{
    if (!runServerStep(m_db, [this] { return prepareInsert(m_insert, m_engine); }))
        m_prepareError = m_insert.lastError();
}

QSqlError NewSongIndexer::add(qint64 songId, const QString &title, const QString &words,
                              const QString &notes)
{
    return add(songId, title, songSearchWords(words), notes);
}

QSqlError NewSongIndexer::add(qint64 songId, const QString &title, const SearchWords &words,
                              const QString &notes)
{
    if (m_prepareError.isValid())
        return m_prepareError;
    QSqlError error;
    runServerStep(m_db, [&] {
        error = runInsert(m_insert, m_engine, songId, title, words, notes);
        return !error.isValid();
    });
    return error;
}

QSqlError unindexSong(const QSqlDatabase &db, qint64 songId)
{
    QSqlQuery remove(db);
    if (!remove.prepare(QStringLiteral("DELETE FROM SongSearch WHERE rowid = ?")))
        return remove.lastError();
    remove.addBindValue(songId);
    return remove.exec() ? QSqlError() : remove.lastError();
}

const ProgressReport &indexProgress()
{
    return registeredProgress;
}

void setIndexProgress(const ProgressReport &progress)
{
    registeredProgress = progress;
}

bool hasSearchIndex()
{
    return hasSearchIndex(mainDatabase());
}

std::optional<QList<SongRow>> searchSongRows(int styleId, const QString &prefix,
                                             const QString &text, int offset, int limit)
{
    const SearchTerms terms = parseSearchText(text);
    // Text without a word filters nothing, as an empty field.
    if (terms.isEmpty())
        return offset == 0 ? songRows(styleId, prefix) : QList<SongRow>();
    if (!hasSearchIndex())
        return searchByScan(styleId, prefix, terms, offset, limit);
    return mainEngine() == Engine::Server ? searchOnServer(styleId, prefix, terms, offset, limit)
                                          : searchByIndex(styleId, prefix, terms, offset, limit);
}

int searchSongCount(int styleId, const QString &prefix, const QString &text)
{
    const SearchTerms terms = parseSearchText(text);
    QStringList conditions;
    QVariantList values;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Songs");
    const QList<int> numbered = songsNumbered(text);
    if (!terms.isEmpty() && !hasSearchIndex()) {
        const std::optional<QList<SongRow>> rows = searchByScan(styleId, prefix, terms, 0, -1);
        const std::optional<QList<SongRow>> byNumber = numberedSongRows(styleId, prefix, text);
        if (!rows || !byNumber)
            return -1;
        QSet<int> songs;
        for (const SongRow &row : *rows + *byNumber)
            songs.insert(row.tag);
        return int(songs.size());
    }
    if (!terms.isEmpty()) {
        QStringList ids;
        for (const int id : numbered)
            ids.append(QString::number(id));
        const QString byNumber =
            ids.isEmpty() ? QString()
                          : QStringLiteral(" OR Songs.SongID IN (%1)").arg(ids.join(u','));
        if (mainEngine() == Engine::Server) {
            sql += QStringLiteral(" JOIN SongSearch ON SongSearch.rowid = Songs.SongID");
            conditions.append(u'(' + serverHoldsEvery(terms, &values) + byNumber + u')');
        } else if (styleId == 0 && prefix == QLatin1String("-") && numbered.isEmpty()) {
            // The index holds a row for every song: counted there, no song is read.
            sql = QStringLiteral("SELECT count(*) FROM SongSearch WHERE SongSearch MATCH ?");
            values.append(ftsExpression(terms));
        } else {
            conditions.append(QStringLiteral("(Songs.SongID IN (SELECT rowid FROM SongSearch"
                                             " WHERE SongSearch MATCH ?)") +
                              byNumber + u')');
            values.append(ftsExpression(terms));
        }
    }
    addListFilters(styleId, prefix, &conditions, &values);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, sql, values) || !query.next())
        return -1;
    return query.value(0).toInt();
}

std::optional<QString> songFirstLine(int songId)
{
    QSqlQuery query(mainDatabase());
    const bool indexed = hasSearchIndex();
    if (!runQuery(query,
                  indexed ? QStringLiteral("SELECT Words FROM SongSearch WHERE rowid = ?")
                          : QStringLiteral("SELECT Words FROM Songs WHERE SongID = ?"),
                  {songId}))
        return std::nullopt;
    if (!query.next())
        return QString();
    return firstLineOf(indexed ? query.value(0).toString()
                               : songSearchWords(query.value(0).toString()).words);
}

std::optional<QList<SongRow>> numberedSongRows(int styleId, const QString &prefix,
                                               const QString &text)
{
    const QList<int> numbered = songsNumbered(text);
    if (numbered.isEmpty())
        return QList<SongRow>();
    QStringList conditions = {QStringLiteral("Songs.SongID IN (%1)").arg(idList(numbered))};
    QVariantList values;
    addListFilters(styleId, prefix, &conditions, &values);
    QSqlQuery query(mainDatabase());
    if (!runQuery(query,
                  QStringLiteral("SELECT Songs.SongID FROM Songs WHERE ") +
                      conditions.join(QStringLiteral(" AND ")),
                  values))
        return std::nullopt;
    QList<int> kept;
    while (query.next())
        kept.append(query.value(0).toInt());
    std::optional<QList<SongRow>> rows = songRowsById(kept);
    if (!rows)
        return std::nullopt;
    const QString number = text.trimmed().remove(u'#');
    for (SongRow &row : *rows) {
        const SongDetailValues details = songDetails(row.tag).value_or(SongDetailValues());
        QStringList where;
        if (details.ccliNumber == number)
            where.append(QStringLiteral("CCLI ") + number);
        for (const SongbookEntry &book : details.songbooks) {
            if (book.entry == number)
                where.append(songbookText(book));
        }
        row.found = where.join(QStringLiteral("; "));
        row.rank = NumberRank;
    }
    std::sort(rows->begin(), rows->end(), noCaseLess);
    return rows;
}
