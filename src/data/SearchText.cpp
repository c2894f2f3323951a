// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchText.h"

#include "SongPanes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace {

// Destinations whose content is not document text, skipped with or without \*; sorted.
constexpr std::array<std::string_view, 63> SkippedDestinations = {"aftnsep",
                                                                  "aftnsepc",
                                                                  "annotation",
                                                                  "atnauthor",
                                                                  "atnid",
                                                                  "background",
                                                                  "bkmkend",
                                                                  "bkmkstart",
                                                                  "colorschememapping",
                                                                  "colortbl",
                                                                  "datastore",
                                                                  "docvar",
                                                                  "falt",
                                                                  "fchars",
                                                                  "filetbl",
                                                                  "fldinst",
                                                                  "fonttbl",
                                                                  "footer",
                                                                  "footerf",
                                                                  "footerl",
                                                                  "footerr",
                                                                  "footnote",
                                                                  "ftnsep",
                                                                  "ftnsepc",
                                                                  "generator",
                                                                  "header",
                                                                  "headerf",
                                                                  "headerl",
                                                                  "headerr",
                                                                  "info",
                                                                  "latentstyles",
                                                                  "lchars",
                                                                  "levelnumbers",
                                                                  "leveltext",
                                                                  "list",
                                                                  "listlevel",
                                                                  "listname",
                                                                  "listoverridetable",
                                                                  "listpicture",
                                                                  "listtable",
                                                                  "nonesttables",
                                                                  "nonshppict",
                                                                  "objclass",
                                                                  "objdata",
                                                                  "panose",
                                                                  "pgdsctbl",
                                                                  "pict",
                                                                  "pn",
                                                                  "pntxta",
                                                                  "pntxtb",
                                                                  "protusertbl",
                                                                  "revtbl",
                                                                  "rsidtbl",
                                                                  "shpinst",
                                                                  "stylesheet",
                                                                  "tc",
                                                                  "template",
                                                                  "themedata",
                                                                  "txe",
                                                                  "userprops",
                                                                  "xe",
                                                                  "xmlnstbl",
                                                                  "xmlopen"};

struct Named
{
    std::string_view name;
    char16_t character;
};

// Control words that stand for one character; sorted.
constexpr std::array<Named, 18> NamedCharacters = {{{"bullet", 0x2022},
                                                    {"cell", u' '},
                                                    {"emdash", 0x2014},
                                                    {"emspace", 0x2003},
                                                    {"endash", 0x2013},
                                                    {"enspace", 0x2002},
                                                    {"ldblquote", 0x201C},
                                                    {"line", u'\n'},
                                                    {"lquote", 0x2018},
                                                    {"nestcell", u' '},
                                                    {"nestrow", u'\n'},
                                                    {"page", u'\n'},
                                                    {"par", u'\n'},
                                                    {"qmspace", 0x2005},
                                                    {"rdblquote", 0x201D},
                                                    {"row", u'\n'},
                                                    {"rquote", 0x2019},
                                                    {"sect", u'\n'}}};

// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr int MaxFallbackCount = 16;
constexpr int MaxDepth = 256;

// The longest query text read, and the most terms taken from it.
constexpr qsizetype MaxQueryLength = 256;
constexpr qsizetype MaxTerms = 16;

// Tokens shown before and after the first match in a snippet.
constexpr int SnippetBefore = 3;
constexpr int SnippetAfter = 7;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSkipped(std::string_view word)
{
    return std::binary_search(SkippedDestinations.begin(), SkippedDestinations.end(), word);
}

struct Group
{
    bool skip = false;
    bool hidden = false;
    int uc = 1;
};

class PlainTextReader
{
public:
    explicit PlainTextReader(const QString &rtf) : m_in(rtf) {}

    QString read()
    {
        m_out.reserve(m_in.size() / 2);
        const qsizetype n = m_in.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_in.at(i);
            if (c == u'{') {
                ++i;
                openGroup();
            } else if (c == u'}') {
                ++i;
                closeGroup();
            } else if (c == u'\\') {
                i = controlAt(i + 1);
            } else if (c == u'\n' || c == u'\r') {
                ++i;
            } else if (m_fallbackLeft > 0) {
                ++i;
                put(c);
            } else {
                // Text up to the next markup or line end goes out in one piece.
                qsizetype end = i + 1;
                while (end < n && !isMarkupOrLineEnd(m_in.at(end)))
                    ++end;
                if (shown())
                    m_out.append(QStringView(m_in).sliced(i, end - i));
                i = end;
            }
        }
        return m_out;
    }

