#pragma once
// One line a figure with its bound and whether it keeps it.
#include <cstdio>

// A figure that may be at most `bound`.
inline bool Report(const char *what, double figure, double bound, const char *unit)
{
    const bool ok = figure <= bound;
    std::printf("%-58s %9.1f %s (bound %.1f %s) %s\n", what, figure, unit, bound, unit, ok ? "ok" : "BEYOND");
    return ok;
}

// A figure that must be at least `bound`.
inline bool ReportAtLeast(const char *what, double figure, double bound, const char *unit)
{
    const bool ok = figure >= bound;
    std::printf("%-58s %9.1f %s (at least %.1f %s) %s\n", what, figure, unit, bound, unit, ok ? "ok" : "BEYOND");
    return ok;
}
