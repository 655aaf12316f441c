#pragma once
#include <QtGlobal>
#include <cstddef>
#include <functional>

// Work on a long list cut into parts that the processors take side by
// side: the parts for `amount` units of work with at least `perPart` in
// each, at most one for each processor (and never more than eight).
std::size_t PartsFor(qsizetype amount, qsizetype perPart);

// Runs work(k) for k = 0 .. parts-1 side by side, part 0 on the calling
// thread, and returns when all are done.
void SideBySide(std::size_t parts, const std::function<void(std::size_t part)> &work);
