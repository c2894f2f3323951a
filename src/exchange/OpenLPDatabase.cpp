// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenLPDatabase.h"

#include "ChordMeasure.h"
#include "SongDetailsNotes.h"
#include "SongLines.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QXmlStreamReader>

#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace {

// One <verse> element of OpenLP's lyrics XML, kept until the verse order decides where, and how
// often, its section goes.
struct Verse
{
    QChar type; // v c b p i e o
    // Trimmed label attribute; an order entry's text after its letter must equal it, so "v2" picks
    // the 'v' verse labelled "2".
    QString label;
    SongSection section;
};

// The first word of a section's label; verseType only yields the seven known letters, and 'o'
// falls to "Other".
QString typeName(QChar type)
{
    switch (type.unicode()) {
    case u'v':
        return QStringLiteral("Verse");
    case u'c':
        return QStringLiteral("Chorus");
    case u'b':
        return QStringLiteral("Bridge");
    case u'p':
        return QStringLiteral("Pre-Chorus");
    case u'i':
        return QStringLiteral("Intro");
    case u'e':
        return QStringLiteral("Ending");
    default:
        return QStringLiteral("Other");
    }
}

// OpenLP writes one letter; a full name ("Verse", "Pre-Chorus") is read by its first letter.
QChar verseType(QStringView written)
{
    // Trimmed and lowercased, so " Chorus" and "c" both give 'c'; empty text or an unknown letter,
    // as in "x1", gives 'o'.
    const QString lower = written.trimmed().toString().toLower();
    if (lower.startsWith(u"pre"))
        return u'p';
    static const QString known = QStringLiteral("vcbpieo");
    if (!lower.isEmpty() && known.contains(lower.at(0)))
        return lower.at(0);
    return u'o';
}

// A line of words without OpenLP's display markup: "{r}", "{/st}" and the slide markers.
QString withoutMarkup(const QString &line)
{
    // Any brace tag of letters and digits, with or without a slash, as "{r}" or "{/st}", is
    // removed whole.
    static const QRegularExpression tags(QStringLiteral("\\{/?[A-Za-z0-9]+\\}"));
    // "[(Em)]", a chord played or not, is shown as the chord.
    static const QRegularExpression optional(QStringLiteral("\\[\\(([^()\\[\\]]+)\\)\\]"));
    // Most lines have no markup: each removal runs only where it could match.
    QString text = line;
    // Slide markers inside a line are taken out; a line that is only a marker never gets here, as
    // verseSection skips it first.
    if (text.contains(QLatin1String("[-")))
        text.remove(QStringLiteral("[--}{--]")).remove(QStringLiteral("[---]"));
    if (text.contains(u'{'))
        text.remove(tags);
    // The chord goes back in plain brackets, "[(Em)]" becoming "[Em]", so inlineChordLine reads it
    // like any other bracketed chord.
    if (text.contains(QLatin1String("[(")))
        text.replace(optional, QStringLiteral("[\\1]"));
    return text;
}

// Chords are drawn bold over plain words, so a long chord is wider than the letters under it:
// where one would run into the next chord's syllable, blanks before that syllable make room.
void makeRoomForChords(SongLine &line)
{
    // Measured with the same flag as the chords, so the gap kept after a chord is a bold blank.
    const double blank = textWidth(u" ", true);
    // Each chord is checked against the one before it. A chord at or past the end of the words has
    // no syllable to push, and the chords after it are further right still, so the loop stops
    // there.
    for (qsizetype i = 1; i < line.chords.size(); ++i) {
        const ChordAt &before = line.chords.at(i - 1);
        const int column = line.chords.at(i).column;
        if (column >= line.words.size())
            break;
        // The x where the previous chord's name ends, plus one blank. Blanks go in before this
        // chord's syllable until the words up to it are at least that wide. For example, "Cmaj7"
        // at column 0 and "G" at column 2 push the syllable right until two letters plus the
        // blanks reach past "Cmaj7 ".
        const double needed = textWidth(QStringView(line.words).first(before.column), false) +
                              textWidth(before.chord, true) + blank;
        int added = 0;
        while (textWidth(QStringView(line.words).first(column + added), false) < needed) {
            line.words.insert(column + added, u' ');
            ++added;
        }
        // Every later chord, this one included, moves by the blanks added, so each stays over its
        // own syllable.
        for (qsizetype j = i; j < line.chords.size(); ++j)
            line.chords[j].column += added;
    }
}

