// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongViewScreen.h"

#include <QScreen>

QString screenChoiceText(const QScreen *screen)
{
    const QSize size = screen->size();
    return QStringLiteral("%1 (%2 x %3)").arg(screen->name()).arg(size.width()).arg(size.height());
}

QScreen *chosenScreen(const QString &name, const QList<QScreen *> &screens)
{
    // The empty name stands for the main window's screen and matches no screen.
    if (name.isEmpty())
        return nullptr;
    // The name is compared exactly, and the first connected screen with that name wins.
    for (QScreen *screen : screens)
        if (screen->name() == name)
            return screen;
    return nullptr;
}
