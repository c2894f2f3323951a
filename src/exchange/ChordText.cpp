#include "ChordText.h"

#include "SongLines.h"

#include <QRegularExpression>

namespace {

// "Key: G" and its kind; no match for other lines.
QRegularExpressionMatch headerField(QStringView line)
{
    static const QRegularExpression field(
        QStringLiteral("^\\s*(title|key|capo|tempo|artist|composer|lyricist|author|words|"
                       "music|copyright|album|year|time|ccli)\\s*:\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    return field.match(line);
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
    if (tokens.size() < 2 || strangers.size() * 2 > tokens.size() ||
        strangers.size() == tokens.size())
        return {};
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
        const QString line = expandTabs(trimmedRight(raw));
        if (const QRegularExpressionMatch field = headerField(line); field.hasMatch()) {
            const QString name = field.captured(1).toLower();
            const QString value = field.captured(2).trimmed();
            bool number = false;
            const int capo = value.toInt(&number);
            if (name == u"title" && song.title.isEmpty())
                song.title = value;
            else if (name == u"key")
                song.key = value;
            else if (name == u"capo" && number && capo >= 0 && capo <= 11)
                song.capo = capo;
            else if (name == u"ccli")
                song.notes.append(QStringLiteral("CCLI: ") + value);
            else
                song.notes.append(name.left(1).toUpper() + name.sliced(1) + QStringLiteral(": ") +
                                  value);
            continue;
        }
        if (searching && !song.title.isEmpty())
            searching = false; // a "Title:" line named it
        if (searching && !line.isEmpty() && sectionLabel(line).isEmpty()) {
            if (isChordLine(line)) {
                underChords = true;
            } else {
                searching = false;
                if (!underChords) {
                    song.title = line.trimmed();
                    continue;
                }
            }
        }
        lines.append(line);
    }

    SongSection section;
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
            if (const QString strangers = almostChords(line); !strangers.isEmpty())
                song.problems.append(QStringLiteral("Line %1 looks like chords, but \"%2\" is "
                                                    "not a chord: it stays words.")
                                         .arg(i + 1)
                                         .arg(strangers));
            section.lines.append({line, {}});
            continue;
        }
        SongLine paired{{}, lineTokens(line)};
        const bool wordsFollow = i + 1 < lines.size() && !lines.at(i + 1).isEmpty() &&
                                 !isChordLine(lines.at(i + 1)) &&
                                 sectionLabel(lines.at(i + 1)).isEmpty();
        if (wordsFollow)
            paired.words = lines.at(++i);
        section.lines.append(paired);
    }
    finishSection();
    return song;
}
