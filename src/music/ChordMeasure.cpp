// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordMeasure.h"

#include <QHash>
#include <QRawFont>
#include <QTextBlock>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Fonts are measured at a large size and scaled, so that nothing is rounded.
constexpr int ReferencePixels = 1000;

// A font with the design advance of every character asked for so far: the font engine loads a
// glyph to give its advance, which would cost most of an import.
class MeasuredFont
{
public:
    MeasuredFont(const QString &family, bool bold)
    {
        QFont font(family);
        font.setBold(bold);
        font.setPixelSize(ReferencePixels);
        font.setHintingPreference(QFont::PreferNoHinting);
        m_font = QRawFont::fromFont(font);
    }

    double advance(char32_t character)
    {
        // Latin-1 from a table: almost every character of a song.
        if (character < Latin1) {
            double &known = m_latinAdvances[character];
            if (std::isnan(known))
                known = measuredAdvance(character);
            return known;
        }
        const auto known = m_advances.constFind(character);
        if (known != m_advances.constEnd())
            return *known;
        return m_advances[character] = measuredAdvance(character);
    }

    // What the font's kerning adds to the advance of left before right.
    double kerning(char32_t left, char32_t right)
    {
        if (left < Latin1 && right < Latin1) {
            double &known = m_latinKerning[left * Latin1 + right];
            if (std::isnan(known))
                known = measuredKerning(left, right);
            return known;
        }
        const quint64 pair = quint64(left) << 32 | right;
        const auto known = m_kerning.constFind(pair);
        if (known != m_kerning.constEnd())
            return *known;
        return m_kerning[pair] = measuredKerning(left, right);
    }

private:
    static constexpr char32_t Latin1 = 256;

    double measuredAdvance(char32_t character) const
    {
        const quint32 glyph = glyphOf(character);
        QPointF advance;
        if (!m_font.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics))
            return 0;
        return advance.x();
    }

    double measuredKerning(char32_t left, char32_t right)
    {
        const quint32 glyphs[] = {glyphOf(left), glyphOf(right)};
        QPointF advances[2];
        if (!m_font.advancesForGlyphIndexes(glyphs, advances, 2,
                                            QRawFont::UseDesignMetrics | QRawFont::KernedAdvances))
            return 0;
        return advances[0].x() - advance(left);
    }

    quint32 glyphOf(char32_t character) const
    {
        return m_font.glyphIndexesForString(QString::fromUcs4(&character, 1)).value(0);
    }

    QRawFont m_font;
    std::vector<double> m_latinAdvances = std::vector<double>(Latin1, std::nan(""));
    std::vector<double> m_latinKerning = std::vector<double>(Latin1 * Latin1, std::nan(""));
    QHash<char32_t, double> m_advances;
    QHash<quint64, double> m_kerning;
};

MeasuredFont &measuredFont(const QString &family, bool bold)
{
    // Asked for every piece of text measured, nearly always for the font asked for last. Each
    // thread keeps its own: an import converts its songs on a thread of its own.
    static thread_local QHash<QString, std::shared_ptr<MeasuredFont>> fonts[2];
    static thread_local QString lastFamily[2];
    static thread_local MeasuredFont *last[2] = {nullptr, nullptr};
    if (last[bold] && family == lastFamily[bold])
        return *last[bold];
    std::shared_ptr<MeasuredFont> &font = fonts[bold][family];
    if (!font)
        font = std::make_shared<MeasuredFont>(family, bold);
    lastFamily[bold] = family;
    last[bold] = font.get();
    return *font;
}

} // namespace

namespace {

// Walks text as it is laid out: at(i, left) for every character, then the end of the text.
template <typename At>
double walkText(QStringView text, bool bold, double points, const QString &family, At at)
{
    // The font's own design advances and kerning, as the view lays words out by design metrics.
    MeasuredFont &font = measuredFont(family, bold);
    const double scale = points / ReferencePixels;
    double x = 0;
    char32_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        if (previous != 0)
            x += font.kerning(previous, c) * scale;
        at(x);
        // Both halves of a pair stand where the character begins.
        if (pair) {
            at(x);
            ++i;
        }
        x += font.advance(c) * scale;
        previous = c;
    }
    return x;
}

} // namespace

QList<double> textLefts(QStringView text, bool bold, double points, const QString &family)
{
    QList<double> lefts;
    lefts.reserve(text.size() + 1);
    lefts.append(walkText(text, bold, points, family, [&](double x) { lefts.append(x); }));
    return lefts;
}

double textWidth(QStringView text, bool bold, double points, const QString &family)
{
    return walkText(text, bold, points, family, [](double) {});
}

namespace {

// The font text in format is measured in: the song font where the format names none.
struct MeasuredFormat
{
    explicit MeasuredFormat(const QTextCharFormat &format)
    {
        const QStringList families = format.fontFamilies().toStringList();
        family = families.isEmpty() ? SongFontFamily : families.first();
        points = format.fontPointSize() > 0 ? format.fontPointSize() : SongFontPoints;
        bold = format.fontWeight() >= QFont::DemiBold;
    }

    QString family;
    double points;
    bool bold;
};

} // namespace

QList<double> characterLefts(const QTextBlock &block)
{
    QList<double> lefts;
    lefts.reserve(block.length());
    double x = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const MeasuredFormat font(fragment.charFormat());
        QList<double> piece = textLefts(fragment.text(), font.bold, font.points, font.family);
        const double end = piece.takeLast();
        for (double left : piece)
            lefts.append(x + left);
        x += end;
    }
    lefts.append(x);
    return lefts;
}

double blankWidth(const QTextCharFormat &format)
{
    const MeasuredFormat font(format);
    return textWidth(u" ", font.bold, font.points, font.family);
}

int columnAt(const QList<double> &lefts, double x, double spaceWidth)
{
    const double end = lefts.constLast();
    if (x >= end) {
        const int past = spaceWidth > 0 ? int(std::lround((x - end) / spaceWidth)) : 0;
        return int(lefts.size()) - 1 + past;
    }
    int best = 0;
    for (int i = 1; i < int(lefts.size()); ++i) {
        if (std::abs(lefts.at(i) - x) < std::abs(lefts.at(best) - x))
            best = i;
    }
    return best;
}

int blanksOver(double afterOne, double blank, double target, const QList<double> &wordLefts,
               int column, double wordsBlank)
{
    const auto leftWith = [&](int count) { return afterOne + (count - 1) * blank; };
    const int below = std::max(1, 1 + int(std::floor((target - afterOne) / blank)));
    const int nearer = target - leftWith(below) >= leftWith(below + 1) - target ? below + 1 : below;
    const int other = nearer == below ? below + 1 : below;
    const auto over = [&](int count) {
        return !wordLefts.isEmpty() && columnAt(wordLefts, leftWith(count), wordsBlank) == column;
    };
    return !over(nearer) && over(other) ? other : nearer;
}
