// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "Asker.h"

class QWidget;

namespace Tarnwick {

// Real message and input boxes, parented to the control that asks.
class QtAsker : public Asker
{
public:
    explicit QtAsker(QWidget *parent) : m_parent(parent) {}
    QMessageBox::StandardButton message(const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon icon, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;

private:
    QWidget *m_parent;
};

} // namespace Tarnwick
