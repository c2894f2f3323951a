// SPDX-License-Identifier: GPL-3.0-or-later
#include "StepHook.h"

namespace {

StepHook &installedHook()
{
    static StepHook hook;
    return hook;
}

} // namespace

void setStepHook(const StepHook &hook)
{
    installedHook() = hook;
}

void reachedStep(const char *step)
{
    // The hook starts empty and stays so until setStepHook gives one; an empty hook is skipped,
    // not called.
    if (installedHook())
        installedHook()(step);
}