private:
    void openGroup()
    {
        m_fallbackLeft = 0;
        m_ignorable = false;
        if (m_stack.size() >= MaxDepth)
            ++m_overflow;
        else
            m_stack.append(m_stack.back());
    }

    void closeGroup()
    {
        m_fallbackLeft = 0;
        m_ignorable = false;
        if (m_overflow > 0)
            --m_overflow;
        else if (m_stack.size() > 1)
            m_stack.removeLast();
    }

    // Reads the control word or symbol that starts at i; returns where the input goes on.
    qsizetype controlAt(qsizetype i)
    {
        const qsizetype n = m_in.size();
        if (i >= n)
            return i;
        const QChar d = m_in.at(i);
        if (d == u'\'') {
            const int hi = i + 1 < n ? hexValue(m_in.at(i + 1)) : -1;
            const int lo = i + 2 < n ? hexValue(m_in.at(i + 2)) : -1;
            if (hi >= 0 && lo >= 0) {
                const int byte = hi * 16 + lo;
                put(byte >= 0x80 && byte < 0xA0 ? QChar(Cp1252High[byte - 0x80])
                                                : QChar(char16_t(byte)));
                return i + 3;
            }
            return hi >= 0 ? i + 2 : i + 1;
        }
        if (!isAsciiLetter(d)) {
            symbol(d);
            return i + 1;
        }
        const qsizetype start = i;
        while (i < n && isAsciiLetter(m_in.at(i)))
            ++i;
        // Control words are ASCII letters, at most 32 of them count; no allocation per word.
        char word[32];
        const qsizetype length = std::min<qsizetype>(i - start, 32);
        for (qsizetype k = 0; k < length; ++k)
            word[k] = char(m_in.at(start + k).unicode());
        bool negative = false;
        if (i + 1 < n && m_in.at(i) == u'-' && isAsciiDigit(m_in.at(i + 1))) {
            negative = true;
            ++i;
        }
        bool hasParam = false;
        qint64 value = 0;
        int digits = 0;
        while (i < n && isAsciiDigit(m_in.at(i))) {
            if (digits++ < 10)
                value = value * 10 + (m_in.at(i).unicode() - u'0');
            hasParam = true;
            ++i;
        }
        if (i < n && m_in.at(i) == u' ')
            ++i;
        value = std::min<qint64>(value, std::numeric_limits<int>::max());
        const int param = int(negative ? -value : value);
        const std::string_view name(word, size_t(length));
        if (name == "bin") {
            m_fallbackLeft = 0;
            return i + std::min<qsizetype>(hasParam && param > 0 ? param : 0, n - i);
        }
        controlWord(name, hasParam, param);
        return i;
    }

    static int hexValue(QChar c)
    {
        if (isAsciiDigit(c))
            return c.unicode() - u'0';
        if (c >= u'a' && c <= u'f')
            return c.unicode() - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c.unicode() - u'A' + 10;
        return -1;
    }

    void symbol(QChar c)
    {
        if (c == u'*') {
            m_ignorable = true;
            return;
        }
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        if (c == u'\\' || c == u'{' || c == u'}')
            put(c);
        else if (c == u'~')
            put(QChar(0x00A0));
        else if (c == u'_')
            put(QChar(0x2011));
        else if (c == u'\n' || c == u'\r')
            put(u'\n');
        else if (c == u'\t')
            put(u'\t');
    }

    void controlWord(std::string_view name, bool hasParam, int param)
    {
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        Group &g = m_stack.back();
        if (isSkipped(name) || name == "upr") {
            g.skip = true;
            return;
        }
        if (name == "ud") {
            g.skip = false;
            return;
        }
        if (m_fallbackLeft > 0 && name != "u" && name != "uc") {
            --m_fallbackLeft;
            return;
        }
        const auto named = std::lower_bound(
            NamedCharacters.begin(), NamedCharacters.end(), name,
            [](const Named &entry, std::string_view key) { return entry.name < key; });
        if (named != NamedCharacters.end() && named->name == name) {
            put(QChar(named->character));
        } else if (name == "tab") {
            put(u'\t');
        } else if (name == "u") {
            put(QChar(char16_t(param < 0 ? param + 65536 : param)));
            m_fallbackLeft = m_stack.back().uc;
        } else if (name == "uc") {
            g.uc = std::clamp(param, 0, MaxFallbackCount);
        } else if (name == "v") {
            g.hidden = !hasParam || param != 0;
        } else if (name == "plain") {
            g.hidden = false;
        } else if (ignorable) {
            // An unknown destination marked ignorable holds no document text.
            g.skip = true;
        }
    }

    static bool isMarkupOrLineEnd(QChar c)
    {
        return c == u'{' || c == u'}' || c == u'\\' || c == u'\n' || c == u'\r';
    }

    bool shown() const
    {
        const Group &g = m_stack.back();
        return m_overflow == 0 && !g.skip && !g.hidden;
    }

    void put(QChar c)
    {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        if (shown())
            m_out.append(c);
    }

    const QString &m_in;
    QString m_out;
    QList<Group> m_stack{Group()};
    int m_overflow = 0;
    int m_fallbackLeft = 0;
    bool m_ignorable = false;
};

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

QString rtfPlainText(const QString &rtf)
{
    if (!rtf.startsWith(QLatin1String("{\\rtf")))
        return rtf;
    return PlainTextReader(rtf).read();
}

QString songPlainWords(const QString &words)
{
    const SongPanes panes = splitSongWords(words);
    const QString left = rtfPlainText(panes.left);
    return panes.right.isEmpty() ? left : left + u'\n' + rtfPlainText(panes.right);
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
