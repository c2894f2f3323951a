#pragma once

#include <QList>
#include <QSizeF>
#include <functional>

// The largest zoom Fit to Screen gives: beyond it a few lines of a short song would fill a screen.
constexpr int MaxFitZoom = 40;

// One pane of words as the fit sees it: the room it has and the size its text takes, unwrapped,
// at a zoom in points.
struct FitPane
{
    QSizeF room;
    std::function<QSizeF(int points)> measure;
};

// The largest zoom from 0 to maxPoints at which the text of every pane fits its room whole;
// 0 when it does not fit even unzoomed (the words then scroll). A larger zoom never takes less
// room, so a search finds it.
int fitZoom(const QList<FitPane> &panes, int maxPoints = MaxFitZoom);
