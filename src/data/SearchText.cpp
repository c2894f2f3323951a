// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchText.h"

#include "ChordColour.h"
#include "ChordGrammar.h"
#include "SongPanes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace {

// The longest query text read, and the most terms taken from it.
constexpr qsizetype MaxQueryLength = 256;
constexpr qsizetype MaxTerms = 16;

// Tokens shown before and after the first match in a snippet.
constexpr int SnippetBefore = 3;
constexpr int SnippetAfter = 7;

// The character as the tokenizer folds it: "" for a diacritic, lower case without accents.
void appendFolded(char32_t c, QString *out)
{
    if (c < 0x80) {
        out->append(QChar(char16_t(c >= 'A' && c <= 'Z' ? c + 32 : c)));
        return;
    }
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    for (const char32_t part : decomposed.toUcs4()) {
        if (QChar::category(part) == QChar::Mark_NonSpacing)
            continue;
        const char32_t lower = QChar::toLower(part);
        if (QChar::requiresSurrogates(lower)) {
            out->append(QChar(QChar::highSurrogate(lower)));
            out->append(QChar(QChar::lowSurrogate(lower)));
        } else {
            out->append(QChar(char16_t(lower)));
        }
    }
}

bool isTokenCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Other_PrivateUse ||
           QChar::category(c) == QChar::Mark_NonSpacing;
}

// Reads the token that starts at or after *at into token and moves *at past it; false at the end.
bool nextToken(const QString &text, qsizetype *at, SearchToken *token)
{
    const qsizetype n = text.size();
    qsizetype i = *at;
    bool inToken = false;
    while (i < n) {
        const qsizetype start = i;
        char32_t c = text.at(i).unicode();
        ++i;
        if (QChar::isHighSurrogate(c) && i < n && text.at(i).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i++).unicode());
        if (!isTokenCharacter(c)) {
            if (inToken && !token->text.isEmpty())
                break;
            inToken = false;
            continue;
        }
        if (!inToken) {
            *token = SearchToken{{}, start, start};
            inToken = true;
        }
        appendFolded(c, &token->text);
        token->end = i;
    }
    *at = i;
    return inToken && !token->text.isEmpty();
}

// Moves *run on to the colour run in force at position at (-1: before the first run).
void runAt(const ColouredText &text, qsizetype at, qsizetype *run)
{
    while (*run + 1 < text.runs.size() && text.runs.at(*run + 1).start <= at)
        ++*run;
}

int colourOf(const ColouredText &text, qsizetype run)
{
    return run < 0 ? -1 : text.runs.at(run).colour;
}

// Whether any of the text from start to end is in the chord colour; run is in force at start.
bool hasChordColour(const ColouredText &text, qsizetype end, qsizetype run)
{
    if (isChordColour(colourOf(text, run)))
        return true;
    for (++run; run < text.runs.size() && text.runs.at(run).start < end; ++run) {
        if (isChordColour(text.runs.at(run).colour))
            return true;
    }
    return false;
}

// The tokens of the line from start to end, split at spaces and where the chord colour begins or
// ends; run is in force at start.
QList<LineToken> colouredTokens(const ColouredText &text, qsizetype start, qsizetype end,
                                qsizetype run)
{
    const auto chordColouredAt = [&text, &run](qsizetype at) {
        runAt(text, at, &run);
        return isChordColour(colourOf(text, run));
    };
    QList<LineToken> tokens;
    for (qsizetype i = start; i < end;) {
        if (text.text.at(i).isSpace()) {
            ++i;
            continue;
        }
        const bool chordColoured = chordColouredAt(i);
        qsizetype stop = i + 1;
        while (stop < end && !text.text.at(stop).isSpace() &&
               chordColouredAt(stop) == chordColoured)
            ++stop;
        tokens.append({int(i - start), text.text.sliced(i, stop - i), chordColoured});
        i = stop;
    }
    return tokens;
}

bool readsAsChords(const QList<LineToken> &tokens)
{
    return !tokens.isEmpty() &&
           (isChordLine(tokens) || std::all_of(tokens.cbegin(), tokens.cend(),
                                               [](const LineToken &t) { return t.chordColoured; }));
}

// Sorts the lines of one pane into words and chords, numbering them on from *lineNumber.
void addSearchLines(const ColouredText &text, int *lineNumber, QStringList *words, QString *chords)
{
    qsizetype run = -1;
    qsizetype start = 0;
    const qsizetype size = text.text.size();
    while (start <= size) {
        qsizetype end = text.text.indexOf(u'\n', start);
        if (end < 0)
            end = size;
        runAt(text, start, &run);
        const QStringView line = QStringView(text.text).sliced(start, end - start);
        // Most lines have nothing in the chord colour: they are words without a closer look.
        if (hasChordColour(text, end, run) && readsAsChords(colouredTokens(text, start, end, run)))
            *chords += QString::number(*lineNumber) + u'\t' + line.toString() + u'\n';
        else
            words->append(line.toString());
        ++*lineNumber;
        start = end + 1;
    }
}

