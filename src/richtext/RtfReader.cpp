// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>

// The reader walks the bytes once. Text is gathered into runs of one character format and each run
// goes into the document with one cursor call; paragraphs become blocks. Bytes of \'xx escapes and
// 8-bit text are collected and decoded together, so that a double-byte character split into a lead
// byte escape and a literal trail byte decodes as one.
//
// \line, \row, \sect and \page end a block just as \par does: the document's plain text then has
// exactly one line per block, which is what positions in the plain text count on. Tables become
// text: a row is a line, its cells separated by tabs.
//
// A paragraph takes the paragraph formatting in effect at its end (its \par); the last paragraph
// takes that in effect where the document closes. Hidden text (\v) is left out; its paragraph ends
// are kept.

namespace {

// Groups nested deeper than this share their parent's state; real documents stay far below it.
constexpr int MaxDepth = 256;
// Control words are at most 32 letters and parameters fit in 32 bits; longer ones are read but cut.
constexpr int MaxWordLength = 32;
constexpr int MaxDigits = 10;
constexpr int MaxFallbackCount = 16;
constexpr int DefaultHalfPoints = 24;
constexpr size_t MaxDecoders = 16;
constexpr qsizetype MaxFormats = 32;
// Word's own limit; it also keeps copying a paragraph's tab stops cheap on hostile input.
constexpr qsizetype MaxTabStops = 64;

enum class Dest : quint8
{
    Text,
    Skip,
    FontTable,
    ColourTable
};

struct CharState
{
    int font = -1;
    int halfPoints = DefaultHalfPoints;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    bool operator==(const CharState &) const = default;
};

struct TabStop
{
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
    bool operator==(const TabStop &) const = default;
};

// Measures in twips, as the file has them.
struct ParagraphState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    QList<TabStop> tabs;
    bool operator==(const ParagraphState &) const = default;
};

bool isPlain(const ParagraphState &para)
{
    return para == ParagraphState{};
}

struct Group
{
    CharState chr;
    ParagraphState para;
    Dest dest = Dest::Text;
    int uc = 1;
    bool upr = false; // an \upr group: its ANSI text is skipped for the \ud alternative
};

struct Font
{
    QString name;
    int codePage = 0; // 0: the document's code page
};

// Windows code page of a font character set (\fcharset); 0 means the document's code page.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 78:
        return 932;
    case 79:
        return 949;
    case 80:
        return 936;
    case 81:
        return 950;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 932:
        return "windows-31j";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 10001:
        return "windows-31j";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10029:
        return "x-mac-centraleurroman";
    case 10081:
        return "x-mac-turkish";
    case 20127:
        return "US-ASCII";
    case 65001:
        return "UTF-8";
    default:
        break;
    }
    if (codePage >= 28591 && codePage <= 28605)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    if (codePage == 874)
        return "windows-874";
    return "IBM" + QByteArray::number(codePage);
}

// Printable ASCII other than RTF's own braces and backslash: text that stands for itself. A table,
// for the reader asks it of nearly every byte of the words.
constexpr std::array<bool, 256> plainTextBytes = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b <= 0x7E; ++b)
        plain[b] = b != '{' && b != '}' && b != '\\';
    return plain;
}();

