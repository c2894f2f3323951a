// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordPro.h"

#include "SongLines.h"

#include <QHash>

#include <algorithm>

namespace {

// Lyrics lines are read for inline chords and their chords are remembered for "[^]"; Plain lines,
// blank ones included, are kept verbatim.
enum class Block
{
    Lyrics,
    Plain // tab, grid, ABC ...: lines kept as they are
};

// One "{name: value}" line as read, with the value trimmed.
struct Directive
{
    QString name; // lower case, short forms made long
    QString value;
};

// Names not in the table are returned unchanged, so "t" gives "title" and "title" stays "title".
QString longName(const QString &name)
{
    static const QHash<QString, QString> longNames = {
        {QStringLiteral("t"), QStringLiteral("title")},
        {QStringLiteral("st"), QStringLiteral("subtitle")},
        {QStringLiteral("c"), QStringLiteral("comment")},
        {QStringLiteral("ci"), QStringLiteral("comment_italic")},
        {QStringLiteral("cb"), QStringLiteral("comment_box")},
        {QStringLiteral("soc"), QStringLiteral("start_of_chorus")},
        {QStringLiteral("eoc"), QStringLiteral("end_of_chorus")},
        {QStringLiteral("sov"), QStringLiteral("start_of_verse")},
        {QStringLiteral("eov"), QStringLiteral("end_of_verse")},
        {QStringLiteral("sob"), QStringLiteral("start_of_bridge")},
        {QStringLiteral("eob"), QStringLiteral("end_of_bridge")},
        {QStringLiteral("sot"), QStringLiteral("start_of_tab")},
        {QStringLiteral("eot"), QStringLiteral("end_of_tab")},
        {QStringLiteral("sog"), QStringLiteral("start_of_grid")},
        {QStringLiteral("eog"), QStringLiteral("end_of_grid")},
        {QStringLiteral("ns"), QStringLiteral("new_song")},
    };
    return longNames.value(name, name);
}

// A whole line in braces; no value for anything else.
std::optional<Directive> directiveOf(QStringView line)
{
    // For example, "{Title: Amazing Grace}" gives the name "title" and the value "Amazing Grace",
    // and "{soc}" gives "start_of_chorus" with an empty value. The name is lower-cased before the
    // short form is looked up.
    const QStringView text = line.trimmed();
    if (!text.startsWith(u'{') || !text.endsWith(u'}'))
        return {};
    const QStringView inside = text.sliced(1, text.size() - 2).trimmed();
    qsizetype split = 0;
    // The name ends at the first colon or blank.
    while (split < inside.size() && inside[split] != u':' && !inside[split].isSpace())
        ++split;
    Directive directive{longName(inside.first(split).toString().toLower()), {}};
    QStringView value = inside.sliced(split);
    // One colon after the name is dropped; the rest, trimmed, is the value.
    if (value.startsWith(u':'))
        value = value.sliced(1);
    directive.value = value.trimmed().toString();
    return directive;
}

// The authors' directives and the parts they name.
const std::pair<QStringView, QStringView> AuthorDirectives[] = {{u"lyricist", u"words"},
                                                                {u"composer", u"music"},
                                                                {u"translator", u"translation"},
                                                                {u"artist", u""}};

// Only ASCII digits count, and an empty text is not digits.
bool isDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Takes a directive that holds one of the song's details into details; false when it is none
// or its value is no such detail (it then goes to the notes as before).
bool readDetail(const QString &name, const QString &value, SongDetailValues *details)
{
    // An empty value is never a detail; apply then puts it into no note either.
    if (value.isEmpty())
        return false;
    // Each author directive appends, so several lyricists or composers are all kept.
    for (const auto &[directive, part] : AuthorDirectives) {
        if (name == directive) {
            details->authors.append({value, part.toString()});
            return true;
        }
    }
    if (name == u"copyright" && details->copyright.isEmpty()) {
        details->copyright = value;
    } else if (name == u"ccli" && isDigits(value) && details->ccliNumber.isEmpty()) {
        details->ccliNumber = value;
    } else if (name == u"tempo" && isDigits(value) && value.toInt() >= MinTempo &&
               value.toInt() <= MaxTempo) {
        details->tempo = value.toInt();
    } else if (name == u"time" && details->timeSignature.isEmpty()) {
        details->timeSignature = value;
    } else if (name == u"year" && isDigits(value) && value.size() <= 4) {
        details->year = value.toInt();
    } else if (name == u"songbook") {
        details->songbooks.append(songbookEntryOf(value));
    } else {
        return false;
    }
    return true;
}

// The details as directives, each where ChordPro has one, else as metadata.
QString detailDirectives(const SongDetailValues &details)
{
    QString out;
    const auto line = [&out](QStringView name, const QString &value) {
        out += u'{' + name.toString() + QStringLiteral(": ") + value + QStringLiteral("}\n");
    };
    for (const SongAuthor &author : details.authors) {
        // The author's part is matched against the table's second column, so "music" is written as
        // composer. An unknown or empty part is written as artist.
        const auto *named = std::find_if(
            std::begin(AuthorDirectives), std::end(AuthorDirectives),
            [&author](const auto &directive) { return directive.second == author.part; });
        if (named == std::end(AuthorDirectives) || named->second.isEmpty())
            line(u"artist", author.name);
        else if (named->first == u"translator")
            line(u"meta", QStringLiteral("translator ") + author.name);
        else
            line(named->first, author.name);
    }
    if (!details.copyright.isEmpty())
        line(u"copyright", details.copyright);
    if (!details.ccliNumber.isEmpty())
        line(u"ccli", details.ccliNumber);
    for (const SongbookEntry &book : details.songbooks)
        line(u"meta", QStringLiteral("songbook ") + songbookText(book));
    if (details.tempo > 0)
        line(u"tempo", QString::number(details.tempo));
    if (!details.timeSignature.isEmpty())
        line(u"time", details.timeSignature);
    if (details.year > 0)
        line(u"year", QString::number(details.year));
    return out;
}

// A capo's fret, 1 to 11; 0 for anything else.
int capoOf(const QString &value)
{
    // A text that is not a whole number gives 0, as does any fret outside 1 to 11.
    bool ok = false;
    const int fret = value.trimmed().toInt(&ok);
    return ok && fret >= 1 && fret <= 11 ? fret : 0;
}

// "3:45", "1:02:30" or "225" as seconds; 0 for anything else.
int secondsOf(const QString &value)
{
    // Each part multiplies the total so far by 60 and adds the part. "3:45" gives 225 and
    // "1:02:30" gives 3750, but "3:75" gives 0, since a part after a non-zero total must be under
    // 60.
    int seconds = 0;
    const QStringList parts = value.trimmed().split(u':');
    // More than three parts is no duration.
    if (parts.size() > 3)
        return 0;
    for (const QString &part : parts) {
        bool ok = false;
        const int number = part.toInt(&ok);
        // A part that is not a number, or is negative, gives 0 for the whole value, as does any
        // part over 86400.
        if (!ok || number < 0 || (seconds > 0 && number >= 60) || number > 86400)
            return 0;
        seconds = seconds * 60 + number;
    }
    return seconds;
}

class ChordProReader
{
public:
    // Each line is right-trimmed and has its tabs expanded before it is read. Lines are counted
    // from 1 for the problem notes, and the last song is finished at the end of the text.
    QList<ExchangeSong> read(const QString &text)
    {
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            readLine(expandTabs(trimmedRight(lines.at(i))), int(i + 1));
        finishSong();
        return m_songs;
    }

private:
    void readLine(const QString &line, int number)
    {
        // Only a "#" in the first column marks a comment line, since lines are trimmed on the
        // right only.
        if (line.startsWith(u'#'))
            return;
        // Directives are checked before the block kind, so "{end_of_tab}" can end a Plain block.
        if (const std::optional<Directive> directive = directiveOf(line)) {
            apply(*directive);
            return;
        }
        // Inside tab, grid and other plain blocks every line, blank ones too, is kept as it is,
        // with no chords.
        if (m_block == Block::Plain) {
            m_section.lines.append({line, {}});
            return;
        }
        // A blank line ends a section only outside a start_of/end_of environment; inside one it is
        // dropped and the section goes on.
        if (line.trimmed().isEmpty()) {
            if (!m_inEnvironment)
                finishSection();
            return;
        }
        // A line that opens a brace without being a whole directive is noted but still read as
        // words.
        if (line.trimmed().startsWith(u'{'))
            m_song.problems.append(
                QStringLiteral("Line %1: a \"{\" is not closed; the line stays words.")
                    .arg(number));
        // A line that is only a bracketed label starts a new section with that label, with no
        // words of its own.
        if (const QString label = line.trimmed().startsWith(u'[') ? sectionLabel(line) : QString();
            !label.isEmpty()) {
            finishSection();
            m_section.label = label;
            return;
        }
        // "[^]" marks are resolved first, so inlineChordLine only ever sees real chords.
        m_section.lines.append(
            inlineChordLine(withRememberedChords(line, number), number, &m_song.problems));
    }

