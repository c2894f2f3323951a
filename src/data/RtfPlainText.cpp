// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfPlainText.h"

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

// A control word and the one UTF-16 character it puts into the text.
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
constexpr qsizetype MaxColours = 1024;
constexpr int MaxDepth = 256;

// ASCII only, since RTF control words are made of ASCII letters alone; QChar::isLetter would also
// accept other scripts.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// std::binary_search needs SkippedDestinations kept sorted; an entry out of order can make lookups
// miss.
bool isSkipped(std::string_view word)
{
    return std::binary_search(SkippedDestinations.begin(), SkippedDestinations.end(), word);
}

// The state of one brace group. Opening a group copies its parent's state and closing it restores
// the parent's. colour is a packed colour value taken from the colour table, or -1 for the
// default.
struct Group
{
    bool skip = false;
    bool hidden = false;
    bool colourTable = false;
    int uc = 1;
    int colour = -1;
};

// m_in refers to the caller's string, so the reader must not outlive the text it reads.
class PlainTextReader
{
public:
    explicit PlainTextReader(const QString &rtf) : m_in(rtf) {}

    ColouredText read()
    {
        // A guess at the output size to spare regrowth, since markup usually makes up much of an
        // RTF file.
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
                if (shown()) {
                    noteColour();
                    m_out.append(QStringView(m_in).sliced(i, end - i));
                } else if (m_stack.back().colourTable) {
                    endColours(QStringView(m_in).sliced(i, end - i).count(u';'));
                }
                i = end;
            }
        }
        return {m_out, m_runs};
    }

