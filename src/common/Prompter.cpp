#include "Prompter.h"

#include "QtPrompter.h"

namespace {

Prompter *installed = nullptr;

} // namespace

Prompter &Prompter::current()
{
    static QtPrompter qtPrompter;
    return installed ? *installed : qtPrompter;
}

void Prompter::install(Prompter *p)
{
    installed = p;
}
