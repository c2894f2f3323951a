// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

namespace Tarnwick {

// The one seam through which the control asks its user anything. The library uses real message
// and input boxes unless the creator gives the control another asker: a test a scripted one, a
// host without a screen one that never blocks. Header-only, so a host that does not link the
// library can implement it.
class Asker
{
public:
    virtual ~Asker() = default;
    // Returns the button pressed.
    virtual QMessageBox::StandardButton message(const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::Icon icon, const QString &title) = 0;
    // Returns the typed text, or the empty text when cancelled.
    virtual QString input(const QString &prompt, const QString &title,
                          const QString &defaultText) = 0;
};

} // namespace Tarnwick
