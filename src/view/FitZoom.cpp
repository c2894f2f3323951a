#include "FitZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool fits(const QSizeF &size, const QSizeF &room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

bool fitsAt(const QList<FitPane> &panes, int points)
{
    return std::all_of(panes.begin(), panes.end(), [points](const FitPane &pane) {
        return fits(pane.measure(points), pane.room);
    });
}

// Where a straight line through the sizes at 0 and at maxPoints meets the room.
int straightLineGuess(const QList<FitPane> &panes, int maxPoints)
{
    double guess = maxPoints;
    for (const FitPane &pane : panes) {
        const QSizeF least = pane.measure(0);
        const QSizeF most = pane.measure(maxPoints);
        for (const auto &[low, high, room] :
             {std::tuple{least.width(), most.width(), pane.room.width()},
              std::tuple{least.height(), most.height(), pane.room.height()}}) {
            if (high > room && high > low)
                guess = std::min(guess, (room - low) / (high - low) * maxPoints);
        }
    }
    return std::clamp(int(std::floor(guess)), 0, maxPoints - 1);
}

} // namespace

int fitZoom(const QList<FitPane> &panes, int maxPoints)
{
    if (!fitsAt(panes, 0))
        return 0;
    if (fitsAt(panes, maxPoints))
        return maxPoints;
    // Text grows nearly in step with the points: the line's guess is mostly right at once, and
    // the search only confirms it.
    int fitting = 0;
    int tooBig = maxPoints;
    const int guess = straightLineGuess(panes, maxPoints);
    if (fitsAt(panes, guess)) {
        fitting = guess;
        if (!fitsAt(panes, guess + 1))
            return guess;
        fitting = guess + 1;
    } else {
        tooBig = guess;
    }
    while (tooBig - fitting > 1) {
        const int middle = fitting + (tooBig - fitting) / 2;
        if (fitsAt(panes, middle))
            fitting = middle;
        else
            tooBig = middle;
    }
    return fitting;
}

double readablePoints(int screenHeight)
{
    return ReadablePointsAt1080 * screenHeight / 1080.0;
}

double pageStep(double roomHeight)
{
    return roomHeight * (1 - PageOverlap);
}

int pageCount(double textHeight, double roomHeight)
{
    if (textHeight <= roomHeight || roomHeight <= 0)
        return 1;
    return 1 + int(std::ceil((textHeight - roomHeight) / pageStep(roomHeight)));
}

namespace {

int pagesAt(const QList<FitPane> &panes, int points)
{
    int pages = 1;
    for (const FitPane &pane : panes)
        pages = std::max(pages, pageCount(pane.measure(points).height(), pane.room.height()));
    return pages;
}

} // namespace

FitChoice fitToScreen(const QList<FitPane> &panes, int floorZoom, int maxPoints)
{
    // Only the width counts for the widest line: the height is the pages' business.
    QList<FitPane> lines = panes;
    for (FitPane &pane : lines)
        pane.room.setHeight(std::numeric_limits<double>::infinity());
    const int widest = fitZoom(lines, std::max(maxPoints, floorZoom));
    const int pages = pagesAt(panes, floorZoom);
    if (widest <= floorZoom)
        return {floorZoom, pages};
    // Larger than the floor as far as the widest line allows, but on no more pages than the
    // floor needs; more pages grow with the points, so a search finds the largest.
    int fitting = floorZoom;
    int tooBig = widest + 1;
    while (tooBig - fitting > 1) {
        const int middle = fitting + (tooBig - fitting) / 2;
        if (pagesAt(panes, middle) <= pages)
            fitting = middle;
        else
            tooBig = middle;
    }
    return {fitting, pagesAt(panes, fitting)};
}
