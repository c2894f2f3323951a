// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QScreen;

// The choice of the screen the song view opens on, kept in the settings by the screen's name;
// empty for the main window's screen.

// "NAME (W x H)" of a connected screen, as the Options menu lists it.
QString screenChoiceText(const QScreen *screen);

// The connected screen of that name; nullptr for the empty name or a screen no longer connected,
// which both mean the main window's screen.
QScreen *chosenScreen(const QString &name, const QList<QScreen *> &screens);
