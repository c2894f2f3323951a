// SPDX-License-Identifier: GPL-3.0-or-later
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr double TwipsPerInch = 1440.0;

QScreen *screen()
{
    // Only a QGuiApplication has screens; without one, including when there is no application at
    // all, both DPIs fall back to 96.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

double dpiX()
{
    const QScreen *s = screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen *s = screen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

} // namespace

int twipsToPixelsX(int twips)
{
    // At 96 DPI, 1440 twips give 96 pixels and 100 twips give 6.67, rounded to 7.
    return qRound(twips * dpiX() / TwipsPerInch);
}

int twipsToPixelsY(int twips)
{
    return qRound(twips * dpiY() / TwipsPerInch);
}

QRect twipsToPixels(const QRect &twips)
{
    // Each of the four values is rounded on its own, so the right edge can differ by a pixel from
    // converting the corner.
    return QRect(twipsToPixelsX(twips.x()), twipsToPixelsY(twips.y()),
                 twipsToPixelsX(twips.width()), twipsToPixelsY(twips.height()));
}

int pixelsToTwipsX(int pixels)
{
    return qRound(pixels * TwipsPerInch / dpiX());
}

int pixelsToTwipsY(int pixels)
{
    return qRound(pixels * TwipsPerInch / dpiY());
}

QSize restoredWindowSize(const QSize &available)
{
    // Each side is scaled by 0.85 and rounded: 1920 by 1040 gives 1632 by 884.
    return available * 0.85;
}
