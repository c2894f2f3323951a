// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenLyrics.h"

#include "SongLines.h"
#include "SongText.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Written as the default namespace of the song element; the reader compares local names only, so
// files without it are read too.
const QString Namespace = QStringLiteral("http://openlyrics.info/namespace/2009/song");

// One type letter and its label. Both labelOfName and nameOfLabel go through this table, so each
// stays the inverse of the other.
struct NamePart
{
    QChar letter;
    const char *label;
};
constexpr NamePart NameParts[] = {{u'v', "Verse"},      {u'c', "Chorus"}, {u'b', "Bridge"},
                                  {u'p', "Pre-Chorus"}, {u'i', "Intro"},  {u'e', "Ending"}};

// "v1" gives "Verse 1", "c" "Chorus", "o1" (other) no label; an unknown name stays as it is.
QString labelOfName(const QString &name)
{
    // A letter, optional digits and an optional letter after them: "v2a" gives "Verse 2a". A
    // suffix without digits is dropped, so "va" gives "Verse".
    static const QRegularExpression shape(QStringLiteral("^([a-z])(\\d*)([a-z]?)$"));
    const QRegularExpressionMatch match = shape.match(name);
    if (!match.hasMatch())
        return name;
    // "Other" parts are the unlabelled ones.
    if (match.captured(1) == u"o")
        return {};
    for (const NamePart &part : NameParts) {
        if (match.captured(1).at(0) == part.letter) {
            QString label = QString::fromLatin1(part.label);
            if (!match.captured(2).isEmpty())
                label += u' ' + match.captured(2) + match.captured(3);
            return label;
        }
    }
    // A letter outside the table, as in "x1", keeps the name unchanged as the label.
    return name;
}

// The inverse of labelOfName for its labels; "" for any other label.
QString nameOfLabel(const QString &label)
{
    // The lazy first group leaves an optional trailing " 2" or " 2a" to the second. "verse 3"
    // gives "v3" and "Chorus" gives "c". "Refrain" and an empty label give "".
    static const QRegularExpression shape(QStringLiteral("^(.+?)(?: (\\d+[a-z]?))?$"));
    const QRegularExpressionMatch match = shape.match(label);
    for (const NamePart &part : NameParts) {
        if (match.captured(1).compare(QLatin1String(part.label), Qt::CaseInsensitive) == 0)
            return part.letter + match.captured(2);
    }
    return {};
}

// The XML reader compares each attribute of an element with all before it, so an element with a
// few hundred thousand takes minutes; a song's elements have a handful.
constexpr int MostAttributes = 100;

// True when some element of xml has more than MostAttributes attributes (or namespace
// declarations): counts the "=" outside quotes in each tag, comments and CDATA skipped. The
// markup is ASCII, so the bytes of any 8-bit encoding (UTF-8 included) can be scanned as they are.
bool crowdedIn8Bit(QByteArrayView xml)
{
    // The index just past the next end marker, or the end of the data when there is none; the
    // callers subtract one because the loop's ++i steps onto that index.
    const auto after = [&](qsizetype from, QByteArrayView end) {
        const qsizetype at = xml.indexOf(end, from);
        return at < 0 ? xml.size() : at + end.size();
    };
    bool inTag = false;
    char quote = 0;
    int count = 0;
    // Two states: outside a tag only '<' matters; inside, quoted text is passed over, so '=' or
    // '>' in a value counts for nothing. For example, <a x="1" y='=2'> counts 2.
    for (qsizetype i = 0; i < xml.size(); ++i) {
        const char c = xml[i];
        if (!inTag) {
            if (c != '<')
                continue;
            if (xml.sliced(i).startsWith("<!--")) {
                i = after(i + 4, "-->") - 1;
            } else if (xml.sliced(i).startsWith("<![CDATA[")) {
                i = after(i + 9, "]]>") - 1;
            } else {
                inTag = true;
                // The count starts again with every tag, declarations and processing instructions
                // included.
                count = 0;
            }
        } else if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            if (++count > MostAttributes)
                return true;
        } else if (c == '>') {
            inTag = false;
        }
    }
    return false;
}

