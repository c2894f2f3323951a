// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongChords.h"

#include "ChordColour.h"
#include "ChordGrammar.h"
#include "ChordMeasure.h"
#include "Colours.h"

#include <QTextBlock>
#include <QTextDocument>

#include <vector>

// With a shown colour set, only that exact colour marks a chord, and the stored chord colours are
// not consulted.
bool ChordMarking::marksChord(int colour) const
{
    return shownChordColour ? colour == *shownChordColour : isChordColour(colour);
}

QList<LineToken> lineTokens(const QTextBlock &block, ChordMarking marking)
{
    const QString text = block.text();
    std::vector<bool> coloured(text.size(), false);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // A fragment without an explicit foreground brush is never counted as being in the chord
        // colour.
        if (!format.hasProperty(QTextFormat::ForegroundBrush) ||
            !marking.marksChord(toWinColour(format.foreground().color())))
            continue;
        const int start = fragment.position() - block.position();
        // The end is clamped to the text, so the fill never runs past the end of coloured.
        const int end = std::min(start + fragment.length(), int(text.size()));
        std::fill(coloured.begin() + start, coloured.begin() + end, true);
    }
    QList<LineToken> tokens;
    const int n = int(text.size());
    for (int i = 0; i < n;) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        int end = i + 1;
        // A token also breaks where the colour flag flips: "Am" in the chord colour followed at
        // once by "en" in another colour gives two tokens, "Am" and "en".
        while (end < n && !text.at(end).isSpace() && coloured[end] == coloured[i])
            ++end;
        tokens.append({i, text.sliced(i, end - i), bool(coloured[i])});
        i = end;
    }
    return tokens;
}

bool isChordLine(const QTextBlock &block, ChordMarking marking)
{
    return isChordLine(lineTokens(block, marking));
}

QString fixedPitchText(const QTextDocument *doc)
{
    QStringList lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // Tokens are read with the default marking, which uses the stored chord colours.
        const QList<LineToken> tokens = lineTokens(block);
        const QTextBlock words = block.next();
        if (!isChordLine(tokens) || !words.isValid() || isChordLine(words) ||
            words.text().trimmed().isEmpty()) {
            lines.append(block.text());
            continue;
        }
        const QList<double> chordLefts = characterLefts(block);
        const QList<double> wordLefts = characterLefts(words);
        const double blank = textWidth(u" ", false);
        QString line;
        for (const LineToken &token : tokens) {
            // This is the word character whose left edge is nearest the chord's. Past the words,
            // the column counts on in blanks of the song font's width.
            int column = columnAt(wordLefts, chordLefts.at(token.start), blank);
            // Every token after the first keeps at least one blank before it: a previous token
            // ending at column 5 pushes a wanted column of 4 to 6.
            if (!line.isEmpty())
                column = std::max(column, int(line.size()) + 1);
            line += QString(column - line.size(), u' ') + token.text;
        }
        lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}
