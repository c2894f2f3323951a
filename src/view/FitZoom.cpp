// SPDX-License-Identifier: GPL-3.0-or-later
#include "FitZoom.h"

#include <algorithm>
#include <cmath>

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

// Where a straight line through the sizes at minPoints and at maxPoints meets the room.
int straightLineGuess(const QList<FitPane> &panes, int minPoints, int maxPoints)
{
    double guess = maxPoints;
    for (const FitPane &pane : panes) {
        const QSizeF least = pane.measure(minPoints);
        const QSizeF most = pane.measure(maxPoints);
        for (const auto &[low, high, room] :
             {std::tuple{least.width(), most.width(), pane.room.width()},
              std::tuple{least.height(), most.height(), pane.room.height()}}) {
            if (high > room && high > low)
                guess = std::min(guess,
                                 minPoints + (room - low) / (high - low) * (maxPoints - minPoints));
        }
    }
    return std::clamp(int(std::floor(guess)), minPoints, maxPoints - 1);
}

} // namespace

int fitZoom(const QList<FitPane> &panes, int maxPoints, int minPoints)
{
    if (!fitsAt(panes, minPoints))
        return minPoints;
    if (fitsAt(panes, maxPoints))
        return maxPoints;
    // Text grows nearly in step with the points: the line's guess is mostly right at once, and
    // the search only confirms it.
    int fitting = minPoints;
    int tooBig = maxPoints;
    const int guess = straightLineGuess(panes, minPoints, maxPoints);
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
    // No more pages than at the floor is text no taller than the room and as many page steps
    // more: one search then finds the largest size that keeps both that and the widest line.
    const int pages = pagesAt(panes, floorZoom);
    QList<FitPane> paged = panes;
    for (FitPane &pane : paged)
        pane.room.setHeight(pane.room.height() + (pages - 1) * pageStep(pane.room.height()));
    const int zoom = fitZoom(paged, std::max(maxPoints, floorZoom), floorZoom);
    return {zoom, pagesAt(panes, zoom)};
}