// The same for a file in any encoding: one of 16 or 32 bits is scanned as UTF-8.
bool hasCrowdedElement(const QByteArray &xml)
{
    // Detected from a byte order mark or from how the leading '<' is encoded. With no result, the
    // bytes are scanned as they are.
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(xml, u'<');
    if (!encoding || *encoding == QStringConverter::Utf8)
        return crowdedIn8Bit(xml);
    QStringDecoder decoder(*encoding);
    // Re-encoded as UTF-8 so every markup character is one byte again for the scanner.
    const QString text = decoder(xml);
    return crowdedIn8Bit(text.toUtf8());
}

// Parses one OpenLyrics song; it is built on the bytes and read() is called once. readProperties
// fills m_song and m_order, readLyrics fills m_sections and m_names, and orderSections then puts
// them together. m_refused takes precedence over the reader's own error text.
class OpenLyricsReader
{
public:
    explicit OpenLyricsReader(const QByteArray &xml) : m_xml(xml) {}

    std::optional<ExchangeSong> read(QString *error)
    {
        // Skips the prolog to the first element through nextToken, so a DTD there gets its entity
        // check.
        while (nextToken() && !m_xml.isStartElement()) {
        }
        if (!m_xml.isStartElement() || m_xml.name() != u"song") {
            *error =
                m_refused.isEmpty() ? QStringLiteral("it is not an OpenLyrics song") : m_refused;
            return {};
        }
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"properties")
                readProperties();
            else if (m_xml.name() == u"lyrics")
                readLyrics();
            else
                m_xml.skipCurrentElement();
        }
        // A refusal raised in nextToken also sets the reader's error; the refusal's own text is
        // the one reported.
        if (m_xml.hasError() || !m_refused.isEmpty()) {
            *error = !m_refused.isEmpty() ? m_refused
                                          : QStringLiteral("the XML is broken at line %1: %2")
                                                .arg(m_xml.lineNumber())
                                                .arg(m_xml.errorString());
            return {};
        }
        if (!orderSections()) {
            *error = m_refused;
            return {};
        }
        return m_song;
    }