    // The kind of section a label names, for "[^]": "Verse 2" and "Verse" are verses; a section
    // without a label is a verse.
    static QString kindOf(const QString &label)
    {
        // Trailing digits and blanks are cut off: "Verse 2" gives "verse", "Chorus" gives
        // "chorus", and "" or "2" gives "verse".
        QString kind = label.toLower();
        while (!kind.isEmpty() && (kind.back().isDigit() || kind.back().isSpace()))
            kind.chop(1);
        return kind.isEmpty() ? QStringLiteral("verse") : kind;
    }

    // Each "[^]" replaced by the chord at the same place (line and chord) of the previous
    // section of the same kind; one with none there is left out and noted.
    QString withRememberedChords(const QString &line, int number)
    {
        if (!line.contains(QStringLiteral("[^]")))
            return line;
        // The chords remembered for this section's kind, at the line index this line will take.
        // Its nth line matches the nth line of the previous section of that kind.
        const QList<QStringList> previous = m_remembered.value(kindOf(m_section.label));
        const QStringList above = previous.value(m_section.lines.size());
        QString out;
        // The chord index counts every bracket pair on the line, not only "[^]". In "[G]Amazing
        // [^]grace", after a line with the chords G and D, the "[^]" becomes "[D]".
        int chord = 0;
        qsizetype pos = 0;
        while (pos < line.size()) {
            const qsizetype open = line.indexOf(u'[', pos);
            const qsizetype close = open < 0 ? -1 : line.indexOf(u']', open);
            // From an unmatched "[" on, the rest of the line is copied as it is.
            if (close < 0) {
                out += line.sliced(pos);
                break;
            }
            out += line.sliced(pos, open - pos);
            const QStringView inside = QStringView(line).sliced(open + 1, close - open - 1);
            if (inside == u"^") {
                if (chord < above.size())
                    out += u'[' + above.at(chord) + u']';
                else
                    m_song.problems.append(QStringLiteral("Line %1: \"[^]\" has no chord at the "
                                                          "same place before it; left out.")
                                               .arg(number));
            } else {
                out += line.sliced(open, close - open + 1);
            }
            ++chord;
            pos = close + 1;
        }
        return out;
    }

