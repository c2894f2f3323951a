#include "FitZoom.h"

#include <algorithm>

namespace {

bool fitsAt(const QList<FitPane> &panes, int points)
{
    return std::all_of(panes.begin(), panes.end(), [points](const FitPane &pane) {
        const QSizeF size = pane.measure(points);
        return size.width() <= pane.room.width() && size.height() <= pane.room.height();
    });
}

} // namespace

int fitZoom(const QList<FitPane> &panes, int maxPoints)
{
    int fits = 0;
    int tooBig = maxPoints + 1;
    while (tooBig - fits > 1) {
        const int middle = fits + (tooBig - fits) / 2;
        if (fitsAt(panes, middle))
            fits = middle;
        else
            tooBig = middle;
    }
    return fits;
}