private:
    // Refuses entity declarations before any element is read; external ones are never fetched.
    bool nextToken()
    {
        // Refused when the DTD declares any entity. raiseError makes each later readNext return
        // Invalid, so all reading stops there.
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::DTD && !m_xml.entityDeclarations().isEmpty()) {
            m_refused = QStringLiteral("it declares XML entities, which are refused");
            m_xml.raiseError(m_refused);
        }
        return token != QXmlStreamReader::Invalid && token != QXmlStreamReader::EndDocument;
    }

    // The text of the element just started, with the text of any element inside it.
    QString elementText()
    {
        QString text;
        // Counts nested elements, so "<title>A <b>B</b></title>" gives "A B". The loop ends after
        // the started element's own end tag, leaving the reader at sibling level for
        // readNextStartElement.
        int depth = 1;
        while (depth > 0 && nextToken()) {
            if (m_xml.isStartElement())
                ++depth;
            else if (m_xml.isEndElement())
                --depth;
            else if (m_xml.isCharacters())
                text += m_xml.text();
        }
        return text.trimmed();
    }

    void readProperties()
    {
        while (m_xml.readNextStartElement()) {
            const QStringView name = m_xml.name();
            SongDetailValues &details = m_song.details;
            if (name == u"titles" || name == u"comments") {
                const bool titles = name == u"titles";
                while (m_xml.readNextStartElement()) {
                    const QString text = elementText();
                    // The first non-empty title is kept and later titles are dropped; each
                    // non-empty comment becomes a note.
                    if (titles && m_song.title.isEmpty())
                        m_song.title = text;
                    else if (!titles && !text.isEmpty())
                        m_song.notes.append(text);
                }
            } else if (name == u"authors") {
                while (m_xml.readNextStartElement()) {
                    // Only the types words, music and translation are kept; any other type leaves
                    // the author's part empty.
                    const QString type = m_xml.attributes().value(QLatin1String("type")).toString();
                    const QString text = elementText();
                    if (!text.isEmpty())
                        details.authors.append(
                            {text, type == u"words" || type == u"music" || type == u"translation"
                                       ? type
                                       : QString()});
                }
            } else if (name == u"songbooks") {
                while (m_xml.readNextStartElement()) {
                    // The attributes are read before skipCurrentElement moves the reader past the
                    // element.
                    const QXmlStreamAttributes attributes = m_xml.attributes();
                    const SongbookEntry book{
                        attributes.value(QLatin1String("name")).toString().trimmed(),
                        attributes.value(QLatin1String("entry")).toString().trimmed()};
                    m_xml.skipCurrentElement();
                    if (!book.songbook.isEmpty())
                        details.songbooks.append(book);
                }
            } else if (name == u"key") {
                m_song.key = elementText();
            } else if (name == u"copyright") {
                keepDetail(&details.copyright, elementText());
            } else if (name == u"ccliNo") {
                const QString number = elementText();
                // Only digits make a CCLI number; any other non-empty text, as "12-34", is kept as
                // a note "CCLI: 12-34".
                if (!number.isEmpty() &&
                    std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
                    details.ccliNumber = number;
                else if (!number.isEmpty())
                    m_song.notes.append(QStringLiteral("CCLI: ") + number);
            } else if (name == u"tempo") {
                // Taken as beats per minute unless marked as text. "120" in range sets the tempo;
                // "fast" converts to 0 and becomes the note "Tempo: fast".
                const bool bpm = m_xml.attributes().value(QLatin1String("type")) != u"text";
                const QString tempo = elementText();
                const int value = tempo.toInt();
                if (bpm && value >= MinTempo && value <= MaxTempo)
                    details.tempo = value;
                else if (!tempo.isEmpty())
                    m_song.notes.append(QStringLiteral("Tempo: ") + tempo);
            } else if (name == u"timeSignature") {
                keepDetail(&details.timeSignature, elementText());
            } else if (name == u"released") {
                const QString released = elementText();
                // "1998-05-01" and "1998" both give 1998; "May 1998" converts to 0 and becomes a
                // note.
                const int year = released.left(4).toInt();
                if (year > 0 && (released.size() == 4 || released.at(4) == u'-'))
                    details.year = year;
                else if (!released.isEmpty())
                    m_song.notes.append(QStringLiteral("Released: ") + released);
            } else if (name == u"verseOrder") {
                // Names may repeat, and each repeat shows its section again.
                m_order = elementText().split(u' ', Qt::SkipEmptyParts);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // The first value given for a detail is kept; a later one goes to the notes.
    void keepDetail(QString *detail, const QString &value)
    {
        if (detail->isEmpty())
            *detail = value;
        else if (!value.isEmpty())
            m_song.notes.append(value);
    }

    void readLyrics()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"verse" && m_xml.name() != u"instrument") {
                m_xml.skipCurrentElement();
                continue;
            }
            // verse and instrument elements both become sections. A name given twice maps to its
            // last section, since QHash::insert replaces the earlier index.
            const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
            SongSection section{labelOfName(name), {}};
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"lines" || m_xml.name() == u"beat")
                    readLines(&section);
                else
                    m_xml.skipCurrentElement();
            }
            m_names.insert(name, int(m_sections.size()));
            m_sections.append(section);
        }
    }

    // Text as written, but a line break with the indentation around it is layout: between
    // words it is one space, alone it is nothing.
    static QString wordsOf(QStringView text)
    {
        // "\n    " alone gives "", and "Amazing\n    grace" gives "Amazing grace"; spaces that do
        // not touch a line break stay.
        static const QRegularExpression layout(QStringLiteral("\\s*\\n\\s*"));
        if (text.contains(u'\n') && text.trimmed().isEmpty())
            return {};
        return text.toString().replace(layout, QStringLiteral(" "));
    }

    // A chord structure as leaders write it: "min7" is "m7", "maj" and "major" are nothing,
    // "dom7" is "7", "halfdim7" is "m7b5", "minmaj7" is "m(maj7)".
    static QString structureName(const QString &structure)
    {
        static const QList<std::pair<QString, QString>> named = {
            {QStringLiteral("major"), QString()},
            {QStringLiteral("maj"), QString()},
            {QStringLiteral("minor"), QStringLiteral("m")},
            {QStringLiteral("halfdim7"), QStringLiteral("m7b5")},
            {QStringLiteral("halfdim"), QStringLiteral("m7b5")},
            {QStringLiteral("minmaj7"), QStringLiteral("m(maj7)")},
        };
        // Exact names are checked first, so "minmaj7" and "halfdim7" are never caught by the
        // prefix rules below; "min7" then gives "m7", "dom7" gives "7", and "sus4" stays.
        for (const auto &[written, shown] : named) {
            if (structure == written)
                return shown;
        }
        if (structure.startsWith(u"min"))
            return u'm' + structure.sliced(3);
        if (structure.startsWith(u"dom"))
            return structure.sliced(3);
        return structure;
    }

    static QString chordName(const QXmlStreamAttributes &attributes)
    {
        // A name attribute wins. Otherwise root, structure and bass are joined: root "A",
        // structure "min7", bass "G" give "Am7/G".
        if (attributes.hasAttribute(QLatin1String("name")))
            return attributes.value(QLatin1String("name")).toString();
        QString chord = attributes.value(QLatin1String("root")).toString() +
                        structureName(attributes.value(QLatin1String("structure")).toString());
        if (attributes.hasAttribute(QLatin1String("bass")))
            chord += u'/' + attributes.value(QLatin1String("bass")).toString();
        return chord;
    }

    // The lines of one <lines> (or <beat>): <br/> ends a line, a chord stands at the column of
    // the text after it, comments go to the notes.
    void readLines(SongSection *section)
    {
        SongLine line;
        // The first column where the next chord may stand without running into the previous
        // chord's name. A chord "G" at column 3 sets it to 5, and a chord that follows with fewer
        // words before it gets blanks up to column 5.
        int freeColumn = 0;
        const auto endLine = [&] {
            line.words = trimmedRight(line.words);
            // Chords written in brackets among the words, as some programs export them.
            if (line.chords.isEmpty() && line.words.contains(u'[')) {
                QStringList ignored;
                SongLine inlined = inlineChordLine(line.words, 0, &ignored);
                if (!inlined.chords.isEmpty())
                    line = inlined;
            }
            section->lines.append(line);
            line = {};
            freeColumn = 0;
        };
        // Starts at 1 for the <lines> element itself. Chord and other elements raise it, so text
        // inside them joins the words, and their end tags lower it again.
        int depth = 1;
        while (depth > 0 && nextToken()) {
            if (m_xml.isStartElement()) {
                const QStringView name = m_xml.name();
                if (name == u"br") {
                    // <br/> is consumed up to its end tag, so depth stays the same; an empty line
                    // between two breaks is still appended.
                    m_xml.skipCurrentElement();
                    endLine();
                } else if (name == u"comment") {
                    // elementText consumes the comment's end tag, so depth is unaffected.
                    m_song.notes.append(elementText());
                } else if (name == u"chord") {
                    const QString chord = chordName(m_xml.attributes());
                    if (line.words.size() < freeColumn)
                        line.words += QString(freeColumn - line.words.size(), u' ');
                    line.chords.append({int(line.words.size()), chord});
                    freeColumn = int(line.words.size() + chord.size()) + 1;
                    ++depth;
                } else {
                    ++depth;
                }
            } else if (m_xml.isEndElement()) {
                --depth;
            } else if (m_xml.isCharacters()) {
                QString words = wordsOf(m_xml.text());
                // Indentation before a line's first word is layout too.
                static const QRegularExpression indentation(QStringLiteral("^\\s+"));
                // Only before a line's first words and only for a text run holding a line break; a
                // space written after a chord stays.
                if (line.words.isEmpty() && line.chords.isEmpty() && m_xml.text().contains(u'\n'))
                    words.remove(indentation);
                line.words += words;
            }
        }
        // The last line has no <br/> after it; an empty one is not added.
        if (!line.words.isEmpty() || !line.chords.isEmpty())
            endLine();
    }

    // False, with the reason in m_refused, when the order would make the song too long.
    bool orderSections()
    {
        // Repeats count each time: "v1 c v2 c" adds the chorus's characters twice toward
        // MaxSongCharacters.
        QList<SongSection> ordered;
        qsizetype characters = 0;
        for (const QString &name : std::as_const(m_order)) {
            if (const auto at = m_names.constFind(name); at != m_names.cend()) {
                characters += sectionCharacters(m_sections.at(*at));
                if (characters > MaxSongCharacters) {
                    m_refused =
                        QStringLiteral("its verse order repeats the verses so often that "
                                       "the song would be longer than %1 characters, "
                                       "the most a song may hold")
                            .arg(QLocale(QLocale::English).toString(qlonglong(MaxSongCharacters)));
                    return false;
                }
                ordered.append(m_sections.at(*at));
            } else
                m_song.problems.append(QStringLiteral("The verse order names \"%1\", which the "
                                                      "song does not hold.")
                                           .arg(name));
        }
        // With no order, or no name in it that the song holds, the sections stay in document
        // order.
        m_song.sections = ordered.isEmpty() ? m_sections : ordered;
        return true;
    }

    QXmlStreamReader m_xml;
    ExchangeSong m_song;
    QList<SongSection> m_sections;
    QHash<QString, int> m_names;
    QStringList m_order;
    QString m_refused;
};

} // namespace