bool termAt(const QList<SearchToken> &tokens, qsizetype at, const QStringList &term)
{
    if (at + term.size() > tokens.size())
        return false;
    const qsizetype last = term.size() - 1;
    for (qsizetype k = 0; k < last; ++k) {
        if (tokens.at(at + k).text != term.at(k))
            return false;
    }
    return tokens.at(at + last).text.startsWith(term.at(last));
}

} // namespace

QString songPlainWords(const QString &words)
{
    const SongPanes panes = splitSongWords(words);
    const QString left = rtfPlainText(panes.left);
    return panes.right.isEmpty() ? left : left + u'\n' + rtfPlainText(panes.right);
}

SearchWords songSearchWords(const QString &words)
{
    const SongPanes panes = splitSongWords(words);
    QStringList lines;
    QString chords;
    int lineNumber = 0;
    addSearchLines(rtfColouredText(panes.left), &lineNumber, &lines, &chords);
    if (!panes.right.isEmpty())
        addSearchLines(rtfColouredText(panes.right), &lineNumber, &lines, &chords);
    return {lines.join(u'\n'), chords};
}

QString withChordLines(const QString &words, const QString &chords)
{
    // Words of none but chord lines are no line at all.
    QStringList lines = words.isEmpty() && !chords.isEmpty() ? QStringList() : words.split(u'\n');
    for (const QStringView entry : QStringView(chords).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = entry.indexOf(u'\t');
        bool number = false;
        const qsizetype at = tab < 0 ? -1 : entry.first(tab).toInt(&number);
        if (number && at >= 0)
            lines.insert(std::min(at, lines.size()), entry.sliced(tab + 1).toString());
    }
    return lines.join(u'\n');
}

QList<SearchToken> searchTokens(const QString &text)
{
    QList<SearchToken> tokens;
    qsizetype i = 0;
    SearchToken token;
    while (nextToken(text, &i, &token))
        tokens.append(token);
    return tokens;
}

SearchTerms parseSearchText(const QString &text)
{
    SearchTerms terms;
    const QString bounded = text.left(MaxQueryLength);
    QString clean;
    clean.reserve(bounded.size());
    for (const QChar c : bounded)
        clean.append(c.category() == QChar::Other_Control ? QChar(u' ') : c);
    const auto addTerm = [&terms](const QString &part) {
        QStringList term;
        for (const SearchToken &token : searchTokens(part))
            term.append(token.text);
        if (!term.isEmpty() && terms.size() < MaxTerms)
            terms.append(term);
    };
    qsizetype i = 0;
    while (i < clean.size()) {
        if (clean.at(i) == u'"') {
            qsizetype end = clean.indexOf(u'"', i + 1);
            if (end < 0)
                end = clean.size();
            addTerm(clean.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (clean.at(i).isSpace()) {
            ++i;
        } else {
            qsizetype end = i;
            while (end < clean.size() && !clean.at(end).isSpace() && clean.at(end) != u'"')
                ++end;
            addTerm(clean.mid(i, end - i));
            i = end;
        }
    }
    return terms;
}

QString ftsExpression(const SearchTerms &terms)
{
    QStringList parts;
    for (const QStringList &term : terms) {
        QString quoted = term.join(u' ');
        quoted.replace(u'"', QLatin1String("\"\""));
        parts.append(u'"' + quoted + QLatin1String("\" *"));
    }
    return parts.join(u' ');
}

bool containsTerm(const QList<SearchToken> &tokens, const QStringList &term)
{
    for (qsizetype at = 0; at < tokens.size(); ++at) {
        if (termAt(tokens, at, term))
            return true;
    }
    return false;
}

bool startsWithTerm(const QList<SearchToken> &tokens, const QStringList &term)
{
    return termAt(tokens, 0, term);
}

QStringList typedPhrase(const SearchTerms &terms)
{
    QStringList phrase;
    for (const QStringList &term : terms)
        phrase += term;
    return phrase;
}

QString foundSnippet(const QString &plain, const SearchTerms &terms)
{
    qsizetype longest = 0;
    for (const QStringList &term : terms)
        longest = std::max(longest, term.size());
    // Tokens are read only as far as the first match and the words after it: the words of a
    // page's songs are long, and the match is usually near their start.
    QList<SearchToken> tokens;
    qsizetype read = 0;
    bool more = true;
    const auto readUpTo = [&](qsizetype count) {
        SearchToken token;
        while (more && tokens.size() < count) {
            more = nextToken(plain, &read, &token);
            if (more)
                tokens.append(token);
        }
    };
    for (qsizetype at = 0;; ++at) {
        readUpTo(at + longest);
        if (at >= tokens.size())
            return {};
        for (const QStringList &term : terms) {
            if (!termAt(tokens, at, term))
                continue;
            const qsizetype first = std::max<qsizetype>(0, at - SnippetBefore);
            const qsizetype wanted = at + term.size() + SnippetAfter;
            readUpTo(wanted + 1);
            const qsizetype last = std::min<qsizetype>(tokens.size() - 1, wanted - 1);
            QString piece =
                plain.mid(tokens.at(first).begin, tokens.at(last).end - tokens.at(first).begin)
                    .simplified();
            if (first > 0)
                piece.prepend(QChar(0x2026));
            if (last < tokens.size() - 1)
                piece.append(QChar(0x2026));
            return piece;
        }
    }
}
