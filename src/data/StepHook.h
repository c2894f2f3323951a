// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Named points of long work where a test stops it (kills the process, restarts the server, looks
// at what is done so far), so that the fault lands there whatever the machine's speed. The
// program itself sets no hook.
//
//     "template written"   the template is whole under its temporary name, not yet in place
//     "library copied"     the first library is a copy of the template under its temporary name
//     "library filled"     it holds the sample songs, not yet in place
//     "list item saved"    one more item of a song list is written, the transaction still open
//     "library check"      the damage check of the open library starts
//     "song file read"     the bytes of a song file to import are read, not yet taken apart
//     "songs begun"        the transaction that adds a batch of songs is open, nothing written
//     "songs told"         an import's batch of songs is told (printed), not yet committed
//     "songs stored"       the batch is committed
//     "import waits for the library"  another program's lock stopped an import, which waits
//     "server connected"   a server library's connection is made, nothing asked of it yet
//     "server library found"  the server holds a library, its added tables not yet made
using StepHook = std::function<void(const char *step)>;
void setStepHook(const StepHook &hook);
// Tells the hook, if any, that work has come to step.
void reachedStep(const char *step);
