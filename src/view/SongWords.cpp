// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongWords.h"

#include "ChordColour.h"
#include "Colours.h"
#include "DisplayColour.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

QTextCharFormat zoomed(const QTextCharFormat &format, qreal defaultSize, int points)
{
    QTextCharFormat result = format;
    const qreal size = format.fontPointSize();
    result.setFontPointSize((size > 0 ? size : defaultSize) + points);
    return result;
}

// Gives every character (and every paragraph mark) the format change makes of its own, format by
// format and run by run; a format that change leaves as it is (no value) is not touched.
void reformatRuns(
    QTextDocument *doc,
    const std::function<std::optional<QTextCharFormat>(const QTextCharFormat &)> &change)
{
    // A song has a handful of distinct formats: each is changed once, by its index, and a
    // document that change leaves as it is is not walked at all.
    const QList<QTextFormat> formats = doc->allFormats();
    std::unordered_map<int, QTextCharFormat> byIndex;
    for (int index = 0; index < formats.size(); ++index)
        if (formats[index].isCharFormat())
            if (std::optional<QTextCharFormat> changed = change(formats[index].toCharFormat()))
                byIndex.emplace(index, *std::move(changed));
    if (byIndex.empty())
        return;
    const auto target = [&byIndex](int index) -> const QTextCharFormat * {
        const auto it = byIndex.find(index);
        return it == byIndex.end() ? nullptr : &it->second;
    };

    // Every character in document order as runs of one format; a paragraph mark is the character
    // that ends its paragraph and carries the next paragraph's block format. Runs are read first:
    // changing formats while walking them could merge or split them.
    struct Run
    {
        int start;
        int end;
        int format;
    };
    std::vector<Run> runs;
    const auto add = [&runs](int start, int end, int format) {
        if (!runs.empty() && runs.back().end == start && runs.back().format == format)
            runs.back().end = end;
        else
            runs.push_back({start, end, format});
    };
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            add(fragment.position(), fragment.position() + fragment.length(),
                fragment.charFormatIndex());
        }
        const QTextBlock next = block.next();
        if (next.isValid())
            add(next.position() - 1, next.position(), next.charFormatIndex());
    }

    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // The first paragraph's block format has no character of its own.
    if (const QTextCharFormat *first = target(doc->begin().charFormatIndex()))
        cursor.setBlockCharFormat(*first);
    for (const Run &run : runs) {
        const QTextCharFormat *format = target(run.format);
        if (!format)
            continue;
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(*format);
    }
    cursor.endEditBlock();
}

} // namespace

void zoomDocument(QTextDocument *doc, int points)
{
    if (points == 0)
        return;
    const qreal defaultSize = doc->defaultFont().pointSizeF();
    reformatRuns(doc, [defaultSize, points](const QTextCharFormat &format) {
        return std::optional(zoomed(format, defaultSize, points));
    });
}

void showInDisplayColours(QTextDocument *doc, int chordCol, int textCol, int backCol)
{
    reformatRuns(doc, [=](const QTextCharFormat &format) -> std::optional<QTextCharFormat> {
        // Text without a colour of its own is stored as the default black.
        const int stored = format.hasProperty(QTextFormat::ForegroundBrush)
                               ? toWinColour(format.foreground().color())
                               : 0x000000;
        const int shown = displayColour(stored, chordCol, textCol, backCol);
        if (shown == stored)
            return std::nullopt;
        QTextCharFormat result = format;
        result.setForeground(fromWinColour(shown));
        return result;
    });
}

void storeInSongColours(QTextDocument *doc, int chordCol, int textCol)
{
    reformatRuns(doc, [=](const QTextCharFormat &format) -> std::optional<QTextCharFormat> {
        const int shown = format.hasProperty(QTextFormat::ForegroundBrush)
                              ? toWinColour(format.foreground().color())
                              : 0x000000;
        const int stored = shown == chordCol  ? StoredChordColour
                           : shown == textCol ? StoredWordsColour
                                              : shown;
        if (stored == shown && format.hasProperty(QTextFormat::ForegroundBrush))
            return std::nullopt;
        QTextCharFormat result = format;
        result.setForeground(fromWinColour(stored));
        return result;
    });
}

qreal commonPointSize(const QTextDocument *doc)
{
    const qreal defaultSize = doc->defaultFont().pointSizeF();
    std::map<qreal, int> characters;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const qreal size = fragment.charFormat().fontPointSize();
            characters[size > 0 ? size : defaultSize] += fragment.text().trimmed().size();
        }
    const auto most =
        std::max_element(characters.begin(), characters.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == characters.end() || most->second == 0 ? defaultSize : most->first;
}

std::function<QSizeF(int points)> zoomedSizes(const QTextDocument *doc)
{
    struct Copy
    {
        std::unique_ptr<QTextDocument> doc;
        int zoom = 0;
        std::map<int, QSizeF> sizes;
    };
    auto copy = std::make_shared<Copy>();
    copy->doc.reset(doc->clone());
    // A clone keeps neither the default font nor the margin.
    copy->doc->setDefaultFont(doc->defaultFont());
    copy->doc->setDocumentMargin(doc->documentMargin());
    copy->doc->setUseDesignMetrics(doc->useDesignMetrics());
    copy->doc->setUndoRedoEnabled(false);
    copy->doc->setTextWidth(-1);
    return [copy](int points) {
        const auto known = copy->sizes.find(points);
        if (known != copy->sizes.end())
            return known->second;
        zoomDocument(copy->doc.get(), points - copy->zoom);
        copy->zoom = points;
        return copy->sizes[points] = copy->doc->size();
    };
}
