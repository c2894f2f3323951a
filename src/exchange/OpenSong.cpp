// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenSong.h"

#include "SongDetailsNotes.h"
#include "SongLines.h"

#include <QSet>
#include <QXmlStreamReader>

namespace {

// One part as the lyrics name it. The presentation order finds a part by comparing its entries
// with id, ignoring case, so "v1" in the order picks the part read from "[V1]".
struct Part
{
    QString id; // as the presentation names it: "V1", "C"
    SongSection section;
};

// Gives the label for a part id. The first letter, in either case, picks the kind, and a number
// may follow: "V1" gives "Verse 1" and "c" gives "Chorus". The id must not be empty; the lyrics
// reader only calls this for a non-empty name.
QString partLabel(const QString &id)
{
    static const QList<std::pair<QChar, QString>> kinds = {
        {u'V', QStringLiteral("Verse")},  {u'C', QStringLiteral("Chorus")},
        {u'B', QStringLiteral("Bridge")}, {u'P', QStringLiteral("Pre-Chorus")},
        {u'T', QStringLiteral("Tag")},    {u'I', QStringLiteral("Intro")},
        {u'E', QStringLiteral("Ending")}};
    for (const auto &[letter, name] : kinds) {
        const QStringView number = QStringView(id).sliced(1);
        bool digits = !number.isEmpty();
        for (const QChar c : number)
            digits = digits && c.isDigit();
        // Letters that match but are followed by a mixed tail keep the id as written: "V1a" stays
        // "V1a" because not all of "1a" is digits.
        if (id.at(0).toUpper() == letter && (number.isEmpty() || digits))
            return number.isEmpty() ? name : name + u' ' + number.toString();
    }
    // A letter that names no kind also keeps the id, so "X" stays "X".
    return id;
}

// The words of a lyric line without the "_" joins and "|" breaks, each chord moved left by the
// characters taken out before it.
SongLine lyricLine(const QString &text, const QList<ChordAt> &chords)
{
    SongLine line;
    // The column-to-kept-column map. For "A_maz", kept is 0,1,1,2,3,4, so a chord at column 2
    // (over "m") moves to column 1, which is "m" in "Amaz".
    QList<int> kept(text.size() + 1, 0); // characters kept before each column
    for (qsizetype i = 0; i < text.size(); ++i) {
        kept[i] = int(line.words.size());
        if (text.at(i) != u'_' && text.at(i) != u'|')
            line.words += text.at(i);
    }
    kept[text.size()] = int(line.words.size());
    // A chord past the end of the text shifts left by everything taken out of the text. For "a_b"
    // (3 characters, 2 kept), a chord at column 6 goes to 5.
    for (ChordAt chord : chords) {
        if (chord.column <= text.size())
            chord.column = kept.at(chord.column);
        else
            chord.column -= int(text.size()) - kept.at(text.size());
        line.chords.append(chord);
    }
    // Trailing spaces are cut only after the columns are mapped, so chords past the words keep
    // their places.
    line.words = trimmedRight(line.words);
    return line;
}

// The chords of a chord line (after its "."): beat dots left out, bar lines kept.
QList<ChordAt> chordLine(const QString &text, QStringList *problems)
{
    QList<ChordAt> chords;
    for (const ChordAt &token : lineTokens(text)) {
        if (token.chord == u".")
            continue;
        if (isChord(token.chord) || isBarMark(token.chord))
            chords.append(token);
        else
            problems->append(QStringLiteral("\"%1\" on a chord line is not a chord; left out.")
                                 .arg(token.chord));
    }
    return chords;
}

// Reads the lyrics line by line. id is the part under the last "[...]" label. A chord line stays
// pending until a line of words takes it. A blank line, a new label, a new chord line or the end
// flushes an untaken chord line as a line of chords with no words.
QList<Part> readLyrics(const QString &lyrics, QStringList *problems)
{
    QList<Part> parts;
    QString id;
    QList<ChordAt> chords;
    bool chordsPending = false;
    QSet<QString> grouped; // parts whose lines are grouped by number
    // The part lines go to: the one of id, or of id and a line group's number.
    const auto part = [&](const QString &name) -> SongSection & {
        for (Part &p : parts) {
            if (p.id == name)
                return p.section;
        }
        parts.append({name, {name.isEmpty() ? QString() : partLabel(name), {}}});
        return parts.last().section;
    };
    // When set, the pending chords have already gone over grouped lines, so the flush does not add
    // them again as a line of their own.
    bool chordsGrouped = false; // the pending chords went over grouped lines
    const auto flushChords = [&] {
        if (chordsPending && !chordsGrouped)
            part(id).lines.append({QString(), chords});
        chordsPending = false;
        chordsGrouped = false;
    };
    QString text = lyrics;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &raw : text.split(u'\n')) {
        const QString line = trimmedRight(raw);
        if (line.isEmpty()) {
            flushChords();
            continue;
        }
        const QChar first = line.at(0);
        if (first == u'[' && line.endsWith(u']')) {
            flushChords();
            id = line.sliced(1, line.size() - 2).trimmed();
            part(id);
            continue;
        }
        // Comments and breaks are passed over without flushing, so a chord line above a comment
        // still lands on the words below it.
        if (first == u';' || line.startsWith(u"---") || line.startsWith(u"-!!"))
            continue;
        if (first == u'.') {
            flushChords();
            chords = chordLine(expandTabs(line.sliced(1)), problems);
            chordsPending = true;
            continue;
        }
        // A leading digit puts the line in a group of the current part. Under "[V]", "1Amazing"
        // goes to part "V1" and "2Was blind" goes to part "V2".
        const bool inGroup = first >= u'1' && first <= u'9';
        // The leading digit or space is cut because it sits in the same column as the "." of the
        // chord line. Cutting it keeps the chord columns over the same syllables.
        const QString words =
            expandTabs((inGroup || first == u' ') ? QStringView(line).sliced(1) : line);
        const QList<ChordAt> over = chordsPending ? chords : QList<ChordAt>();
        if (inGroup) {
            grouped.insert(id);
            // chordsPending stays set, so the next grouped line gets the same chords. An ordinary
            // line clears it, because only the line just below takes the chords.
            chordsGrouped = chordsPending;
            // Every grouped line under a chord line shares it.
            part(id + first).lines.append(lyricLine(words, over));
        } else {
            chordsPending = false;
            part(id).lines.append(lyricLine(words, over));
        }
    }
    // Flushes a chord line left pending at the end. Afterwards, a part made empty by its "[V]"
    // label whose lines all went to groups is removed; an empty part that has no groups stays.
    flushChords();
    // A [V] holding only line groups is no part of its own.
    parts.removeIf(
        [&grouped](const Part &p) { return p.section.lines.isEmpty() && grouped.contains(p.id); });
    return parts;
}

