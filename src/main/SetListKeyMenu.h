// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <functional>

class SetListBuilder;

// The set list's context menu: the key and capo its selected rows are sung in. changed runs
// after every change.
class SetListKeyMenu : public QMenu
{
public:
    SetListKeyMenu(SetListBuilder *builder, std::function<void()> changed, QWidget *parent);
};