bool isPlainText(char c)
{
    return plainTextBytes[uchar(c)];
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class Kind : quint8
{
    Unknown,
    SkipDestination,
    FontTable,
    ColourTable,
    UnicodeAlternative,
    UnicodePair,
    NestedTableProperties,
    Binary,
    Break,
    Tab,
    Cell,
    Unicode,
    FallbackCount,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Colour,
    Plain,
    DefaultFont,
    CodePage,
    MacCodePage,
    PcCodePage,
    PcaCodePage,
    Charset,
    FontCodePage,
    Red,
    Green,
    Blue,
    Character,
    Hidden,
    ParagraphDefault,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    TabRight,
    TabCentre,
    TabDecimal,
    TabPosition
};

struct Keyword
{
    std::string_view name;
    Kind kind;
    char16_t character = 0; // what a Kind::Character word stands for
};

// The control words the reader acts on, sorted by name. Destinations whose content is not
// document text are skipped even when written without \*.
constexpr Keyword keywords[] = {
    {"aftnsep", Kind::SkipDestination},
    {"aftnsepc", Kind::SkipDestination},
    {"annotation", Kind::SkipDestination},
    {"ansicpg", Kind::CodePage},
    {"atnauthor", Kind::SkipDestination},
    {"atnid", Kind::SkipDestination},
    {"b", Kind::Bold},
    {"background", Kind::SkipDestination},
    {"bin", Kind::Binary},
    {"bkmkend", Kind::SkipDestination},
    {"bkmkstart", Kind::SkipDestination},
    {"blue", Kind::Blue},
    {"bullet", Kind::Character, 0x2022},
    {"cell", Kind::Cell},
    {"cf", Kind::Colour},
    {"colorschememapping", Kind::SkipDestination},
    {"colortbl", Kind::ColourTable},
    {"cpg", Kind::FontCodePage},
    {"datastore", Kind::SkipDestination},
    {"deff", Kind::DefaultFont},
    {"docvar", Kind::SkipDestination},
    {"emdash", Kind::Character, 0x2014},
    {"emspace", Kind::Character, 0x2003},
    {"endash", Kind::Character, 0x2013},
    {"enspace", Kind::Character, 0x2002},
    {"f", Kind::Font},
    {"falt", Kind::SkipDestination},
    {"fchars", Kind::SkipDestination},
    {"fcharset", Kind::Charset},
    {"fi", Kind::FirstIndent},
    {"filetbl", Kind::SkipDestination},
    {"fldinst", Kind::SkipDestination},
    {"fonttbl", Kind::FontTable},
    {"footer", Kind::SkipDestination},
    {"footerf", Kind::SkipDestination},
    {"footerl", Kind::SkipDestination},
    {"footerr", Kind::SkipDestination},
    {"footnote", Kind::SkipDestination},
    {"fs", Kind::FontSize},
    {"ftnsep", Kind::SkipDestination},
    {"ftnsepc", Kind::SkipDestination},
    {"generator", Kind::SkipDestination},
    {"green", Kind::Green},
    {"header", Kind::SkipDestination},
    {"headerf", Kind::SkipDestination},
    {"headerl", Kind::SkipDestination},
    {"headerr", Kind::SkipDestination},
    {"i", Kind::Italic},
    {"info", Kind::SkipDestination},
    {"latentstyles", Kind::SkipDestination},
    {"lchars", Kind::SkipDestination},
    {"ldblquote", Kind::Character, 0x201C},
    {"levelnumbers", Kind::SkipDestination},
    {"leveltext", Kind::SkipDestination},
    {"li", Kind::LeftIndent},
    {"line", Kind::Break},
    {"list", Kind::SkipDestination},
    {"listlevel", Kind::SkipDestination},
    {"listname", Kind::SkipDestination},
    {"listoverridetable", Kind::SkipDestination},
    {"listpicture", Kind::SkipDestination},
    {"listtable", Kind::SkipDestination},
    {"lquote", Kind::Character, 0x2018},
    {"mac", Kind::MacCodePage},
    {"mmathPr", Kind::SkipDestination},
    {"nestcell", Kind::Cell},
    {"nestrow", Kind::Break},
    {"nesttableprops", Kind::NestedTableProperties},
    {"nonesttables", Kind::SkipDestination},
    {"nonshppict", Kind::SkipDestination},
    {"objclass", Kind::SkipDestination},
    {"objdata", Kind::SkipDestination},
    {"page", Kind::Break},
    {"panose", Kind::SkipDestination},
    {"par", Kind::Break},
    {"pard", Kind::ParagraphDefault},
    {"pc", Kind::PcCodePage},
    {"pca", Kind::PcaCodePage},
    {"pgdsctbl", Kind::SkipDestination},
    {"pict", Kind::SkipDestination},
    {"plain", Kind::Plain},
    {"pn", Kind::SkipDestination},
    {"pntxta", Kind::SkipDestination},
    {"pntxtb", Kind::SkipDestination},
    {"protusertbl", Kind::SkipDestination},
    {"qc", Kind::AlignCentre},
    {"qj", Kind::AlignJustify},
    {"ql", Kind::AlignLeft},
    {"qmspace", Kind::Character, 0x2005},
    {"qr", Kind::AlignRight},
    {"rdblquote", Kind::Character, 0x201D},
    {"red", Kind::Red},
    {"revtbl", Kind::SkipDestination},
    {"ri", Kind::RightIndent},
    {"row", Kind::Break},
    {"rquote", Kind::Character, 0x2019},
    {"rsidtbl", Kind::SkipDestination},
    {"sa", Kind::SpaceAfter},
    {"sb", Kind::SpaceBefore},
    {"sect", Kind::Break},
    {"shpinst", Kind::SkipDestination},
    {"stylesheet", Kind::SkipDestination},
    {"tab", Kind::Tab},
    {"tc", Kind::SkipDestination},
    {"template", Kind::SkipDestination},
    {"themedata", Kind::SkipDestination},
    {"tqc", Kind::TabCentre},
    {"tqdec", Kind::TabDecimal},
    {"tqr", Kind::TabRight},
    {"tx", Kind::TabPosition},
    {"txe", Kind::SkipDestination},
    {"u", Kind::Unicode},
    {"uc", Kind::FallbackCount},
    {"ud", Kind::UnicodeAlternative},
    {"ul", Kind::Underline},
    {"uld", Kind::Underline},
    {"uldash", Kind::Underline},
    {"uldashd", Kind::Underline},
    {"uldashdd", Kind::Underline},
    {"uldb", Kind::Underline},
    {"ulhwave", Kind::Underline},
    {"ulldash", Kind::Underline},
    {"ulnone", Kind::UnderlineNone},
    {"ulth", Kind::Underline},
    {"ulthd", Kind::Underline},
    {"ulthdash", Kind::Underline},
    {"ulthdashd", Kind::Underline},
    {"ulthdashdd", Kind::Underline},
    {"ulthldash", Kind::Underline},
    {"ululdbwave", Kind::Underline},
    {"ulw", Kind::Underline},
    {"ulwave", Kind::Underline},
    {"upr", Kind::UnicodePair},
    {"userprops", Kind::SkipDestination},
    {"v", Kind::Hidden},
    {"xe", Kind::SkipDestination},
    {"xmlnstbl", Kind::SkipDestination},
    {"xmlopen", Kind::SkipDestination},
};
static_assert(std::is_sorted(std::begin(keywords), std::end(keywords),
                             [](const Keyword &a, const Keyword &b) { return a.name < b.name; }));

// Where the words of each first letter begin in the table, and where the last letter's end: a
// lookup looks only at its letter's words.
constexpr std::array<int, 27> letterStarts = [] {
    std::array<int, 27> starts{};
    int k = 0;
    for (int letter = 0; letter < 26; ++letter) {
        starts[letter] = k;
        while (k < int(std::size(keywords)) && keywords[k].name[0] == 'a' + letter)
            ++k;
    }
    starts[26] = k;
    return starts;
}();
static_assert(letterStarts[26] == int(std::size(keywords)), "every word begins with a-z");

Keyword lookup(QByteArrayView word)
{
    const std::string_view name(word.data(), size_t(word.size()));
    if (name.empty() || name[0] < 'a' || name[0] > 'z')
        return {name, Kind::Unknown};
    const int letter = name[0] - 'a';
    const Keyword *first = keywords + letterStarts[letter];
    const Keyword *last = keywords + letterStarts[letter + 1];
    // A letter has a few dozen words at most; most differ in length, which is cheaper to compare.
    const Keyword *it = std::find_if(first, last, [name](const Keyword &k) {
        return k.name.size() == name.size() && k.name == name;
    });
    return it != last ? *it : Keyword{name, Kind::Unknown};
}

class Reader
{
public:
    // rawUtf8: 8-bit text in rtf is UTF-8 (it was text before), not bytes of the code page.
    Reader(const QByteArray &rtf, QTextDocument *doc, bool rawUtf8, int pointsAdded)
        : m_in(rtf), m_cursor(doc), m_rawUtf8(rawUtf8), m_pointsAdded(pointsAdded)
    {}
    void run(qsizetype start);

private:
    Group &top() { return m_stack.back(); }
    void openGroup();
    void closeGroup();
    void controlWord(const Keyword &word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void hexByte(uchar b);
    void textChar(const QString &c);
    void unicodeChar(int value);
    void put(QChar c);
    void putText(QStringView text);
    void append(QChar c);
    bool canTakePlainText() const;
    bool markupFollows(qsizetype at);
    void appendPlain(QLatin1StringView text);
    void endParagraph();
    void applyParagraphs(const ParagraphState &last);
    void flushBytes();
    void flushRun();
    void flushFontName();
    void commitFont();
    void commitColour();
    int codePage() const;
    QStringDecoder &decoder(int codePage);
    const QTextCharFormat &charFormat(const CharState &chr);

    const QByteArray &m_in;
    QTextCursor m_cursor;
    const bool m_rawUtf8;
    const int m_pointsAdded;
    QList<Group> m_stack;
    int m_overflow = 0;
    bool m_ignorable = false;
    int m_fallbackLeft = 0;
    bool m_cellPending = false;
    qsizetype m_nextMarkup = -1; // the first '{' or '\\' at or after the last place asked about

    int m_docCodePage = 1252;
    int m_defaultFont = -1;
    QHash<int, Font> m_fonts;
    QList<std::optional<QColor>> m_colours;
    std::map<int, QStringDecoder> m_decoders;
    QList<std::pair<CharState, QTextCharFormat>> m_formats;
    // Paragraphs (numbered from 0) whose formatting is not the default, in order.
    QList<std::pair<int, ParagraphState>> m_paragraphs;
    int m_paragraphCount = 0;
    ParagraphState m_closingParagraph; // in effect where the document's group last closed
    QTextOption::TabType m_tabType = QTextOption::LeftTab; // of the next \tx

    int m_fontNumber = -1;
    int m_fontCodePage = 0;
    QByteArray m_fontName;
    QString m_fontNameText;
    int m_red = -1, m_green = -1, m_blue = -1;

    QByteArray m_bytes;
    QString m_run;
    CharState m_runFormat;
    char16_t m_highSurrogate = 0;
};

int Reader::codePage() const
{
    const auto font = m_fonts.constFind(m_stack.back().chr.font);
    if (font != m_fonts.constEnd() && font->codePage != 0)
        return font->codePage;
    return m_docCodePage;
}

QStringDecoder &Reader::decoder(int codePage)
{
    // A handful of code pages is all a real document uses; past that, broken input gets Western.
    if (m_decoders.size() >= MaxDecoders && !m_decoders.contains(codePage))
        codePage = 1252;
    auto it = m_decoders.find(codePage);
    if (it == m_decoders.end()) {
        QStringDecoder d(converterName(codePage).constData(), QStringConverter::Flag::Stateless);
        if (!d.isValid())
            d = QStringDecoder("windows-1252", QStringConverter::Flag::Stateless);
        it = m_decoders.emplace(codePage, std::move(d)).first;
    }
    return it->second;
}

void Reader::run(qsizetype start)
{
    // One edit block: the document settles its layout and signals once, not once per run.
    m_cursor.beginEditBlock();
    m_stack.reserve(MaxDepth);
    m_stack.append(Group{});
    const char *data = m_in.constData();
    const qsizetype n = m_in.size();
    qsizetype i = start;
    while (i < n) {
        const char c = data[i];
        if (c == '{') {
            ++i;
            openGroup();
        } else if (c == '}') {
            ++i;
            closeGroup();
            // Text after the document's last brace is trailing junk; markup after it means an
            // unbalanced brace inside the document, so reading goes on.
            if (m_stack.size() == 1 && m_overflow == 0 && !markupFollows(i))
                break;
        } else if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char d = data[i];
            if (isLetter(d)) {
                const qsizetype wordStart = i;
                while (i < n && isLetter(data[i]))
                    ++i;
                const QByteArrayView word(data + wordStart,
                                          std::min<qsizetype>(i - wordStart, MaxWordLength));
                bool negative = false;
                if (i + 1 < n && data[i] == '-' && isDigit(data[i + 1])) {
                    negative = true;
                    ++i;
                }
                bool hasParam = false;
                qint64 value = 0;
                int digits = 0;
                while (i < n && isDigit(data[i])) {
                    if (digits < MaxDigits)
                        value = value * 10 + (data[i] - '0');
                    ++digits;
                    hasParam = true;
                    ++i;
                }
                if (i < n && data[i] == ' ')
                    ++i;
                value = std::min<qint64>(value, std::numeric_limits<int>::max());
                const int param = int(negative ? -value : value);
                const Keyword keyword = lookup(word);
                if (keyword.kind == Kind::Binary) {
                    flushBytes();
                    const qsizetype skip = hasParam && param > 0 ? param : 0;
                    i += std::min(skip, n - i);
                    continue;
                }
                controlWord(keyword, hasParam, param);
            } else if (d == '\'') {
                ++i;
                const int hi = i < n ? hexValue(data[i]) : -1;
                const int lo = i + 1 < n ? hexValue(data[i + 1]) : -1;
                if (hi >= 0 && lo >= 0) {
                    i += 2;
                    hexByte(uchar(hi * 16 + lo));
                } else if (hi >= 0) {
                    ++i;
                }
            } else {
                ++i;
                controlSymbol(d);
            }
        } else {
            const Dest dest = top().dest;
            if (dest == Dest::Skip) {
                // Skipped content (pictures above all) is long: pass over it in one go.
                ++i;
                while (i < n && data[i] != '{' && data[i] != '}' && data[i] != '\\')
                    ++i;
                continue;
            }
            if (m_rawUtf8 && uchar(c) >= 0xC0) {
                const qsizetype length = uchar(c) >= 0xF0 ? 4 : uchar(c) >= 0xE0 ? 3 : 2;
                const qsizetype end = std::min(n, i + length);
                textChar(QString::fromUtf8(data + i, end - i));
                i = end;
                continue;
            }
            if (isPlainText(c) && canTakePlainText()) {
                // Words are most of a song: printable ASCII goes into the run in one go, as
                // textByte, put and append would take it character by character.
                qsizetype end = i + 1;
                while (end < n && isPlainText(data[end]))
                    ++end;
                appendPlain(QLatin1StringView(data + i, end - i));
                i = end;
                continue;
            }
            ++i;
            textByte(c);
        }
    }
    flushBytes();
    flushRun();
    applyParagraphs(m_stack.size() > 1 ? top().para : m_closingParagraph);
    m_cursor.endEditBlock();
}

void Reader::openGroup()
{
    flushBytes();
    m_fallbackLeft = 0;
    m_ignorable = false;
    if (m_stack.size() >= MaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.append(m_stack.back());
}

void Reader::closeGroup()
{
    flushBytes();
    m_fallbackLeft = 0;
    m_ignorable = false;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.size() <= 1)
        return;
    if (m_stack.size() == 2)
        m_closingParagraph = top().para;
    const Dest closing = top().dest;
    m_stack.removeLast();
    if (closing == Dest::FontTable)
        commitFont();
    else if (closing == Dest::ColourTable && (m_red >= 0 || m_green >= 0 || m_blue >= 0))
        commitColour();
}

void Reader::controlSymbol(char c)
{
    flushBytes();
    if (c == '*') {
        m_ignorable = true;
        return;
    }
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textByte(c);
        break;
    case '~':
        put(QChar(0x00A0));
        break;
    case '_':
        put(QChar(0x2011));
        break;
    case '\n':
    case '\r':
        endParagraph();
        break;
    case '\t':
        put(QLatin1Char('\t'));
        break;
    default:
        break; // \- optional hyphen, \: index entry, \| formula: no text
    }
}

