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

FitChoice fitToScreen(const QList<FitPane> &panes, int floorZoom, int maxPoints)
{
    const int most = std::max(maxPoints, floorZoom);
    const int whole = fitsAt(panes, 0) ? fitZoom(panes, most) : -1;
    if (whole >= floorZoom)
        return {whole, 1};
    // Only the width counts: the rest of the song is on the pages that follow.
    QList<FitPane> lines = panes;
    for (FitPane &pane : lines)
        pane.room.setHeight(std::numeric_limits<double>::infinity());
    FitChoice choice;
    choice.zoom = std::max(fitZoom(lines, most), floorZoom);
    for (const FitPane &pane : panes)
        choice.pages = std::max(choice.pages,
                                pageCount(pane.measure(choice.zoom).height(), pane.room.height()));
    return choice;
}
