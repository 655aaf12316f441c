/*
 * Steps a percentage by d: ClampPercent pins at 0 or 100, ReflectPercent moves |d| the other way,
 * so 95 + 10 gives 85.
 */
#include "core/Hsb_function.h"

#include "core/Functions.h"

int ClampPercent(int v, int d)
{
    const int s = v + d;
    if (s >= 101)
        return 100;
    if (s < 0)
        return 0;
    return s;
}

int ReflectPercent(int v, int d)
{
    const int s = v + d;
    if (s >= 101)
        return v - AbsInt(d);
    if (s < 0)
        return v + AbsInt(d);
    return s;
}