// Orders the parts by the space-separated presentation. Entries match case-insensitively, and the
// first matching part is used. An entry may repeat, which repeats its section. Each part the order
// never names is added after the named ones, in lyric order.
QList<SongSection> presented(const QList<Part> &parts, const QString &presentation,
                             QStringList *problems)
{
    QList<SongSection> sections;
    const QStringList order = presentation.split(u' ', Qt::SkipEmptyParts);
    // With no presentation, the parts come in the order the lyrics gave them.
    if (order.isEmpty()) {
        for (const Part &part : parts)
            sections.append(part.section);
        return sections;
    }
    QList<bool> named(parts.size(), false);
    QStringList missing;
    for (const QString &entry : order) {
        qsizetype found = -1;
        for (qsizetype p = 0; p < parts.size() && found < 0; ++p) {
            if (parts.at(p).id.compare(entry, Qt::CaseInsensitive) == 0)
                found = p;
        }
        if (found < 0) {
            missing.append(entry);
            continue;
        }
        named[found] = true;
        sections.append(parts.at(found).section);
    }
    if (!missing.isEmpty())
        problems->append(QStringLiteral("The presentation order names %1, which the song does "
                                        "not have; left out.")
                             .arg(missing.join(QStringLiteral(", "))));
    QStringList unnamed;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        if (!named.at(p)) {
            sections.append(parts.at(p).section);
            // The note names a left-out part by its label, which is empty for lines that had no
            // "[...]" above them.
            unnamed.append(parts.at(p).section.label);
        }
    }
    if (!unnamed.isEmpty())
        problems->append(QStringLiteral("The presentation order leaves out %1; kept at the end.")
                             .arg(unnamed.join(QStringLiteral(", "))));
    return sections;
}