private:
    // A \* or pending fallback only applies within the group where it appears, so both end at any
    // brace.
    void openGroup()
    {
        m_fallbackLeft = 0;
        m_ignorable = false;
        if (m_stack.size() >= MaxDepth)
            ++m_overflow;
        else
            m_stack.append(m_stack.back());
    }

    // Overflowed levels are closed first, so each '}' matches the innermost '{'. The base group is
    // never removed, so an extra '}' changes nothing.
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
        // A hex escape names one byte of the code page. \'e9 gives U+00E9, while bytes 0x80 to
        // 0x9F go through Cp1252High, so \'93 reads its entry 0x13.
        if (d == u'\'') {
            const int hi = i + 1 < n ? hexValue(m_in.at(i + 1)) : -1;
            const int lo = i + 2 < n ? hexValue(m_in.at(i + 2)) : -1;
            if (hi >= 0 && lo >= 0) {
                const int byte = hi * 16 + lo;
                put(byte >= 0x80 && byte < 0xA0 ? QChar(Cp1252High[byte - 0x80])
                                                : QChar(char16_t(byte)));
                return i + 3;
            }
            // A malformed escape consumes only the hex digits that are there, and the rest is read
            // as text.
            return hi >= 0 ? i + 2 : i + 1;
        }
        // A control symbol is the backslash and one non-letter character.
        if (!isAsciiLetter(d)) {
            symbol(d);
            return i + 1;
        }
        const qsizetype start = i;
        while (i < n && isAsciiLetter(m_in.at(i)))
            ++i;
        // Control words are ASCII letters, at most 32 of them count; no allocation per word.
        char word[32];
        // A name longer than 32 letters keeps only its first 32, and all its letters are still
        // consumed.
        const qsizetype length = std::min<qsizetype>(i - start, 32);
        for (qsizetype k = 0; k < length; ++k)
            word[k] = char(m_in.at(start + k).unicode());
        bool negative = false;
        // A '-' is part of the parameter only when a digit follows it.
        if (i + 1 < n && m_in.at(i) == u'-' && isAsciiDigit(m_in.at(i + 1))) {
            negative = true;
            ++i;
        }
        bool hasParam = false;
        qint64 value = 0;
        int digits = 0;
        while (i < n && isAsciiDigit(m_in.at(i))) {
            // Only the first 10 digits count, which a qint64 holds without overflow; the value is
            // then clamped to int's maximum.
            if (digits++ < 10)
                value = value * 10 + (m_in.at(i).unicode() - u'0');
            hasParam = true;
            ++i;
        }
        // One space after a control word is its delimiter, not text.
        if (i < n && m_in.at(i) == u' ')
            ++i;
        value = std::min<qint64>(value, std::numeric_limits<int>::max());
        const int param = int(negative ? -value : value);
        const std::string_view name(word, size_t(length));
        if (name == "bin") {
            m_fallbackLeft = 0;
            // \bin is followed by param bytes of raw data, which are skipped, but never past the
            // end of the input.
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
        // \* marks the next control word as an ignorable destination; controlWord() consumes the
        // mark.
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
        // The mark is cleared before any early return, so it only ever applies to this word.
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        Group &g = m_stack.back();
        if (name == "colortbl") {
            // The colour table's text is not shown, but its entries are still collected through
            // colourPart() and endColours().
            g.skip = true;
            g.colourTable = true;
            return;
        }
        if (g.colourTable) {
            colourPart(name, param);
            return;
        }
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
        // std::lower_bound needs NamedCharacters kept in sorted order.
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
            // \v hides text and \v0 shows it again.
            g.hidden = !hasParam || param != 0;
        } else if (name == "plain") {
            g.hidden = false;
            g.colour = -1;
        } else if (name == "cf") {
            // An index outside the table that has been read falls back to the default colour.
            g.colour = param >= 0 && param < m_colours.size() ? m_colours.at(param) : -1;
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
        // Text inside groups nested beyond MaxDepth is never shown, whatever the group state says.
        return m_overflow == 0 && !g.skip && !g.hidden;
    }

    void put(QChar c)
    {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        if (shown()) {
            noteColour();
            m_out.append(c);
        } else if (c == u';' && m_stack.back().colourTable) {
            endColours(1);
        }
    }

    // A colour table entry is its red, green and blue, or nothing (the default colour).
    void colourPart(std::string_view name, int value)
    {
        // Red takes the low byte, green the next and blue the third, so an entry is packed as
        // 0xBBGGRR.
        const int shift = name == "red" ? 0 : name == "green" ? 8 : name == "blue" ? 16 : -1;
        if (shift < 0)
            return;
        // A -1 (no colour given yet) becomes 0 before the part is ORed in. \red255\green128 gives
        // 255 | (128 << 8) = 0x80FF.
        m_entry = std::max(m_entry, 0) | (std::clamp(value, 0, 255) << shift);
    }

    void endColours(qsizetype count)
    {
        // Each ';' stores the current entry and resets it to -1, so ";;" adds two default entries.
        // Entries past MaxColours are dropped.
        for (qsizetype k = 0; k < count && m_colours.size() < MaxColours; ++k) {
            m_colours.append(m_entry);
            m_entry = -1;
        }
    }

    void noteColour()
    {
        const int colour = m_stack.back().colour;
        // A new run starts at the current output length only when the colour changes. Output in
        // the default colour before any run has been noted adds none.
        if (colour != (m_runs.isEmpty() ? -1 : m_runs.back().colour))
            m_runs.append({m_out.size(), colour});
    }

    const QString &m_in;
    QString m_out;
    QList<ColourRun> m_runs;
    QList<int> m_colours;
    int m_entry = -1;
    // The stack starts with one base group that closeGroup() never removes, so m_stack.back()
    // always exists.
    QList<Group> m_stack{Group()};
    int m_overflow = 0;
    int m_fallbackLeft = 0;
    bool m_ignorable = false;
};

} // namespace

ColouredText rtfColouredText(const QString &rtf)
{
    // Text that does not start as RTF is returned unchanged, with no colour runs.
    if (!rtf.startsWith(QLatin1String("{\\rtf")))
        return {rtf, {}};
    return PlainTextReader(rtf).read();
}

QString rtfPlainText(const QString &rtf)
{
    return rtfColouredText(rtf).text;
}