void Reader::controlWord(const Keyword &word, bool hasParam, int param)
{
    flushBytes();
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    Group &g = top();

    // Destinations come first: they decide what the rest of the group is.
    switch (word.kind) {
    case Kind::FontTable:
        g.dest = Dest::FontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        m_fontNameText.clear();
        return;
    case Kind::ColourTable:
        g.dest = Dest::ColourTable;
        m_red = m_green = m_blue = -1;
        return;
    case Kind::UnicodeAlternative:
        // The Unicode alternative of an \upr group: read it in place of the ANSI text.
        if (m_stack.size() > 2 && m_stack.at(m_stack.size() - 2).upr)
            g.dest = m_stack.at(m_stack.size() - 3).dest;
        return;
    default:
        break;
    }
    if (g.dest == Dest::Skip)
        return;
    switch (word.kind) {
    case Kind::NestedTableProperties:
        return; // nested table rows end inside this group, which holds no text
    case Kind::UnicodePair:
        g.upr = true;
        g.dest = Dest::Skip;
        return;
    case Kind::SkipDestination:
        g.dest = Dest::Skip;
        return;
    default:
        break;
    }

    if (g.dest == Dest::FontTable) {
        if (word.kind == Kind::Font) {
            commitFont();
            m_fontNumber = param;
            m_fontCodePage = 0;
        } else if (word.kind == Kind::Charset) {
            m_fontCodePage = codePageOfCharset(param);
        } else if (word.kind == Kind::FontCodePage && hasParam && param > 0) {
            m_fontCodePage = param;
        } else if (word.kind == Kind::Unicode) {
            flushFontName();
            m_fontNameText += QChar(char16_t(param < 0 ? param + 65536 : param));
            m_fallbackLeft = g.uc;
        } else if (word.kind == Kind::FallbackCount) {
            g.uc = std::clamp(param, 0, MaxFallbackCount);
        } else if (ignorable) {
            g.dest = Dest::Skip;
        }
        return;
    }
    if (g.dest == Dest::ColourTable) {
        if (word.kind == Kind::Red)
            m_red = std::clamp(param, 0, 255);
        else if (word.kind == Kind::Green)
            m_green = std::clamp(param, 0, 255);
        else if (word.kind == Kind::Blue)
            m_blue = std::clamp(param, 0, 255);
        else if (ignorable)
            g.dest = Dest::Skip;
        return;
    }

    // Fallback characters of a \u count control words as one character each.
    if (m_fallbackLeft > 0 && word.kind != Kind::Unicode && word.kind != Kind::FallbackCount) {
        --m_fallbackLeft;
        return;
    }

    CharState &chr = g.chr;
    ParagraphState &para = g.para;
    const bool on = !hasParam || param != 0;
    const int twips = std::clamp(param, -MaxTwips, MaxTwips);
    switch (word.kind) {
    case Kind::Break:
        m_cellPending = false;
        endParagraph();
        break;
    case Kind::Tab:
        put(QLatin1Char('\t'));
        break;
    case Kind::Cell:
        m_cellPending = true;
        break;
    case Kind::Character:
        put(QChar(word.character));
        break;
    case Kind::Unicode:
        unicodeChar(param);
        break;
    case Kind::FallbackCount:
        g.uc = std::clamp(param, 0, MaxFallbackCount);
        break;
    case Kind::Font:
        chr.font = param;
        break;
    case Kind::FontSize:
        if (param > 0)
            chr.halfPoints = std::min(param, 3276);
        break;
    case Kind::Bold:
        chr.bold = on;
        break;
    case Kind::Italic:
        chr.italic = on;
        break;
    case Kind::Underline:
        chr.underline = on;
        break;
    case Kind::UnderlineNone:
        chr.underline = false;
        break;
    case Kind::Colour:
        chr.colour = param;
        break;
    case Kind::Hidden:
        chr.hidden = on;
        break;
    case Kind::ParagraphDefault:
        para = ParagraphState{};
        m_tabType = QTextOption::LeftTab;
        break;
    case Kind::AlignLeft:
        para.alignment = Qt::AlignLeft;
        break;
    case Kind::AlignCentre:
        para.alignment = Qt::AlignHCenter;
        break;
    case Kind::AlignRight:
        para.alignment = Qt::AlignRight;
        break;
    case Kind::AlignJustify:
        para.alignment = Qt::AlignJustify;
        break;
    case Kind::LeftIndent:
        para.leftIndent = twips;
        break;
    case Kind::RightIndent:
        para.rightIndent = twips;
        break;
    case Kind::FirstIndent:
        para.firstIndent = twips;
        break;
    case Kind::SpaceBefore:
        para.spaceBefore = std::max(twips, 0);
        break;
    case Kind::SpaceAfter:
        para.spaceAfter = std::max(twips, 0);
        break;
    case Kind::TabRight:
        m_tabType = QTextOption::RightTab;
        break;
    case Kind::TabCentre:
        m_tabType = QTextOption::CenterTab;
        break;
    case Kind::TabDecimal:
        m_tabType = QTextOption::DelimiterTab;
        break;
    case Kind::TabPosition:
        if (para.tabs.size() < MaxTabStops)
            para.tabs.append({std::max(twips, 0), m_tabType});
        m_tabType = QTextOption::LeftTab;
        break;
    case Kind::Plain:
        chr = CharState{};
        chr.font = m_defaultFont;
        break;
    case Kind::DefaultFont:
        m_defaultFont = param;
        chr.font = param;
        break;
    case Kind::CodePage:
        if (param > 0)
            m_docCodePage = param;
        break;
    case Kind::MacCodePage:
        m_docCodePage = 10000;
        break;
    case Kind::PcCodePage:
        m_docCodePage = 437;
        break;
    case Kind::PcaCodePage:
        m_docCodePage = 850;
        break;
    default:
        if (ignorable)
            g.dest = Dest::Skip;
        break;
    }
}

