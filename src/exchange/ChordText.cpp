// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordText.h"

#include "SongLines.h"

#include <QRegularExpression>

namespace {

// "Key: G" and its kind; no match for other lines.
QRegularExpressionMatch headerField(QStringView line)
{
    // Compiled once and shared by every call; the name match ignores case and the spaces around
    // the colon, so "  KEY : G" gives name "KEY" and value "G". Any other word before a colon,
    // such as "Intro:", is not a field.
    static const QRegularExpression field(
        QStringLiteral("^\\s*(title|key|capo|tempo|artist|composer|lyricist|author|words|"
                       "music|copyright|album|year|time|ccli|songbook|notes)\\s*:\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    return field.match(line);
}

// Takes a field that holds one of the song's details into details; false when it is none or its
// value is no such detail.
bool readDetail(const QString &name, const QString &value, SongDetailValues *details)
{
    // An optional "CCLI" with an optional '#', ':' or '.' may come before the digits: "CCLI
    // #1234567" takes "1234567". Digits with other text after them do not match.
    static const QRegularExpression ccli(QStringLiteral("^(?:CCLI\\s*[#:.]?\\s*)?(\\d{1,12})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // At most three digits, so "1000" fails here and the line goes to the notes; the range is
    // checked below against MinTempo and MaxTempo.
    static const QRegularExpression tempo(QStringLiteral("^(\\d{1,3})\\s*(?:bpm)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}/\\d{1,2}$"));
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    if (value.isEmpty())
        return false;
    // The field names the part; "Author:" and "Artist:" may name it in brackets.
    const QString part = name == u"words" || name == u"lyricist"   ? QStringLiteral("words")
                         : name == u"music" || name == u"composer" ? QStringLiteral("music")
                                                                   : QString();
    // For Author and Artist the part stays empty unless authorsOf found one in brackets; a part
    // authorsOf did find is never replaced by the field's.
    if (name == u"author" || name == u"artist" || !part.isEmpty()) {
        QList<SongAuthor> authors = authorsOf(value);
        for (SongAuthor &author : authors) {
            if (author.part.isEmpty())
                author.part = part;
        }
        details->authors += authors;
        // With no author read, false sends the whole line to the notes.
        return !authors.isEmpty();
    }
    if (name == u"copyright" && details->copyright.isEmpty()) {
        details->copyright = value;
        return true;
    }
    // The match runs whatever the name; only a CCLI field uses it, and only the first number is
    // kept.
    if (const QRegularExpressionMatch number = ccli.match(value);
        name == u"ccli" && number.hasMatch() && details->ccliNumber.isEmpty()) {
        details->ccliNumber = number.captured(1);
        return true;
    }
    // Songbooks add up across lines, so each "Songbook:" line may add entries.
    if (name == u"songbook") {
        const QList<SongbookEntry> books = songbooksOf(value);
        details->songbooks += books;
        return !books.isEmpty();
    }
    // "120 bpm" gives 120. A number outside MinTempo to MaxTempo falls through to false.
    if (const QRegularExpressionMatch beats = tempo.match(value);
        name == u"tempo" && beats.hasMatch() && beats.captured(1).toInt() >= MinTempo &&
        beats.captured(1).toInt() <= MaxTempo) {
        details->tempo = beats.captured(1).toInt();
        return true;
    }
    // Only a plain "3/4" form matches; "6/8 feel" goes to the notes.
    if (name == u"time" && time.match(value).hasMatch() && details->timeSignature.isEmpty()) {
        details->timeSignature = value;
        return true;
    }
    // With no check for an earlier value, a later Year line replaces an earlier one.
    if (name == u"year" && year.match(value).hasMatch()) {
        details->year = value.toInt();
        return true;
    }
    // Album and every value that failed its test above end here.
    return false;
}

// A chord line: each chord at its column, one space after the chord before when that runs past.
QString chordLine(const QList<ChordAt> &chords)
{
    QString line;
    for (const ChordAt &chord : chords) {
        // Traced: G at 0, Am at 1, D at 10 gives "G", then "G " plus "Am" (the space because Am's
        // column is already taken), then padding to column 10 gives "G Am      D". The first chord
        // never gets a leading space.
        if (!line.isEmpty() && line.size() >= chord.column)
            line += u' ';
        line = line.leftJustified(chord.column) + chord.chord;
    }
    return line;
}

// Close to a chord line but holding a token that is no chord: worth a word in the preview.
QString almostChords(QStringView line)
{
    const QList<ChordAt> tokens = lineTokens(line);
    QStringList strangers;
    for (const ChordAt &token : tokens) {
        if (!isChord(token.chord) && !isBarMark(token.chord))
            strangers.append(token.chord);
    }
    // Bar marks count neither way. "G D Hello C" has 4 tokens, 1 stranger: reported. "Hello there
    // G" has 2 of 3: no report, since more than half are strangers.
    if (tokens.size() < 2 || strangers.size() * 2 > tokens.size() ||
        strangers.size() == tokens.size())
        return {};
    // The caller wraps the result in quotes, so two strangers read "A", "B".
    return strangers.join(QStringLiteral("\", \""));
}

} // namespace

ExchangeSong readChordText(const QString &text)
{
    ExchangeSong song;
    const QStringList read = text.split(u'\n');

    // Fields are taken out wherever they stand; the title is the first line of words, unless
    // that line stands under chords (the song proper has begun). The lines kept are copied, as
    // taking each field out of the list would move all lines after it.
    QStringList lines;
    lines.reserve(read.size());
    bool underChords = false;
    bool searching = true;
    for (const QString &raw : read) {
        // Every test and every kept line below uses this text, with trailing space removed and
        // tabs expanded.
        const QString line = expandTabs(trimmedRight(raw));
        // Field lines are dropped from the kept lines wherever they stand, even among the verses.
        if (const QRegularExpressionMatch field = headerField(line); field.hasMatch()) {
            const QString name = field.captured(1).toLower();
            const QString value = field.captured(2).trimmed();
            bool number = false;
            // Capo must be a whole number from 0 to 11. "Capo: 12" and "Capo: two" fall through,
            // readDetail refuses them, and they go to the notes as "Capo: 12".
            const int capo = value.toInt(&number);
            // Only the first title is kept. A later "Title:" line, or one after a title taken from
            // the first line of words, goes to the notes. A later Key line replaces an earlier
            // one.
            if (name == u"title" && song.title.isEmpty())
                song.title = value;
            else if (name == u"key")
                song.key = value;
            else if (name == u"capo" && number && capo >= 0 && capo <= 11)
                song.capo = capo;
            else if (name == u"notes" && !value.isEmpty())
                song.notes.append(value);
            else if (!value.isEmpty() && !readDetail(name, value, &song.details))
                song.notes.append((name == u"ccli" ? QStringLiteral("CCLI")
                                                   : name.left(1).toUpper() + name.sliced(1)) +
                                  QStringLiteral(": ") + value);
            continue;
        }
        if (searching && !song.title.isEmpty())
            searching = false; // a "Title:" line named it
        // Blank lines and labels are passed over while searching. "Amazing Grace", a blank line,
        // then "G C" and its words: the first line is the title. A chord line first ("G C", then
        // "Amazing grace"): the title stays empty and those words stay in the song.
        if (searching && !line.isEmpty() && sectionLabel(line).isEmpty()) {
            if (isChordLine(line)) {
                underChords = true;
            } else {
                searching = false;
                if (!underChords) {
                    song.title = line.trimmed();
                    // The title line is not kept among the song's lines.
                    continue;
                }
            }
        }
        lines.append(line);
    }

    SongSection section;
    // A blank line right after another, or right after a label, adds no empty section. A label
    // alone still makes a section.
    const auto finishSection = [&] {
        if (!section.label.isEmpty() || !section.lines.isEmpty())
            song.sections.append(section);
        section = {};
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty()) {
            finishSection();
            continue;
        }
        if (const QString label = sectionLabel(line); !label.isEmpty()) {
            finishSection();
            section.label = label;
            continue;
        }
        if (!isChordLine(line)) {
            // i + 1 counts only kept lines. Once fields or a title line were taken out, it is not
            // the line's number in the text.
            if (const QString strangers = almostChords(line); !strangers.isEmpty())
                song.problems.append(QStringLiteral("Line %1 looks like chords, but \"%2\" is "
                                                    "not a chord: it stays words.")
                                         .arg(i + 1)
                                         .arg(strangers));
            section.lines.append({line, {}});
            continue;
        }
        SongLine paired{{}, lineTokens(line)};
        // A chord line takes the next line as its words only when that line is words. Before a
        // blank line, a label or another chord line, it stands alone with empty words; ++i keeps
        // the words from being read again.
        const bool wordsFollow = i + 1 < lines.size() && !lines.at(i + 1).isEmpty() &&
                                 !isChordLine(lines.at(i + 1)) &&
                                 sectionLabel(lines.at(i + 1)).isEmpty();
        if (wordsFollow)
            paired.words = lines.at(++i);
        section.lines.append(paired);
    }
    // Closes the last section, as the text need not end in a blank line.
    finishSection();
    return song;
}

QString writeChordText(const ExchangeSong &song)
{
    QString out;
    const auto field = [&out](const char *name, const QString &value) {
        out += QLatin1String(name) + QStringLiteral(": ") + value + u'\n';
    };
    // The title is written even when empty; reading "Title: " back leaves the title empty.
    field("Title", song.title);
    if (!song.key.isEmpty())
        field("Key", song.key);
    if (song.capo > 0)
        field("Capo", QString::number(song.capo));
    const SongDetailValues &details = song.details;
    // One line per author, so each keeps its own part.
    for (const SongAuthor &author : details.authors)
        field("Author", authorsText({author}));
    if (!details.copyright.isEmpty())
        field("Copyright", details.copyright);
    if (!details.ccliNumber.isEmpty())
        field("CCLI", details.ccliNumber);
    for (const SongbookEntry &book : details.songbooks)
        field("Songbook", songbookText(book));
    if (details.tempo > 0)
        field("Tempo", QString::number(details.tempo));
    if (!details.timeSignature.isEmpty())
        field("Time", details.timeSignature);
    if (details.year > 0)
        field("Year", QString::number(details.year));
    // A field holds one line, so each non-blank line of a note becomes its own Notes field; read
    // back, each line becomes a separate note.
    for (const QString &note : song.notes) {
        for (const QString &line : note.split(u'\n')) {
            if (!line.trimmed().isEmpty())
                field("Notes", line.trimmed());
        }
    }
    for (const SongSection &section : song.sections) {
        // The blank line ends the section before it when the text is read back.
        out += u'\n';
        if (!section.label.isEmpty())
            out += u'[' + section.label + QStringLiteral("]\n");
        for (const SongLine &line : section.lines) {
            if (!line.chords.isEmpty())
                out += chordLine(line.chords) + u'\n';
            // A chord line with no words writes only the chords. A line without chords writes its
            // words even when they are empty.
            if (!line.words.isEmpty() || line.chords.isEmpty())
                out += line.words + u'\n';
        }
    }
    return out;
}
