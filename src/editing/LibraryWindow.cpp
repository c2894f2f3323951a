// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryWindow.h"

#include <QApplication>
#include <QWidget>

QList<LibraryWindow *> LibraryWindow::openWindows()
{
    QList<LibraryWindow *> open;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        // A window that was unloaded but not yet deleted is not open.
        if (auto *library = dynamic_cast<LibraryWindow *>(w); library && w->isVisible())
            open.append(library);
    }
    return open;
}