    void apply(const Directive &d)
    {
        // An empty title is ignored, so an earlier title stays.
        if (d.name == u"title") {
            if (!d.value.isEmpty())
                m_song.title = d.value;
        } else if (d.name == u"key") {
            // The key is replaced by each "{key}", even an empty one.
            m_song.key = d.value;
        } else if (d.name == u"new_song") {
            finishSong();
        } else if (d.name.startsWith(u"start_of_")) {
            finishSection();
            // Cuts off "start_of_", which is 9 characters: "start_of_tab" gives "tab" and so a
            // Plain block. A lyrics block without a label gets the kind as its label, for example
            // "Verse".
            const QString kind = d.name.sliced(9);
            m_inEnvironment = true;
            m_block = kind == u"verse" || kind == u"chorus" || kind == u"bridge" ? Block::Lyrics
                                                                                 : Block::Plain;
            m_section.label = d.value;
            if (m_section.label.isEmpty() && m_block == Block::Lyrics)
                m_section.label = kind.left(1).toUpper() + kind.sliced(1);
        } else if (d.name.startsWith(u"end_of_")) {
            // Any end_of_ directive closes the current section, whatever kind it names.
            finishSection();
        } else if (d.name == u"chorus") {
            finishSection();
            m_section.label = d.value.isEmpty() ? QStringLiteral("Chorus") : d.value;
            finishSection();
        } else if (d.name == u"meta") {
            // "{meta: artist Someone}" says what "{artist: Someone}" says.
            const qsizetype blank = d.value.indexOf(u' ');
            // There must be a name before the blank: "{meta: translator Jo}" is applied as
            // "{translator: Jo}". A meta value without a blank is dropped.
            if (blank > 0)
                apply({d.value.left(blank).toLower(), d.value.sliced(blank + 1).trimmed()});
        } else if (readDetail(d.name, d.value, &m_song.details)) {
        } else if (d.name.startsWith(u"comment") || d.name == u"highlight" ||
                   d.name == u"subtitle" || d.name == u"artist" || d.name == u"composer" ||
                   d.name == u"lyricist" || d.name == u"arranger" || d.name == u"album" ||
                   d.name == u"copyright" || d.name == u"year" || d.name == u"ccli") {
            // Comments and the listed names that readDetail did not take are kept as notes, unless
            // their value is empty.
            if (!d.value.isEmpty())
                m_song.notes.append(d.value);
        } else if (d.name == u"capo" && capoOf(d.value) > 0) {
            m_song.capo = capoOf(d.value);
        } else if (d.name == u"duration" && secondsOf(d.value) > 0) {
            m_song.durationSeconds = secondsOf(d.value);
        } else if (d.name == u"capo" || d.name == u"tempo" || d.name == u"time" ||
                   d.name == u"duration") {
            // The name gets a capital first letter: "tempo" gives "Tempo: 500". Any other unknown
            // directive is dropped without a note.
            m_song.notes.append(d.name.left(1).toUpper() + d.name.sliced(1) + QStringLiteral(": ") +
                                d.value);
        }
    }