// One SongLine per text line of a verse. number counts every raw line, skipped markers included,
// and goes to inlineChordLine. Each of its problems gets the label in front with its first letter
// lowered, so "Chord ..." becomes "Verse 1, chord ...".
SongSection verseSection(const QString &label, const QString &text, QStringList *problems)
{
    SongSection section{label, {}};
    const QStringList lines = text.split(u'\n');
    int number = 0;
    for (const QString &raw : lines) {
        ++number;
        const bool marker = raw.trimmed() == u"[---]" || raw.trimmed() == u"[--}{--]";
        if (marker)
            continue;
        QStringList lineProblems;
        SongLine line = inlineChordLine(withoutMarkup(trimmedRight(raw)), number, &lineProblems);
        makeRoomForChords(line);
        for (const QString &problem : lineProblems)
            problems->append(label + QStringLiteral(", ") + problem.at(0).toLower() +
                             problem.sliced(1));
        section.lines.append(line);
    }
    // Trailing empty lines, such as the one after a verse's last line, are dropped; empty lines
    // between lines are kept.
    while (!section.lines.isEmpty() && section.lines.last() == SongLine{})
        section.lines.removeLast();
    return section;
}

// QSqlDatabase keys connections by name, so each call gives a new one and imports running at once
// never share a connection; the counter is atomic so two threads cannot draw the same number.
QString connectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("openlp-import-%1").arg(counter.fetchAndAddRelaxed(1));
}

QStringList columns(const QSqlDatabase &db, const QString &table)
{
    // A table the database lacks gives an empty record and so an empty list; names are lowercased
    // so the checks below do not depend on the case in the schema.
    const QSqlRecord record = db.record(table);
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i).toLower());
    return names;
}

// song id -> values, in the order the query gives them.
std::map<qint64, QStringList> valuesBySong(const QSqlDatabase &db, const QString &statement)
{
    std::map<qint64, QStringList> values;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A statement that fails, for example because an older database lacks the table, gives an
    // empty map, so those songs just have no such values.
    if (query.exec(statement)) {
        while (query.next())
            values[query.value(0).toLongLong()].append(query.value(1).toString());
    }
    return values;
}

// Fewer songs than this are read by one thread: a second costs more.
constexpr std::size_t ThreadFrom = 200;

// A row of the songs table.
struct SongRow
{
    qint64 id = 0;
    QString title;
    QString alternateTitle;
    QString lyrics;
    QString verseOrder;
    QString copyright;
    QString comments;
    QString ccli;
    // From the "temporary" column, or false where the songs table has none.
    bool temporary = false;
};

// What the songs are linked to, by song id.
struct Links
{
    std::map<qint64, QStringList> authors;
    std::map<qint64, QStringList> books;
    std::map<qint64, QStringList> topics;
};

// An empty list for a song with no links of this kind.
QStringList linked(const std::map<qint64, QStringList> &values, qint64 id)
{
    const auto found = values.find(id);
    return found == values.end() ? QStringList() : found->second;
}

// The song of a row, or why it cannot be read (with the song's title).
struct ReadSong
{
    ExchangeSong song;
    // Empty when the song was read; otherwise song holds only its title, which is what the skipped
    // list shows.
    QString error;
};

ReadSong songOf(const SongRow &row, const Links &links)
{
    ReadSong read;
    ExchangeSong &song = read.song;
    song.title = row.title.trimmed();
    if (song.title.isEmpty())
        song.title = QStringLiteral("Song %1").arg(row.id);
    std::optional<QList<SongSection>> sections =
        openLPSections(row.lyrics, row.verseOrder, &song.problems, &read.error);
    if (!sections)
        return read;
    song.sections = *sections;
    SongDetails details;
    details.alternateTitle = row.alternateTitle;
    details.authors = linked(links.authors, row.id);
    for (QString &author : details.authors)
        author.replace(QStringLiteral("(words+music)"), QStringLiteral("(words and music)"));
    details.copyright = row.copyright;
    details.ccli = row.ccli;
    details.songbooks = linked(links.books, row.id);
    details.topics = linked(links.topics, row.id);
    // Each line of OpenLP's comments becomes one detail line of its own.
    details.other = row.comments.split(u'\n');
    addSongDetails(song, details);
    if (row.temporary)
        song.problems.append(QStringLiteral("OpenLP kept it as a song that came with a "
                                            "service, not in its song library."));
    return read;
}

