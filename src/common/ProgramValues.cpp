#include "ProgramValues.h"

ProgramValues &programValues()
{
    static ProgramValues values;
    return values;
}
