/*
 * Runs a job in parts on threads: PartsFor sizes the parts to the work and processors, and
 * SideBySide runs them, part 0 on the caller.
 */
#include "core/SideBySide.h"

#include <algorithm>
#include <thread>
#include <vector>

std::size_t PartsFor(qsizetype amount, qsizetype perPart)
{
    // hardware_concurrency may report 0; the clamp raises that to 1.
    const std::size_t processors = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return std::clamp<std::size_t>(std::size_t(amount / std::max<qsizetype>(perPart, 1)), 1, processors);
}

void SideBySide(std::size_t parts, const std::function<void(std::size_t part)> &work)
{
    std::vector<std::thread> threads;
    threads.reserve(parts);
    for (std::size_t k = 1; k < parts; ++k)
        threads.emplace_back(work, k);
    work(0);
    for (std::thread &thread : threads)
        thread.join();
}
