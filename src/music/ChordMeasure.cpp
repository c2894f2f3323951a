#include "ChordMeasure.h"

#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace {

// Lines are laid out at a large size and scaled, so that nothing is rounded.
constexpr int ReferencePixels = 1000;

} // namespace

QList<double> textLefts(QStringView text, bool bold, double points, const QString &family)
{
    // Laid out by the text layout the song view uses, with the same options, so that kerning and
    // shaping are the view's own.
    QFont font(family);
    font.setBold(bold);
    font.setPixelSize(ReferencePixels);
    QTextLayout layout(text.toString(), font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const double scale = points / ReferencePixels;
    QList<double> lefts;
    lefts.reserve(text.size() + 1);
    for (qsizetype i = 0; i <= text.size(); ++i)
        lefts.append(line.isValid() ? line.cursorToX(int(i)) * scale : 0.0);
    return lefts;
}

double textWidth(QStringView text, bool bold, double points, const QString &family)
{
    return textLefts(text, bold, points, family).constLast();
}

QList<double> characterLefts(const QTextBlock &block)
{
    QList<double> lefts;
    lefts.reserve(block.length());
    double x = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QStringList families = format.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? SongFontFamily : families.first();
        const double points = format.fontPointSize() > 0 ? format.fontPointSize() : SongFontPoints;
        QList<double> piece =
            textLefts(fragment.text(), format.fontWeight() >= QFont::DemiBold, points, family);
        const double end = piece.takeLast();
        for (double left : piece)
            lefts.append(x + left);
        x += end;
    }
    lefts.append(x);
    return lefts;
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