void Reader::textByte(char c)
{
    const Dest dest = top().dest;
    if (dest == Dest::FontTable) {
        if (m_fallbackLeft > 0)
            --m_fallbackLeft;
        else if (c == ';')
            commitFont();
        else if (uchar(c) >= 0x20)
            m_fontName.append(c);
        return;
    }
    if (dest == Dest::ColourTable) {
        if (c == ';')
            commitColour();
        return;
    }
    if (dest != Dest::Text)
        return;
    if (m_fallbackLeft > 0) {
        if (c != '\r' && c != '\n') {
            --m_fallbackLeft;
        }
        return;
    }
    const uchar b = uchar(c);
    if (b >= 0x80 || !m_bytes.isEmpty()) {
        if (b == '\r' || b == '\n')
            return;
        m_bytes.append(c);
        return;
    }
    if (b == '\t')
        put(QLatin1Char('\t'));
    else if (b >= 0x20)
        put(QLatin1Char(c));
}

void Reader::hexByte(uchar b)
{
    const Dest dest = top().dest;
    if (dest == Dest::FontTable) {
        if (m_fallbackLeft > 0)
            --m_fallbackLeft;
        else
            m_fontName.append(char(b));
        return;
    }
    if (dest != Dest::Text)
        return;
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    m_bytes.append(char(b));
}