void readDatabase(const QSqlDatabase &db, SongFile *file)
{
    const QStringList tables = db.tables();
    // Empty when there is no songs table; the checks below then refuse the file either way.
    const QStringList songColumns = columns(db, QStringLiteral("songs"));
    if (!tables.contains(QStringLiteral("songs")) || !tables.contains(QStringLiteral("authors")) ||
        !songColumns.contains(QStringLiteral("lyrics")) ||
        !songColumns.contains(QStringLiteral("verse_order"))) {
        file->error = QStringLiteral("it is a database, but not an OpenLP songs database");
        return;
    }
    // Older versions lack some columns and tables: read what is there.
    const QStringList linkColumns = columns(db, QStringLiteral("authors_songs"));
    // With author types a name reads "display_name (music)". Without them the literal '' makes the
    // CASE give only the name.
    const QString authorType = linkColumns.contains(QStringLiteral("author_type"))
                                   ? QStringLiteral("l.author_type")
                                   : QStringLiteral("''");
    std::map<qint64, QStringList> authors =
        valuesBySong(db, QStringLiteral("SELECT l.song_id, a.display_name || "
                                        "CASE WHEN %1 = '' THEN '' ELSE ' (' || %1 || ')' END "
                                        "FROM authors_songs l JOIN authors a ON a.id = "
                                        "l.author_id ORDER BY l.rowid")
                             .arg(authorType));
    // Newer databases link songs to books with an entry per link; older ones give each song one
    // book and a song number. Either way a value reads "name #entry", or just the name when the
    // entry is empty.
    std::map<qint64, QStringList> books;
    if (tables.contains(QStringLiteral("songs_songbooks")))
        books = valuesBySong(db, QStringLiteral("SELECT l.song_id, b.name || CASE WHEN l.entry "
                                                "= '' THEN '' ELSE ' #' || l.entry END FROM "
                                                "songs_songbooks l JOIN song_books b ON b.id = "
                                                "l.songbook_id ORDER BY l.rowid"));
    else if (songColumns.contains(QStringLiteral("song_book_id")))
        books = valuesBySong(db, QStringLiteral("SELECT s.id, b.name || CASE WHEN "
                                                "COALESCE(s.song_number, '') = '' THEN '' ELSE "
                                                "' #' || s.song_number END FROM songs s JOIN "
                                                "song_books b ON b.id = s.song_book_id"));
    std::map<qint64, QStringList> topics =
        valuesBySong(db, QStringLiteral("SELECT l.song_id, t.name FROM songs_topics l JOIN "
                                        "topics t ON t.id = l.topic_id ORDER BY l.rowid"));

    // A column the songs table lacks is selected as the literal '', so the query always has nine
    // columns and the value indices below hold.
    const auto column = [&songColumns](const char *name) {
        return songColumns.contains(QLatin1String(name)) ? QString::fromLatin1(name)
                                                         : QStringLiteral("''");
    };
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // "temporary" is quoted because it is an SQLite keyword; without the column, 0 reads as false.
    if (!query.exec(QStringLiteral("SELECT id, title, %1, lyrics, verse_order, %2, %3, %4, %5 "
                                   "FROM songs ORDER BY id")
                        .arg(column("alternate_title"), column("copyright"), column("comments"),
                             column("ccli_number"),
                             songColumns.contains(QStringLiteral("temporary"))
                                 ? QStringLiteral("\"temporary\"")
                                 : QStringLiteral("0")))) {
        file->error = QStringLiteral("its songs cannot be read: ") + query.lastError().text();
        return;
    }
    // Every row is read first, so the query is done before any song is parsed and the threads only
    // read rows and links.
    std::vector<SongRow> rows;
    while (query.next()) {
        rows.push_back(
            {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
             query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
             query.value(6).toString(), query.value(7).toString(), query.value(8).toBool()});
    }
    const Links links{std::move(authors), std::move(books), std::move(topics)};
    // Sized in advance, so each thread writes only its own slots and no locking is needed.
    std::vector<ReadSong> read(rows.size());
    const auto readRows = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            read[i] = songOf(rows[i], links);
    };
    // Reading a song's words costs far more than reading its row: a large database has its
    // second half read on a thread of its own.
    const std::size_t half = rows.size() >= ThreadFrom ? rows.size() / 2 : rows.size();
    std::exception_ptr failure;
    // The thread is created even when it will not run. An exception cannot leave a thread, so it
    // is caught here and rethrown on this thread once both halves are done.
    std::unique_ptr<QThread> other(QThread::create([&] {
        try {
            readRows(half, rows.size());
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    if (half < rows.size())
        other->start();
    readRows(0, half);
    // Returns at once for a thread never started; it must come before rows and read go out of
    // scope.
    other->wait();
    if (failure)
        std::rethrow_exception(failure);
    // Songs keep the row order, by id, whichever thread read them.
    for (ReadSong &song : read) {
        if (song.error.isEmpty())
            file->songs.append(std::move(song.song));
        else
            file->skipped.append({song.song.title, song.error});
    }
}

} // namespace

bool looksLikeSqlite(const QByteArray &head)
{
    // The 16 bytes of the SQLite header, its closing zero byte included; a shorter head gives
    // false.
    return head.startsWith(QByteArrayLiteral("SQLite format 3\0"));
}

std::optional<QList<SongSection>> openLPSections(const QString &lyrics, const QString &verseOrder,
                                                 QStringList *problems, QString *error)
{
    // Verses in file order. The text of each includes that of its child elements, so formatting
    // tags inside a verse stay in its words until withoutMarkup removes them.
    QList<Verse> verses;
    QXmlStreamReader xml(lyrics);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"verse")
            continue;
        Verse verse;
        verse.type = verseType(xml.attributes().value(QLatin1String("type")));
        verse.label = xml.attributes().value(QLatin1String("label")).toString().trimmed();
        const QString label =
            typeName(verse.type) + (verse.label.isEmpty() ? QString() : u' ' + verse.label);
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml.hasError())
            break;
        verse.section = verseSection(label, text, problems);
        verses.append(verse);
    }
    // Empty or blank lyrics also stop the reader with an error, but they give an empty list rather
    // than a failure.
    if (xml.hasError() && !lyrics.trimmed().isEmpty()) {
        *error = QStringLiteral("its words are not well-formed XML (%1 at line %2)")
                     .arg(xml.errorString())
                     .arg(xml.lineNumber());
        return std::nullopt;
    }
    QList<SongSection> sections;
    const QStringList order = verseOrder.split(u' ', Qt::SkipEmptyParts);
    // With no order, the verses come as written.
    if (order.isEmpty()) {
        for (const Verse &verse : verses)
            sections.append(verse.section);
        return sections;
    }
    QList<bool> named(verses.size(), false);
    QStringList missing;
    for (const QString &entry : order) {
        const QChar type = verseType(entry);
        // Entries are never empty, as empty parts are skipped in the split. An entry with no
        // number after its letter, as "c", takes every verse of that type.
        const QString number = entry.sliced(1).trimmed();
        bool found = false;
        for (qsizetype v = 0; v < verses.size(); ++v) {
            // A verse matches each entry that names it, so "v1 c v2 c" shows the chorus twice;
            // named marks it as placed at least once.
            if (verses.at(v).type == type && (number.isEmpty() || verses.at(v).label == number)) {
                sections.append(verses.at(v).section);
                named[v] = true;
                found = true;
            }
        }
        if (!found)
            missing.append(entry);
    }
    if (!missing.isEmpty())
        problems->append(QStringLiteral("The verse order names %1, which the song does not "
                                        "have; left out.")
                             .arg(missing.join(QStringLiteral(", "))));
    QStringList unnamed;
    // Verses no entry named go at the end in file order, each noted by its label.
    for (qsizetype v = 0; v < verses.size(); ++v) {
        if (!named.at(v)) {
            sections.append(verses.at(v).section);
            unnamed.append(verses.at(v).section.label);
        }
    }
    if (!unnamed.isEmpty())
        problems->append(QStringLiteral("The verse order leaves out %1; kept at the end.")
                             .arg(unnamed.join(QStringLiteral(", "))));
    return sections;
}

SongFile readOpenLPDatabase(const QString &path)
{
    SongFile file{path, {}, {}, {}, {}};
    // The QSqlDatabase object lives in its own scope and is destroyed before removeDatabase,
    // because Qt warns when a connection is removed while a handle to it is still alive.
    const QString name = connectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read-only, so an import never changes the OpenLP file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (!db.open())
            file.error =
                QStringLiteral("it cannot be opened as a database: ") + db.lastError().text();
        else
            readDatabase(db, &file);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return file;
}
