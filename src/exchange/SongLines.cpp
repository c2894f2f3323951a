// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongLines.h"

#include <QRegularExpression>

QString trimmedRight(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.first(end).toString();
}

qsizetype sectionCharacters(const SongSection &section)
{
    qsizetype characters = section.label.size();
    for (const SongLine &line : section.lines) {
        // The line's break counts too: a million empty lines are no small song.
        characters += 1 + line.words.size();
        for (const ChordAt &chord : line.chords)
            characters += chord.chord.size();
    }
    return characters;
}

QString sectionLabel(QStringView line)
{
    const QStringView text = line.trimmed();
    // "[]" is too short to be a label; "[G]" or "[|]" is a chord or bar line and gives no label.
    if (text.size() > 2 && text.startsWith(u'[') && text.endsWith(u']')) {
        const QStringView inside = text.sliced(1, text.size() - 2).trimmed();
        if (!inside.isEmpty() && !inside.contains(u'[') && !inside.contains(u']') &&
            !isChord(inside) && !isBarMark(inside))
            return inside.toString();
        return {};
    }
    static const QRegularExpression named(
        QStringLiteral("^((verse|chorus|refrain|bridge|pre-chorus|prechorus|intro|outro|ending|"
                       "tag|interlude|instrumental|coda)( \\d+)?):?$"),
        QRegularExpression::CaseInsensitiveOption);
    // The longest name with a number and colon is short; most lines of words are not.
    constexpr qsizetype LongestName = 16;
    // The length check comes before the match; "Instrumental 12:" is the longest at 16.
    if (text.size() > LongestName)
        return {};
    const QRegularExpressionMatch match = named.match(text);
    // Group 1 leaves out the colon, so "Chorus 2:" gives "Chorus 2".
    return match.hasMatch() ? match.captured(1) : QString();
}

SongLine inlineChordLine(QStringView line, int lineNumber, QStringList *problems)
{
    SongLine result;
    result.words.reserve(line.size());
    result.chords.reserve(line.count(u'['));
    // Chords may not overlap: in "[G][C]word", G takes column 0 and sets this to 2, so the words
    // are padded with two spaces and C takes column 2, giving words "  word".
    int freeColumn = 0; // the first column the next chord may take
    qsizetype pos = 0;
    while (pos < line.size()) {
        const qsizetype open = line.indexOf(u'[', pos);
        if (open < 0) {
            result.words += line.sliced(pos);
            break;
        }
        result.words += line.sliced(pos, open - pos);
        const qsizetype close = line.indexOf(u']', open);
        if (close < 0) {
            problems->append(QStringLiteral("Line %1: a \"[\" is not closed; the rest of the "
                                            "line stays words.")
                                 .arg(lineNumber));
            result.words += line.sliced(open);
            break;
        }
        const QStringView inside = line.sliced(open + 1, close - open - 1).trimmed();
        if (isChord(inside) || isBarMark(inside)) {
            if (result.words.size() < freeColumn)
                result.words += QString(freeColumn - result.words.size(), u' ');
            const int column = int(result.words.size());
            result.chords.append({column, inside.toString()});
            freeColumn = column + int(inside.size()) + 1;
        } else {
            // Bracketed text that is no chord is kept with its brackets, so no words are lost.
            problems->append(QStringLiteral("Line %1: \"[%2]\" is not a chord and stays words.")
                                 .arg(lineNumber)
                                 .arg(inside));
            result.words += line.sliced(open, close - open + 1);
        }
        pos = close + 1;
    }
    result.words = trimmedRight(result.words);
    return result;
}

QString bracketedLine(const SongLine &line)
{
    QString text = line.words;
    // Chords are inserted from the last one back, so an insertion never shifts the column of a
    // chord still to come; this relies on columns rising, as inlineChordLine gives them. "  word"
    // with G at 0 and C at 2 gives "[G]  [C]word".
    for (qsizetype i = line.chords.size() - 1; i >= 0; --i) {
        const ChordAt &chord = line.chords.at(i);
        // A chord can lie past the words' end once trailing spaces are trimmed, so the text is
        // padded out to its column.
        if (text.size() < chord.column)
            text += QString(chord.column - text.size(), u' ');
        text.insert(chord.column, u'[' + chord.chord + u']');
    }
    return text;
}