// One character of text that was text before it became bytes: a single character for \uc.
void Reader::textChar(const QString &c)
{
    const Dest dest = top().dest;
    if (dest == Dest::FontTable) {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
        } else {
            flushFontName();
            m_fontNameText += c;
        }
        return;
    }
    if (dest != Dest::Text)
        return;
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    flushBytes();
    putText(c);
}

void Reader::unicodeChar(int value)
{
    if (value < 0)
        value += 65536;
    if (value >= 0 && value <= 0xFFFF) {
        put(QChar(char16_t(value)));
    } else if (value > 0xFFFF && value <= 0x10FFFF) {
        const char32_t ucs4 = char32_t(value);
        put(QChar(QChar::highSurrogate(ucs4)));
        put(QChar(QChar::lowSurrogate(ucs4)));
    }
    m_fallbackLeft = top().uc;
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = decoder(codePage())(m_bytes);
    m_bytes.clear();
    putText(text);
}

void Reader::putText(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
            put(c);
    }
}

void Reader::put(QChar c)
{
    if (top().dest != Dest::Text)
        return;
    if (top().chr.hidden && c != QChar::ParagraphSeparator)
        return;
    if (m_cellPending) {
        m_cellPending = false;
        append(QLatin1Char('\t'));
    }
    // Surrogates come in pairs; a lone half becomes the replacement character.
    if (m_highSurrogate) {
        const QChar high(m_highSurrogate);
        m_highSurrogate = 0;
        if (c.isLowSurrogate()) {
            append(high);
            append(c);
            return;
        }
        append(QChar(QChar::ReplacementCharacter));
    }
    if (c.isHighSurrogate()) {
        m_highSurrogate = c.unicode();
        return;
    }
    const char16_t u = c.unicode();
    if (u < 0x20 && u != '\t')
        return;
    // Characters the document treats as structure or that are no characters at all.
    if (c.isLowSurrogate() || u == 0xFFFE || u == 0xFFFF || (u >= 0xFDD0 && u <= 0xFDEF) ||
        u == QChar::LineSeparator)
        c = u == QChar::LineSeparator ? QChar(QChar::ParagraphSeparator)
                                      : QChar(QChar::ReplacementCharacter);
    append(c);
}

