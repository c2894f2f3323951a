// SPDX-License-Identifier: GPL-3.0-or-later
#include <Tarnwick.h>

#include <cstdio>

extern "C" long DllGetClassObject(const char *, int, Tarnwick::ClassFactory **);

// Asks the linked library for its class factory: prints the result, 0 when served.
int main()
{
    Tarnwick::ClassFactory *factory = nullptr;
    const long result = DllGetClassObject(Tarnwick::ClassId, Tarnwick::FactoryVersion, &factory);
    std::printf("%ld %s\n", result, factory ? "factory" : "none");
    return result == Tarnwick::ResultOk && factory ? 0 : 1;
}
