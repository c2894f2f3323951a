// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordGrammar.h"

#include <array>

namespace {

constexpr int TabWidth = 8;

bool isAccidental(QChar c)
{
    // A lower-case "b" is read as a flat only here, right after a root letter or where an
    // accidental may stand.
    return c == u'#' || c == u'b' || c == u'♯' || c == u'♭';
}

// Reads a note (letter and accidental) at pos; false when there is none.
bool readNote(QStringView text, qsizetype &pos)
{
    // Only upper-case A to G start a note; on failure pos is left where it was.
    if (pos >= text.size() || text[pos] < u'A' || text[pos] > u'G')
        return false;
    ++pos;
    // At most one accidental: in "C##" the second "#" is left for the later parts, which need a
    // digit after it.
    if (pos < text.size() && isAccidental(text[pos]))
        ++pos;
    return true;
}

// Reads the first of words found at pos; false when none is there.
template <std::size_t N>
bool readOneOf(QStringView text, qsizetype &pos, const std::array<QStringView, N> &words)
{
    if (pos >= text.size())
        return false;
    // Most words differ in their first character, which is cheap to compare.
    for (const QStringView word : words) {
        // The first match wins, so a spelling must come before its own prefixes ("maj" before "ma"
        // before "m").
        if (text[pos] == word.front() && text.sliced(pos).startsWith(word)) {
            pos += word.size();
            return true;
        }
    }
    return false;
}

bool readDigits(QStringView text, qsizetype &pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos].isDigit())
        ++pos;
    return pos > start;
}

// One extension: a number, sus with an optional number, add/maj with a number, or an alteration
// (accidental, "+" or "-" and a number). Longer spellings are tried first.
bool readExtension(QStringView text, qsizetype &pos)
{
    static constexpr std::array<QStringView, 6> numbered = {u"add", u"maj", u"Maj",
                                                            u"ma",  u"M",   u"Δ"};
    const qsizetype start = pos;
    if (readDigits(text, pos))
        return true;
    if (text.sliced(pos).startsWith(u"sus")) {
        pos += 3;
        readDigits(text, pos);
        return true;
    }
    // "add", "maj" and the rest count only with digits after them: "add9" and "maj7" are read,
    // while "maj" alone falls through.
    if (readOneOf(text, pos, numbered) && readDigits(text, pos))
        return true;
    // readOneOf may have moved pos even when no digits followed.
    pos = start;
    // Alterations such as "b5", "#9", "+5" and "-9"; a lone sign without digits is not read.
    if (pos < text.size() && (isAccidental(text[pos]) || text[pos] == u'+' || text[pos] == u'-')) {
        ++pos;
        if (readDigits(text, pos))
            return true;
    }
    pos = start;
    return false;
}

// Extensions, each group in parentheses holding one or more separated by commas or spaces.
bool readExtensions(QStringView text, qsizetype &pos)
{
    while (pos < text.size()) {
        // "(b9,#11)": the first extension is required, then a comma may precede each one that
        // follows until ")".
        if (text[pos] == u'(') {
            ++pos;
            if (!readExtension(text, pos))
                return false;
            while (pos < text.size() && text[pos] != u')') {
                if (text[pos] == u',')
                    ++pos;
                if (!readExtension(text, pos))
                    return false;
            }
            // A group never closed, as in "(b9", fails the whole chord.
            if (pos >= text.size())
                return false;
            ++pos;
        } else if (text[pos] == u'/' && pos + 1 < text.size() && text[pos + 1].isDigit()) {
            // 6/9 is an extension, not a bass.
            ++pos;
            // In "6/9" the 6 is read as an extension and "/9" here; in "C/E" the letter is left
            // for the bass.
            readDigits(text, pos);
        } else if (!readExtension(text, pos)) {
            // A character that starts no extension ends them without failing; isChord then reads a
            // bass or requires the end.
            return true;
        }
    }
    return true;
}

} // namespace

bool isChord(QStringView token)
{
    static constexpr std::array<QStringView, 13> qualities = {
        u"maj", u"Maj", u"min", u"aug", u"dim", u"mi", u"ma", u"m", u"M", u"-", u"+", u"Δ", u"°"};
    qsizetype pos = 0;
    // A bare bass: the whole token must be the slash and one note.
    if (token.startsWith(u'/')) {
        pos = 1;
        return readNote(token, pos) && pos == token.size();
    }
    if (!readNote(token, pos))
        return false;
    // The half-diminished sign stands alone; otherwise a quality from the list is optional.
    if (pos < token.size() && token[pos] == u'ø')
        ++pos;
    else
        readOneOf(token, pos, qualities);
    if (!readExtensions(token, pos))
        return false;
    if (pos < token.size() && token[pos] == u'/') {
        ++pos;
        if (!readNote(token, pos))
            return false;
    }
    // Anything left over fails: "Chorus" reads "C" and stops at "h".
    return pos == token.size();
}

bool isBarMark(QStringView token)
{
    static constexpr std::array<QStringView, 7> marks = {u"|",   u"||",  u"|:",  u":|",
                                                         u":||", u"||:", u"N.C."};
    for (const QStringView mark : marks) {
        if (token == mark)
            return true;
    }
    // "x2" or "X12": an x followed only by digits; "x" alone and "xx" are refused.
    if (token.size() >= 2 && (token[0] == u'x' || token[0] == u'X')) {
        qsizetype pos = 1;
        return readDigits(token, pos) && pos == token.size();
    }
    return false;
}

QString expandTabs(QStringView line)
{
    if (!line.contains(u'\t'))
        return line.toString();
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        // The stop is reckoned from the expanded length, so "ab\tc" gets 6 spaces and "c" lands at
        // column 8.
        if (c == u'\t')
            out += QString(TabWidth - out.size() % TabWidth, u' ');
        else
            out += c;
    }
    return out;
}

QList<ChordAt> lineTokens(QStringView line)
{
    // Columns are those of the expanded text, so they match the words below as laid out with
    // 8-column tabs.
    const QString text = line.contains(u'\t') ? expandTabs(line) : line.toString();
    QList<ChordAt> tokens;
    qsizetype pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        const qsizetype start = pos;
        while (pos < text.size() && !text[pos].isSpace())
            ++pos;
        // Trailing spaces leave an empty run, which makes no token.
        if (pos > start)
            tokens.append({int(start), text.sliced(start, pos - start)});
    }
    return tokens;
}

bool isChordLine(QStringView line)
{
    // Bar marks alone, or an empty line, make no chord line.
    bool chord = false;
    for (const ChordAt &token : lineTokens(line)) {
        // "N.C." stands for a chord: a line holding only it is over its words.
        if (isChord(token.chord) || token.chord == u"N.C.")
            chord = true;
        else if (!isBarMark(token.chord))
            return false;
    }
    return chord;
}

bool LineToken::isChord() const
{
    // A token of a chord's shape that is not in the chord colour, such as the word "A" in a lyric,
    // stays a word.
    return chordColoured && ::isChord(text);
}

bool isChordLine(const QList<LineToken> &tokens)
{
    bool chord = false;
    for (const LineToken &token : tokens) {
        if (token.isChord())
            chord = true;
        else if (!token.chordColoured && !isBarMark(token.text))
            return false;
    }
    return chord;
}