void Reader::append(QChar c)
{
    const CharState &chr = top().chr;
    if (!(chr == m_runFormat) && !m_run.isEmpty())
        flushRun();
    m_runFormat = chr;
    m_run.append(c);
    if (c == QChar::ParagraphSeparator) {
        if (!isPlain(top().para))
            m_paragraphs.append({m_paragraphCount, top().para});
        ++m_paragraphCount;
    }
}

// Whether a brace or a backslash comes at or after the place. The answer is kept: closing braces
// may come many times at the top of a broken document.
bool Reader::markupFollows(qsizetype at)
{
    if (m_nextMarkup < at) {
        const char *begin = m_in.constData();
        const char *end = begin + m_in.size();
        m_nextMarkup =
            std::find_if(begin + at, end, [](char c) { return c == '{' || c == '\\'; }) - begin;
    }
    return m_nextMarkup < m_in.size();
}

// Whether text bytes now would go into the run unchanged, one character each.
bool Reader::canTakePlainText() const
{
    const Group &g = m_stack.back();
    return g.dest == Dest::Text && !g.chr.hidden && m_fallbackLeft == 0 && m_bytes.isEmpty() &&
           !m_cellPending && !m_highSurrogate;
}

void Reader::appendPlain(QLatin1StringView text)
{
    const CharState &chr = top().chr;
    if (!(chr == m_runFormat) && !m_run.isEmpty())
        flushRun();
    m_runFormat = chr;
    m_run.append(text);
}

