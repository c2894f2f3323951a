#include "SongWords.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <memory>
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

} // namespace

void zoomDocument(QTextDocument *doc, int points)
{
    if (points == 0)
        return;
    const qreal defaultSize = doc->defaultFont().pointSizeF();
    // A song has a handful of distinct formats: zoom each once, by its index.
    const QList<QTextFormat> formats = doc->allFormats();
    std::unordered_map<int, QTextCharFormat> byIndex;
    const auto target = [&](int index) -> const QTextCharFormat & {
        auto it = byIndex.find(index);
        if (it == byIndex.end())
            it = byIndex
                     .emplace(index,
                              zoomed(formats.value(index).toCharFormat(), defaultSize, points))
                     .first;
        return it->second;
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
    cursor.setBlockCharFormat(target(doc->begin().charFormatIndex()));
    for (const Run &run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(target(run.format));
    }
    cursor.endEditBlock();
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
