#include "Performance.h"

PerformanceValues &performanceValues()
{
    static PerformanceValues values;
    return values;
}

void PerformSetList(const PerformanceControls &)
{
}