QTextBlockFormat blockFormat(const ParagraphState &para)
{
    QTextBlockFormat f;
    if (para.alignment != Qt::AlignLeft)
        f.setAlignment(para.alignment);
    if (para.leftIndent != 0)
        f.setLeftMargin(para.leftIndent / double(TwipsPerUnit));
    if (para.rightIndent != 0)
        f.setRightMargin(para.rightIndent / double(TwipsPerUnit));
    if (para.firstIndent != 0)
        f.setTextIndent(para.firstIndent / double(TwipsPerUnit));
    if (para.spaceBefore != 0)
        f.setTopMargin(para.spaceBefore / double(TwipsPerUnit));
    if (para.spaceAfter != 0)
        f.setBottomMargin(para.spaceAfter / double(TwipsPerUnit));
    if (!para.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        tabs.reserve(para.tabs.size());
        for (const TabStop &tab : para.tabs) {
            const QChar delimiter =
                tab.type == QTextOption::DelimiterTab ? QLatin1Char('.') : QChar();
            tabs.append(QTextOption::Tab(tab.twips / double(TwipsPerUnit), tab.type, delimiter));
        }
        f.setTabPositions(tabs);
    }
    return f;
}

// Blocks are made by inserting text, which would copy a block's format into the blocks split
// from it; so formats are set once all blocks exist.
void Reader::applyParagraphs(const ParagraphState &last)
{
    if (!isPlain(last))
        m_paragraphs.append({m_paragraphCount, last});
    auto next = m_paragraphs.cbegin();
    int number = 0;
    for (QTextBlock b = m_cursor.document()->begin(); b.isValid() && next != m_paragraphs.cend();
         b = b.next(), ++number) {
        if (next->first == number) {
            QTextCursor(b).setBlockFormat(blockFormat(next->second));
            ++next;
        }
    }
}