// The root element's name when it has no namespace; "" otherwise.
QString rootName(const QString &xml)
{
    // Looks only at the first start element. If none is read, "" comes back.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.namespaceUri().isEmpty() ? reader.name().toString() : QString();
    }
    return {};
}

} // namespace

bool looksLikeOpenSong(const QString &xml)
{
    // OpenLyrics also has a <song> root. Its <properties>, found anywhere in the text, tells the
    // two apart when the OpenLyrics file has no namespace.
    return rootName(xml) == u"song" && !xml.contains(u"<properties");
}

bool looksLikeOpenSongSet(const QString &xml)
{
    return rootName(xml) == u"set";
}

std::optional<ExchangeSong> readOpenSong(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    QHash<QString, QString> fields;
    while (!reader.atEnd()) {
        // A DTD that declares entities is refused before any element is read.
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Entities could make a small file a huge song; external ones are never fetched.
        if (token == QXmlStreamReader::DTD && !reader.entityDeclarations().isEmpty()) {
            *error = QStringLiteral("it declares XML entities, which are refused");
            return std::nullopt;
        }
        // Each element under <song> becomes a field under its name. readElementText with
        // IncludeChildElements reads the whole element, so nested elements only add their text to
        // their parent. A repeated name keeps the last value.
        if (token != QXmlStreamReader::StartElement || reader.name() == u"song")
            continue;
        const QString name = reader.name().toString();
        fields.insert(name, reader.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    // A parse error ends the loop, because atEnd() turns true on error, so the error is checked
    // here.
    if (reader.hasError()) {
        *error = QStringLiteral("it is not well-formed XML (%1 at line %2)")
                     .arg(reader.errorString())
                     .arg(reader.lineNumber());
        return std::nullopt;
    }
    ExchangeSong song;
    song.title = fields.value(QStringLiteral("title")).trimmed();
    song.key = fields.value(QStringLiteral("key")).trimmed();
    // The capo is held between 0 and 11: "14" gives 11, and text that is not a number gives 0.
    song.capo = qBound(0, fields.value(QStringLiteral("capo")).trimmed().toInt(), 11);
    const QList<Part> parts = readLyrics(fields.value(QStringLiteral("lyrics")), &song.problems);
    song.sections = presented(parts, fields.value(QStringLiteral("presentation")), &song.problems);

    SongDetails details;
    details.alternateTitle = fields.value(QStringLiteral("aka"));
    // The author field stays one entry, however many names it holds.
    if (const QString author = fields.value(QStringLiteral("author")).trimmed(); !author.isEmpty())
        details.authors.append(author);
    details.copyright = fields.value(QStringLiteral("copyright"));
    details.ccli = fields.value(QStringLiteral("ccli"));
    if (const QString hymn = fields.value(QStringLiteral("hymn_number")).trimmed(); !hymn.isEmpty())
        details.songbooks.append(hymn);
    // theme and alttheme are both split at ";": "Grace; Praise" gives "Grace" and "Praise". Parts
    // that are blank after trimming are dropped.
    for (const char *theme : {"theme", "alttheme"}) {
        for (const QString &topic :
             fields.value(QLatin1String(theme)).split(u';', Qt::SkipEmptyParts)) {
            if (!topic.trimmed().isEmpty())
                details.topics.append(topic.trimmed());
        }
    }
    const auto other = [&](const char *field, const QString &name) {
        const QString value = fields.value(QLatin1String(field)).trimmed();
        if (!value.isEmpty())
            details.other.append(name + QStringLiteral(": ") + value);
    };
    other("tempo", QStringLiteral("Tempo"));
    other("time_sig", QStringLiteral("Time"));
    // The user fields go in as they are; addSongDetails skips those that are blank.
    for (const char *user : {"user1", "user2", "user3"})
        details.other.append(fields.value(QLatin1String(user)));
    addSongDetails(song, details);
    return song;
}
