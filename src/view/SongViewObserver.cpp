// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongViewObserver.h"

namespace {

// There is one observer for the whole program, null until one is installed.
SongViewObserver *installed = nullptr;

} // namespace

SongViewObserver *songViewObserver()
{
    return installed;
}

void setSongViewObserver(SongViewObserver *observer)
{
    // This replaces any earlier observer without deleting it, and nullptr removes it.
    installed = observer;
}