    void finishSection()
    {
        // Only lyric sections with lines are remembered, one list of chord names per line,
        // replacing the last section of the same kind.
        if (!m_section.lines.isEmpty() && m_block == Block::Lyrics) {
            QList<QStringList> chords;
            for (const SongLine &line : std::as_const(m_section.lines)) {
                QStringList names;
                for (const ChordAt &chord : line.chords)
                    names.append(chord.chord);
                chords.append(names);
            }
            m_remembered.insert(kindOf(m_section.label), chords);
        }
        // A section with neither label nor lines is not kept.
        if (!m_section.label.isEmpty() || !m_section.lines.isEmpty())
            m_song.sections.append(m_section);
        m_section = {};
        // Every section starts as lyrics outside an environment, so apply sets the block kind only
        // after calling this.
        m_block = Block::Lyrics;
        m_inEnvironment = false;
    }

    void finishSong()
    {
        // A song with no title and no sections is dropped. The remembered chords are cleared, so
        // "[^]" never reaches into an earlier song.
        finishSection();
        if (!m_song.title.isEmpty() || !m_song.sections.isEmpty())
            m_songs.append(m_song);
        m_song = {};
        m_remembered.clear();
    }

    QList<ExchangeSong> m_songs;
    ExchangeSong m_song;
    SongSection m_section;
    Block m_block = Block::Lyrics;
    bool m_inEnvironment = false;
    // The chords of the last section of each kind, by line, for "[^]".
    QHash<QString, QList<QStringList>> m_remembered;
};

// The environment a label opens on the way out.
QString environmentOf(const QString &label)
{
    // "Refrain 2" opens a chorus and "Bridge" a bridge; any other label, such as "Intro", opens a
    // verse.
    const QString lower = label.toLower();
    if (lower.startsWith(u"chorus") || lower.startsWith(u"refrain"))
        return QStringLiteral("chorus");
    if (lower.startsWith(u"bridge"))
        return QStringLiteral("bridge");
    return QStringLiteral("verse");
}

} // namespace

QList<ExchangeSong> readChordPro(const QString &text)
{
    return ChordProReader().read(text);
}

bool looksLikeChordPro(const QString &text)
{
    // True as soon as one line is a whole directive, or has inline chords together with words.
    // Lines that are only a section label do not count.
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        if (directiveOf(line))
            return true;
        const qsizetype open = line.indexOf(u'[');
        if (open < 0 || !sectionLabel(line).isEmpty())
            continue;
        QStringList problems;
        // The line number and the problems found are thrown away; only the result of the read
        // matters here.
        const SongLine read = inlineChordLine(line, 0, &problems);
        if (!read.chords.isEmpty() && !read.words.trimmed().isEmpty())
            return true;
    }
    return false;
}

QString writeChordPro(const ExchangeSong &song)
{
    // The title directive is always written, even when the title is empty.
    QString out = QStringLiteral("{title: ") + song.title + QStringLiteral("}\n");
    if (!song.key.isEmpty())
        out += QStringLiteral("{key: ") + song.key + QStringLiteral("}\n");
    if (song.capo > 0)
        out += QStringLiteral("{capo: %1}\n").arg(song.capo);
    // The duration is written as minutes and two-digit seconds: 225 gives "3:45" and 3750 gives
    // "62:30", which secondsOf reads back as 3750.
    if (song.durationSeconds > 0)
        out += QStringLiteral("{duration: %1:%2}\n")
                   .arg(song.durationSeconds / 60)
                   .arg(song.durationSeconds % 60, 2, 10, QLatin1Char('0'));
    out += detailDirectives(song.details);
    for (const QString &note : song.notes)
        out += QStringLiteral("{comment: ") + note + QStringLiteral("}\n");
    for (const SongSection &section : song.sections) {
        // The blank line before each section ends an unlabelled section when the text is read
        // back.
        out += u'\n';
        const QString environment = environmentOf(section.label);
        // An unlabelled section is written without an environment, as plain lyric lines.
        if (!section.label.isEmpty())
            out += QStringLiteral("{start_of_") + environment + QStringLiteral(": ") +
                   section.label + QStringLiteral("}\n");
        for (const SongLine &line : section.lines)
            out += bracketedLine(line) + u'\n';
        if (!section.label.isEmpty())
            out += QStringLiteral("{end_of_") + environment + QStringLiteral("}\n");
    }
    return out;
}