void Reader::endParagraph()
{
    if (top().dest != Dest::Text)
        return;
    put(QChar::ParagraphSeparator);
}

void Reader::flushRun()
{
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        m_run.append(QChar(QChar::ReplacementCharacter));
    }
    if (m_run.isEmpty())
        return;
    const QTextCharFormat &format = charFormat(m_runFormat);
    // The first block takes the first text's format, as the blocks after it take theirs.
    if (m_cursor.position() == 0)
        m_cursor.setBlockCharFormat(format);
    m_cursor.insertText(m_run, format);
    m_run.resize(0);
}

// A song switches between a few formats many times: each is made once.
const QTextCharFormat &Reader::charFormat(const CharState &chr)
{
    for (const auto &[state, format] : std::as_const(m_formats)) {
        if (state == chr)
            return format;
    }
    if (m_formats.size() >= MaxFormats)
        m_formats.removeFirst();
    QTextCharFormat f;
    const auto font = m_fonts.constFind(chr.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        f.setFontFamilies({font->name});
    f.setFontPointSize(chr.halfPoints / 2.0 + m_pointsAdded);
    f.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chr.italic);
    f.setFontUnderline(chr.underline);
    if (chr.colour >= 0 && chr.colour < m_colours.size() && m_colours.at(chr.colour))
        f.setForeground(*m_colours.at(chr.colour));
    m_formats.append({chr, f});
    return m_formats.constLast().second;
}

void Reader::flushFontName()
{
    if (m_fontName.isEmpty())
        return;
    m_fontNameText += decoder(m_fontCodePage != 0 ? m_fontCodePage : m_docCodePage)(m_fontName);
    m_fontName.clear();
}

void Reader::commitFont()
{
    m_formats.clear();
    flushFontName();
    if (m_fontNumber >= 0 && !m_fonts.contains(m_fontNumber)) {
        Font font;
        m_fontNameText.removeIf([](QChar c) {
            return c.unicode() < 0x20 || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator;
        });
        font.name = m_fontNameText.trimmed();
        font.codePage = m_fontCodePage;
        m_fonts.insert(m_fontNumber, font);
    }
    m_fontNumber = -1;
    m_fontCodePage = 0;
    m_fontNameText.clear();
}

void Reader::commitColour()
{
    m_formats.clear();
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_colours.append(std::nullopt);
    else
        m_colours.append(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
    m_red = m_green = m_blue = -1;
}

// Where the RTF starts: "{\rtf" at the beginning, after a little leading noise at most.
qsizetype rtfStart(const QByteArray &rtf)
{
    constexpr qsizetype MaxNoise = 16;
    const qsizetype at = rtf.indexOf("{\\rtf");
    return at >= 0 && at <= MaxNoise ? at : -1;
}

// Text that is not RTF: UTF-8 when it is valid UTF-8, else the Windows Western code page. Control
// characters other than tabs and line ends are dropped, as the reader drops them from RTF.
QString plainText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QStringDecoder("windows-1252")(bytes);
    text.removeIf([](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
               c != QLatin1Char('\r');
    });
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == 0xFFFE || u == 0xFFFF || (u >= 0xFDD0 && u <= 0xFDEF))
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

bool read(const QByteArray &rtf, QTextDocument *doc, bool rawUtf8, int pointsAdded)
{
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    const qsizetype start = rtfStart(rtf);
    if (start < 0) {
        doc->setPlainText(plainText(rtf));
    } else {
        Reader reader(rtf, doc, rawUtf8, pointsAdded);
        reader.run(start);
    }
    doc->setUndoRedoEnabled(undo);
    return start >= 0;
}

} // namespace

bool readRtf(const QByteArray &rtf, QTextDocument *doc)
{
    return read(rtf, doc, false, 0);
}

bool readRtf(const QString &rtf, QTextDocument *doc, int pointsAdded)
{
    return read(rtf.toUtf8(), doc, true, pointsAdded);
}
