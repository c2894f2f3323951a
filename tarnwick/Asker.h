#pragma once

#include "tarnwick_export.h"

#include <QMessageBox>
#include <QString>

namespace Tarnwick {

// The one seam through which the control asks its user anything. The library uses a QtAsker
// unless the creator gives the control another one (tests give a scripted one).
class TARNWICK_EXPORT Asker
{
public:
    virtual ~Asker();
    // Returns the button pressed.
    virtual QMessageBox::StandardButton message(const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::Icon icon, const QString &title) = 0;
    // Returns the typed text, or the empty text when cancelled.
    virtual QString input(const QString &prompt, const QString &title,
                          const QString &defaultText) = 0;
};

} // namespace Tarnwick
