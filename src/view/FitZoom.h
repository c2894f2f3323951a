// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSizeF>
#include <functional>

// The largest zoom Fit to Screen gives: beyond it a few lines of a short song would fill a screen.
constexpr int MaxFitZoom = 40;
// The words' size below which they cannot be read from a few metres, on a screen 1080 lines high;
// other screens scale it by their height.
constexpr double ReadablePointsAt1080 = 28;
// The part of a page shown again at the top of the next, so that the leader finds the place.
constexpr double PageOverlap = 0.15;

// One pane of words as the fit sees it: the room it has and the size its text takes, unwrapped,
// at a zoom in points.
struct FitPane
{
    QSizeF room;
    std::function<QSizeF(int points)> measure;
};

// The largest zoom from minPoints to maxPoints at which the text of every pane fits its room
// whole; minPoints when it does not fit even there (the words then scroll). A larger zoom never
// takes less room, so a search finds it.
int fitZoom(const QList<FitPane> &panes, int maxPoints = MaxFitZoom, int minPoints = 0);

// The smallest size words may show at under Fit to Screen on a screen this many pixels high.
double readablePoints(int screenHeight);

// How far one page turn moves the words in a pane this high, and how many turns and one show text
// this high whole; the last lines of each page come again at the top of the next.
double pageStep(double roomHeight);
int pageCount(double textHeight, double roomHeight);

// What Fit to Screen shows a song at: the zoom and the number of pages (the largest pane's).
struct FitChoice
{
    int zoom = 0;
    int pages = 1;
};

// The song's size is floorZoom, or larger as far as its widest line still fits its pane without
// needing more pages than at floorZoom: a song that shows whole at a readable size shows whole at
// the largest, and a longer one pages at a size readable from a distance. Lines too wide for
// floorZoom wrap: a readable size matters more than an unwrapped line.
FitChoice fitToScreen(const QList<FitPane> &panes, int floorZoom, int maxPoints = MaxFitZoom);
