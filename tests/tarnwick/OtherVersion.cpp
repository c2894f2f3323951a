// SPDX-License-Identifier: LGPL-3.0-or-later
// A Tarnwick library of the next factory version: it serves the class identifier, but only to
// hosts that ask for that version.

#include "Tarnwick.h"

#define OTHER_EXPORT extern "C" __attribute__((visibility("default")))

OTHER_EXPORT long DllRegisterServer()
{
    return Tarnwick::ResultOk;
}

OTHER_EXPORT long DllUnregisterServer()
{
    return Tarnwick::ResultOk;
}

OTHER_EXPORT long DllGetClassObject(const char *, int factoryVersion,
                                    Tarnwick::ClassFactory **factory)
{
    *factory = nullptr;
    return factoryVersion == Tarnwick::FactoryVersion + 1 ? Tarnwick::ResultClassNotAvailable
                                                          : Tarnwick::ResultNoInterface;
}

OTHER_EXPORT long DllCanUnloadNow()
{
    return Tarnwick::ResultOk;
}
