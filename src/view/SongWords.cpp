#include "SongWords.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

SongPanes splitSongWords(const QString &words)
{
    const QChar separator(0x00AC);
    const qsizetype first = words.indexOf(separator);
    if (first < 0)
        return {words, {}};
    const qsizetype second = words.indexOf(separator, first + 1);
    const qsizetype end = second < 0 ? words.size() : second;
    return {words.left(first), words.mid(first + 1, end - first - 1)};
}

namespace {

qreal sizeOf(const QTextCharFormat &format, qreal defaultSize)
{
    const qreal size = format.fontPointSize();
    return size > 0 ? size : defaultSize;
}

} // namespace

void zoomDocument(QTextDocument *doc, int points)
{
    if (points == 0)
        return;
    const qreal defaultSize = doc->defaultFont().pointSizeF();

    // Read every run first: changing formats while walking them could merge or split runs.
    struct Run
    {
        int position;
        int length;
        qreal size;
    };
    std::vector<Run> runs;
    std::vector<std::pair<int, qreal>> marks;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        marks.emplace_back(block.position(), sizeOf(block.charFormat(), defaultSize));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            runs.push_back({fragment.position(), fragment.length(),
                            sizeOf(fragment.charFormat(), defaultSize)});
        }
    }

    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    QTextCharFormat format;
    for (const auto &[position, size] : marks) {
        cursor.setPosition(position);
        format.setFontPointSize(size + points);
        cursor.mergeBlockCharFormat(format);
    }
    for (const Run &run : runs) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        format.setFontPointSize(run.size + points);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}
