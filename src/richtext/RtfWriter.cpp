// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rtf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

// The writer walks the document's blocks and format runs once and writes only what changes between
// runs, and a paragraph's formatting only where it differs from the paragraph before. The font and
// colour tables come first in the file, so they are gathered on the way and put in front of the
// body at the end.

namespace {

// Font size in half-points, so this is 12 points; it is used when neither the run nor the
// document's default font gives a size.
constexpr int DefaultHalfPoints = 24;

// A run's character formatting as table indices: font indexes m_fonts, and colour is a colour
// table index where 0 is the table's empty automatic entry.
struct Style
{
    int font = 0;
    int halfPoints = DefaultHalfPoints;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Scales by TwipsPerUnit, clamps into [least, MaxTwips] before rounding, so with least 0 a
// negative spacing becomes 0.
int twips(qreal units, int least)
{
    return qRound(std::clamp(units * TwipsPerUnit, double(least), double(MaxTwips)));
}

// A paragraph's formatting as the control words that give it after \pard.
QByteArray paragraphWords(const QTextBlockFormat &f)
{
    QByteArray words;
    const Qt::Alignment alignment = f.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is tested first, so a centre flag wins over right or justify; left alignment writes
    // nothing because \pard already resets it.
    if (alignment & Qt::AlignHCenter)
        words += "\\qc";
    else if (alignment & Qt::AlignRight)
        words += "\\qr";
    else if (alignment & Qt::AlignJustify)
        words += "\\qj";
    // A zero value is left out because \pard already resets each of these measures to zero.
    const auto measure = [&words](const char *word, qreal units, int least) {
        const int value = twips(units, least);
        if (value != 0)
            words += word + QByteArray::number(value);
    };
    measure("\\li", f.leftMargin(), -MaxTwips);
    measure("\\ri", f.rightMargin(), -MaxTwips);
    measure("\\fi", f.textIndent(), -MaxTwips);
    measure("\\sb", f.topMargin(), 0);
    measure("\\sa", f.bottomMargin(), 0);
    // The tab type word has to come before its \tx; a left tab needs only the \tx.
    for (const QTextOption::Tab &tab : f.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            words += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            words += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            words += "\\tqdec";
        words += "\\tx" + QByteArray::number(twips(tab.position, 0));
    }
    return words;
}

class Writer
{
public:
    explicit Writer(const QTextDocument *doc) : m_doc(doc) {}
    QByteArray run();

private:
    Style styleOf(const QTextCharFormat &f);
    void writeStyle(const Style &s);
    void writeText(QStringView text);

    const QTextDocument *m_doc;
    QStringList m_fonts;
    QList<QRgb> m_colours;
    QByteArray m_out;
    Style m_current;
    // Starts empty, so a first paragraph with no formatting writes no words.
    QByteArray m_paragraph; // the words of the paragraph written last
};

Style Writer::styleOf(const QTextCharFormat &f)
{
    Style s;
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() || families.first().isEmpty()
                               ? m_doc->defaultFont().family()
                               : families.first();
    // A family gets its index from its first use. For example, runs in A, B, A get \f0, \f1, \f0,
    // which makes the first family used the \deff0 default.
    s.font = int(m_fonts.indexOf(family));
    if (s.font < 0) {
        s.font = int(m_fonts.size());
        m_fonts.append(family);
    }
    const qreal points =
        f.fontPointSize() > 0 ? f.fontPointSize() : m_doc->defaultFont().pointSizeF();
    s.halfPoints = points > 0 ? qRound(points * 2) : DefaultHalfPoints;
    // Any weight above Medium counts as bold, so DemiBold and heavier write \b.
    s.bold = f.fontWeight() > QFont::Medium;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    if (f.foreground().style() != Qt::NoBrush) {
        // Alpha is forced to opaque so colours differing only in alpha share one table entry.
        const QRgb rgb = f.foreground().color().rgb() | 0xFF000000u;
        qsizetype at = m_colours.indexOf(rgb);
        if (at < 0) {
            at = m_colours.size();
            m_colours.append(rgb);
        }
        // Plus one skips the automatic entry 0; a run with no foreground brush keeps colour 0.
        s.colour = int(at) + 1;
    }
    return s;
}

// Emits only the words that differ from the previous run, followed by a space so the following
// text is not read as part of the last word.
void Writer::writeStyle(const Style &s)
{
    QByteArray words;
    if (s.font != m_current.font)
        words += "\\f" + QByteArray::number(s.font);
    if (s.halfPoints != m_current.halfPoints)
        words += "\\fs" + QByteArray::number(s.halfPoints);
    if (s.bold != m_current.bold)
        words += s.bold ? "\\b" : "\\b0";
    if (s.italic != m_current.italic)
        words += s.italic ? "\\i" : "\\i0";
    if (s.underline != m_current.underline)
        words += s.underline ? "\\ul" : "\\ulnone";
    if (s.colour != m_current.colour)
        words += "\\cf" + QByteArray::number(s.colour);
    if (!words.isEmpty())
        m_out += words + ' ';
    m_current = s;
}

void Writer::writeText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            m_out += '\\';
            m_out += char(u);
        } else if (u == '\t') {
            m_out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
            // Both separators become \line, so a separator inside a fragment never starts a new
            // RTF paragraph.
            m_out += "\\line ";
        } else if (u >= 0x20 && u < 0x7f) {
            // Other control characters below 0x20 are dropped.
            m_out += char(u);
        } else if (u >= 0x7f) {
            m_out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

QByteArray Writer::run()
{
    // The tables come first in the file, so the body is written into its own buffer.
    m_out.reserve(m_doc->characterCount() + 256);
    // Impossible values force the first run to write its font, size and colour; bold, italic and
    // underline start false, matching \plain.
    m_current.font = -1;
    m_current.halfPoints = -1;
    m_current.colour = -1;
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
        // \par separates blocks, so none follows the last one.
        if (block != m_doc->begin())
            m_out += "\\par\n";
        // The head's \pard starts the first paragraph.
        const QByteArray paragraph = paragraphWords(block.blockFormat());
        if (paragraph != m_paragraph) {
            // The first block has no \pard of its own because the head ends with \pard\plain.
            m_out += (block == m_doc->begin() ? paragraph : "\\pard" + paragraph) + ' ';
            m_paragraph = paragraph;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            writeStyle(styleOf(fragment.charFormat()));
            writeText(fragment.text());
        }
    }
    // Copied because m_out is reused below as scratch space for escaping font names.
    const QByteArray body = m_out;
    // An empty document still needs a font 0 for \deff0 to point at.
    if (m_fonts.isEmpty())
        m_fonts.append(m_doc->defaultFont().family());

    QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        head += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        m_out.clear();
        for (const QChar c : m_fonts.at(i)) {
            // A semicolon ends a font table entry, so inside a name it is written as a hex escape.
            if (c == QLatin1Char(';'))
                m_out += "\\'3b";
            else
                writeText(QStringView(&c, 1));
        }
        head += m_out + ";}";
    }
    // The bare semicolon is colour entry 0, the automatic colour that \cf0 selects.
    head += "}\n{\\colortbl;";
    for (const QRgb rgb : std::as_const(m_colours)) {
        head += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    }
    head += "}\n\\viewkind4\\pard\\plain ";
    return head + body + "}\n";
}

} // namespace

QByteArray writeRtf(const QTextDocument *doc)
{
    Writer writer(doc);
    return writer.run();
}
