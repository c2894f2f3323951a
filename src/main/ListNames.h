// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A song list name as it is stored: without apostrophes, without blanks at either end, in upper
// case. The empty text means no name.
QString normaliseSongListName(const QString &typed);
