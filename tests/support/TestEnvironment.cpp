// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnvironment.h"

// Linked into every test program: made before main, so before the application object.
const TestEnvironment testEnvironment;
