// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordSpacing.h"

#include "ChordMeasure.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <optional>

namespace {

// Less than this (in points) is no move: the same text measures the same.
constexpr double Unmoved = 1e-3;

// A token of a chord line as it stood before the change.
struct PlacedToken
{
    int start = 0;     // in the block
    double left = 0;   // where it stood
    double target = 0; // where it belongs
    int column = -1;   // of the syllable under it
};

struct ChordLine
{
    int blockNumber = 0;
    int position = 0; // of the block, before the change
    QList<PlacedToken> tokens;
    QList<double> wordLefts; // of the words under the line
    QList<const ChordText *> texts;
};

// The words under a chord line: the next block, when it holds words.
QTextBlock wordsUnder(const QTextBlock &block, ChordMarking marking)
{
    const QTextBlock next = block.next();
    if (!next.isValid() || next.text().trimmed().isEmpty() || isChordLine(next, marking))
        return {};
    return next;
}

std::optional<ChordLine> chordLineOf(const QTextBlock &block, ChordMarking marking)
{
    const QList<LineToken> tokens = lineTokens(block, marking);
    if (!isChordLine(tokens))
        return std::nullopt;
    const QList<double> lefts = characterLefts(block);
    const QTextBlock words = wordsUnder(block, marking);
    const QList<double> wordLefts = words.isValid() ? characterLefts(words) : QList<double>();
    ChordLine line{block.blockNumber(), block.position(), {}, wordLefts, {}};
    for (const LineToken &token : tokens) {
        // Over the words, a token belongs at the left edge of its syllable; past them, where it is.
        PlacedToken placed{token.start, lefts.at(token.start), lefts.at(token.start)};
        if (!wordLefts.isEmpty() && placed.left < wordLefts.constLast()) {
            placed.column = columnAt(wordLefts, placed.left, 0);
            placed.target = wordLefts.at(placed.column);
        }
        line.tokens.append(placed);
    }
    return line;
}

// Spaces the tokens of line anew after its texts have changed.
void respace(QTextCursor &cursor, const ChordLine &line)
{
    const QTextBlock block = cursor.document()->findBlockByNumber(line.blockNumber);
    // Where each token starts now: moved on by every text before it that changed length.
    QList<int> starts;
    for (const PlacedToken &token : line.tokens) {
        int start = token.start;
        for (const ChordText *text : line.texts) {
            if (text->position - line.position < token.start)
                start += int(text->text.size()) - text->length;
        }
        starts.append(start);
    }
    // Measured once: blanks added before a token move everything after it on by their width,
    // the kerning at either end of the run of blanks staying as it was.
    const QList<double> lefts = characterLefts(block);
    const QString text = block.text();
    int added = 0;    // blanks added so far (fewer than none when taken away)
    double moved = 0; // and their width
    for (qsizetype i = 1; i < line.tokens.size(); ++i) {
        const PlacedToken &token = line.tokens.at(i);
        const int start = starts.at(i);
        const double left = lefts.at(start) + moved;
        if (std::abs(left - token.left) < Unmoved)
            continue;
        int blanks = 0;
        while (start - blanks > starts.at(i - 1) && text.at(start - blanks - 1) == u' ')
            ++blanks;
        // Tokens written together stay together.
        if (blanks == 0)
            continue;
        cursor.setPosition(block.position() + start + added);
        const double blank = blankWidth(cursor.charFormat());
        const int wanted = blanksOver(left - (blanks - 1) * blank, blank, token.target,
                                      line.wordLefts, token.column, 0);
        if (wanted > blanks) {
            cursor.insertText(QString(wanted - blanks, u' '));
        } else if (wanted < blanks) {
            cursor.setPosition(cursor.position() - (blanks - wanted), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        added += wanted - blanks;
        moved += (wanted - blanks) * blank;
    }
}

} // namespace

void replaceChordTexts(QTextDocument *doc, const std::vector<ChordText> &texts,
                       ChordMarking marking)
{
    if (texts.empty())
        return;
    // The chord lines the texts fall in, read before any change.
    std::vector<ChordLine> lines;
    int lastBlock = -1;
    for (const ChordText &text : texts) {
        const QTextBlock block = doc->findBlock(text.position);
        if (block.blockNumber() != lastBlock) {
            lastBlock = block.blockNumber();
            if (std::optional<ChordLine> line = chordLineOf(block, marking))
                lines.push_back(*line);
        }
        if (!lines.empty() && lines.back().blockNumber == lastBlock)
            lines.back().texts.append(&text);
    }

    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // From the end backwards, so that the positions still to be replaced stay valid.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        cursor.setPosition(it->position + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        cursor.insertText(it->text, format);
    }
    for (const ChordLine &line : lines)
        respace(cursor, line);
    cursor.endEditBlock();
}
