// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <tuple>

// The normalisation the RTF corpus compares plain texts by (its tools/compare_plain.py), so that
// the reader's text can be held against the texts other readers made of the same files.
namespace PlainCompare {

// Each character is looked up in three sets. Unicode spaces become ' ', invisible characters such
// as the soft hyphen, zero-width marks, the BOM, the object replacement character and NUL are
// removed, and the line and paragraph separators plus two noncharacters become '\n'. Everything
// else is copied as it is.
inline QString translate(QString text)
{
    static const QString spaces = QStringLiteral(
        "\u00a0\u2007\u202f\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2008\u2009\u200a\u3000");
    static const QString dropped =
        QStringLiteral("\u00ad\u200b\u200c\u200d\u2060\ufeff\ufffc") + QChar(0);
    static const QString breaks = QStringLiteral("\u2028\u2029\ufdd0\ufdd1");
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (spaces.contains(c))
            out += QLatin1Char(' ');
        else if (dropped.contains(c))
            continue;
        else if (breaks.contains(c))
            out += QLatin1Char('\n');
        else
            out += c;
    }
    return out;
}

// Python's str.split(): runs of whitespace separate, none at the ends.
inline QStringList splitWords(const QString &line)
{
    QStringList words;
    QString word;
    for (const QChar c : line) {
        // Besides QChar::isSpace, code points 0x1c to 0x1f also separate words, as they do for
        // Python's whitespace test.
        const bool space = c.isSpace() || (c.unicode() >= 0x1c && c.unicode() <= 0x1f);
        if (space) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The steps run in this order: drop a leading BOM, normalise to NFC and translate, turn U+2011
// into '-', turn CRLF and CR into LF, then clean each line. Lines made only of - = + | : and
// whitespace, with at least one of - = +, are dropped as rules. Empty results are dropped too.
// Example: "  | a  b |" is no rule line, its bars become spaces, and it gives "a b".
inline QStringList cleanLines(QString text, bool loose)
{
    static const QRegularExpression ruleLine(QStringLiteral("^[\\s\\-=+|:]*[\\-=+][\\s\\-=+|:]*$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression listMark(
        QStringLiteral("^[ \\t]*(?:[\u2022\u25e6\u25aa\u2023\u2043\u00b7\u25cf\u25cb\u25a0\u2013"
                       "\\-*+\uf0b7\uf0a7\uf0d8]|\\(?(?:\\d{1,3}|[a-zA-Z]|[ivxlcIVXLC]{1,6})[.)])"
                       "[ \\t]+"));
    static const QRegularExpression footnoteMark(QStringLiteral("\\[\\d{1,4}\\]"));
    static const QString bullets =
        QStringLiteral("\u2022\u25e6\u25aa\u2023\u2043\u00b7\u25cf\u25cb\u25a0\uf0b7\uf0a7\uf0d8");

    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    text = translate(text.normalized(QString::NormalizationForm_C));
    // The reader gives U+2011 for the RTF "\_" (see tst_rtf's "escaped symbols" row), so it is
    // made to match a plain hyphen here.
    text.replace(QChar(0x2011), QLatin1Char('-'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (ruleLine.match(line).hasMatch())
            continue;
        // Loose mode removes one leading list mark: a bullet or dash, or up to three digits, one
        // letter or up to six roman numeral letters, optionally after "(" and followed by "." or
        // ")". The mark must be followed by a blank. Footnote marks like "[12]", "[image]" and
        // bullet characters anywhere become spaces.
        if (loose) {
            line.replace(listMark, QString());
            line.replace(footnoteMark, QStringLiteral(" "));
            line.replace(QStringLiteral("[image]"), QStringLiteral(" "));
            for (QChar &c : line) {
                if (bullets.contains(c))
                    c = QLatin1Char(' ');
            }
        }
        line.replace(QLatin1Char('|'), QLatin1Char(' '));
        const QString joined = splitWords(line).join(QLatin1Char(' '));
        if (!joined.isEmpty())
            lines.append(joined);
    }
    return lines;
}

inline QString normalise(const QString &text, bool loose)
{
    // The lines are joined with single spaces, so where lines break does not count in the
    // comparison.
    return cleanLines(text, loose).join(QLatin1Char(' '));
}

// difflib.SequenceMatcher(None, a, b, autojunk=False).ratio() over the words of two normalised
// texts: 1.0 when they are the same.
inline double ratio(const QString &a, const QString &b)
{
    // Two empty texts match fully. One empty text splits into one empty word, so against "a" the
    // ratio is 2·0/(1+1) = 0.
    if (a.isEmpty() && b.isEmpty())
        return 1.0;
    const QStringList wa = a.split(QLatin1Char(' '));
    const QStringList wb = b.split(QLatin1Char(' '));
    // Each word of b maps to its positions in ascending order, which lets the inner loop below
    // stop at the first position at or beyond bhi.
    QHash<QString, QList<int>> b2j;
    for (int j = 0; j < int(wb.size()); ++j)
        b2j[wb.at(j)].append(j);

    // Finds the longest run of equal words in a[alo,ahi) and b[blo,bhi). j2len holds the length of
    // the run ending at the previous i for each j. Only a strictly longer run replaces the best,
    // so among equal lengths the earliest one is kept.
    auto longest = [&](int alo, int ahi, int blo, int bhi) {
        int besti = alo, bestj = blo, bestsize = 0;
        QHash<int, int> j2len;
        for (int i = alo; i < ahi; ++i) {
            QHash<int, int> next;
            const auto found = b2j.constFind(wa.at(i));
            if (found != b2j.constEnd()) {
                for (const int j : *found) {
                    if (j < blo)
                        continue;
                    if (j >= bhi)
                        break;
                    const int k = j2len.value(j - 1, 0) + 1;
                    next.insert(j, k);
                    if (k > bestsize) {
                        besti = i - k + 1;
                        bestj = j - k + 1;
                        bestsize = k;
                    }
                }
            }
            j2len.swap(next);
        }
        return std::tuple{besti, bestj, bestsize};
    };

    qsizetype matched = 0;
    // The ranges left and right of each matched block are worked through from a stack. The order
    // does not change the total. Example: a = "x y z", b = "y z x" gives the block "y z" (k 2) and
    // no range on either side, so the ratio is 2·2/6 ≈ 0.667.
    QList<std::tuple<int, int, int, int>> queue{{0, int(wa.size()), 0, int(wb.size())}};
    while (!queue.isEmpty()) {
        const auto [alo, ahi, blo, bhi] = queue.takeLast();
        const auto [i, j, k] = longest(alo, ahi, blo, bhi);
        if (k == 0)
            continue;
        matched += k;
        if (alo < i && blo < j)
            queue.append({alo, i, blo, j});
        if (i + k < ahi && j + k < bhi)
            queue.append({i + k, ahi, j + k, bhi});
    }
    return 2.0 * double(matched) / double(wa.size() + wb.size());
}

} // namespace PlainCompare
