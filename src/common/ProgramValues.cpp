// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramValues.h"

ProgramValues &programValues()
{
    // One instance, made on first call and shared by every caller.
    static ProgramValues values;
    return values;
}