std::optional<ExchangeSong> readOpenLyrics(const QByteArray &xml, QString *error)
{
    // Checked before parsing, since the cost lies in the XML reader itself.
    if (hasCrowdedElement(xml)) {
        *error = QStringLiteral("an XML element in it has more than %1 attributes, which is "
                                "refused")
                     .arg(MostAttributes);
        return {};
    }
    return OpenLyricsReader(xml).read(error);
}

bool looksLikeXml(const QString &text)
{
    // Only the first characters after leading whitespace are checked.
    const QStringView start = QStringView(text).trimmed();
    return start.startsWith(u"<?xml") || start.startsWith(u"<song");
}

QByteArray writeOpenLyrics(const ExchangeSong &song)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // No layout whitespace: inside <lines> every space is part of the words.
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("song"));
    xml.writeDefaultNamespace(Namespace);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0.9"));
    xml.writeAttribute(QStringLiteral("createdIn"), QStringLiteral("Melvane"));

    // Each distinct section once, under a name of its own.
    QList<std::pair<QString, const SongSection *>> distinct;
    QStringList order;
    QHash<QString, int> used;
    // Sections equal by operator== share one name, and the order lists that name again. distinct
    // points into song.sections, which outlives this function's use of it.
    for (const SongSection &section : song.sections) {
        auto same = std::find_if(distinct.cbegin(), distinct.cend(),
                                 [&](const auto &named) { return *named.second == section; });
        if (same != distinct.cend()) {
            order.append(same->first);
            continue;
        }
        QString name = nameOfLabel(section.label);
        // Empty or taken names get a number: an unlabelled section becomes "o1", then "o2", and a
        // second, different "Verse 1" becomes "v11".
        if (name.isEmpty() || used.contains(name)) {
            const QString stem = name.isEmpty() ? QStringLiteral("o") : name;
            int n = 1;
            while (used.contains(stem + QString::number(n)))
                ++n;
            name = stem + QString::number(n);
        }
        used.insert(name, 1);
        distinct.append({name, &section});
        order.append(name);
    }

    xml.writeStartElement(QStringLiteral("properties"));
    xml.writeStartElement(QStringLiteral("titles"));
    xml.writeTextElement(QStringLiteral("title"), song.title);
    xml.writeEndElement();
    const SongDetailValues &details = song.details;
    if (!details.copyright.isEmpty())
        xml.writeTextElement(QStringLiteral("copyright"), details.copyright);
    if (!details.ccliNumber.isEmpty())
        xml.writeTextElement(QStringLiteral("ccliNo"), details.ccliNumber);
    if (details.year > 0)
        xml.writeTextElement(QStringLiteral("released"), QString::number(details.year));
    if (!details.authors.isEmpty()) {
        xml.writeStartElement(QStringLiteral("authors"));
        for (const SongAuthor &author : details.authors) {
            xml.writeStartElement(QStringLiteral("author"));
            if (!author.part.isEmpty())
                xml.writeAttribute(QStringLiteral("type"), author.part);
            xml.writeCharacters(author.name);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Written as bpm so readProperties takes it back as a tempo.
    if (details.tempo > 0) {
        xml.writeStartElement(QStringLiteral("tempo"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("bpm"));
        xml.writeCharacters(QString::number(details.tempo));
        xml.writeEndElement();
    }
    if (!details.timeSignature.isEmpty())
        xml.writeTextElement(QStringLiteral("timeSignature"), details.timeSignature);
    if (!song.key.isEmpty())
        xml.writeTextElement(QStringLiteral("key"), song.key);
    if (!order.isEmpty())
        xml.writeTextElement(QStringLiteral("verseOrder"), order.join(u' '));
    if (!details.songbooks.isEmpty()) {
        xml.writeStartElement(QStringLiteral("songbooks"));
        for (const SongbookEntry &book : details.songbooks) {
            // An empty element, so its attributes follow the start tag directly.
            xml.writeEmptyElement(QStringLiteral("songbook"));
            xml.writeAttribute(QStringLiteral("name"), book.songbook);
            if (!book.entry.isEmpty())
                xml.writeAttribute(QStringLiteral("entry"), book.entry);
        }
        xml.writeEndElement();
    }
    if (!song.notes.isEmpty()) {
        xml.writeStartElement(QStringLiteral("comments"));
        for (const QString &note : song.notes)
            xml.writeTextElement(QStringLiteral("comment"), note);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("lyrics"));
    for (const auto &[name, section] : distinct) {
        xml.writeStartElement(QStringLiteral("verse"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeStartElement(QStringLiteral("lines"));
        for (qsizetype l = 0; l < section->lines.size(); ++l) {
            // Breaks go between lines, never after the last, matching how readLines ends its last
            // line.
            if (l > 0)
                xml.writeEmptyElement(QStringLiteral("br"));
            const SongLine &line = section->lines.at(l);
            QString words = line.words;
            // Padded to the last chord's column so every slice stays within the words. For
            // example, "Amen" with chords at 0 and 6 is written as "", chord, "Amen  ", chord, "";
            // the reader trims the trailing blanks again.
            if (!line.chords.isEmpty() && words.size() < line.chords.last().column)
                words += QString(line.chords.last().column - words.size(), u' ');
            qsizetype written = 0;
            for (const ChordAt &chord : line.chords) {
                xml.writeCharacters(words.sliced(written, chord.column - written));
                written = chord.column;
                xml.writeEmptyElement(QStringLiteral("chord"));
                xml.writeAttribute(QStringLiteral("name"), chord.chord);
            }
            xml.writeCharacters(words.sliced(written));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}
