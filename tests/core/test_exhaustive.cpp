// Every one of the 16,777,216 colours: the conversions stay in range and the
// hex and split/make forms round-trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/Unit_maincolor.h"

namespace {

// Runs `check(colour)` over all colours on every core; returns the number of
// colours that failed and the first failing colour.
template <typename Check>
std::pair<long, TColor> ForEveryColour(Check check)
{
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker always
    // runs.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<long> failures{0};
    // This holds clNone until some check fails. When several threads fail, the colour kept is the
    // first to win the exchange, which need not be the lowest failing colour.
    std::atomic<TColor> first{clNone};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            // Thread t checks t, t + threads, t + 2·threads and so on, so the threads split
            // 0..clMaxColor between them. For example, with 4 threads, thread 1 checks 1, 5, 9 and
            // onward.
            for (TColor c = static_cast<TColor>(t); c <= clMaxColor; c += static_cast<TColor>(threads)) {
                if (!check(c)) {
                    ++failures;
                    TColor expected = clNone;
                    // expected must be reset before each exchange, because a failed
                    // compare_exchange_strong overwrites it with the current value.
                    first.compare_exchange_strong(expected, c);
                }
            }
        });
    }
    // All workers are joined before the counters are read, so every failure is counted.
    for (auto &th : pool)
        th.join();
    return {failures.load(), first.load()};
}

bool InRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

TEST(Exhaustive, ConversionsStayInRange)
{
    const auto [failures, first] = ForEveryColour([](TColor colour) {
        int r, g, b, h, s, br, c, m, y, k, r2, g2, b2, r3, g3, b3;
        TColorModel::SplitColor(colour, r, g, b);
        TColorModel::RgbToHsb(r, g, b, h, s, br);
        TColorModel::RgbToCmyk(r, g, b, c, m, y, k);
        TColorModel::HsbToRgb(h, s, br, r2, g2, b2);
        TColorModel::CmykToRgb(c, m, y, k, r3, g3, b3);
        // Only ranges are checked: hue may reach 360 inclusive, saturation, brightness and CMYK
        // lie in 0..100, and both converted-back colours lie in 0..255. The converted-back colours
        // need not equal the start colour.
        return InRange(h, 0, 360) && InRange(s, 0, 100) && InRange(br, 0, 100) && InRange(c, 0, 100)
               && InRange(m, 0, 100) && InRange(y, 0, 100) && InRange(k, 0, 100) && InRange(r2, 0, 255)
               && InRange(g2, 0, 255) && InRange(b2, 0, 255) && InRange(r3, 0, 255) && InRange(g3, 0, 255)
               && InRange(b3, 0, 255);
    });
    EXPECT_EQ(failures, 0) << "first failing colour " << first;
}

TEST(Exhaustive, SplitMakeAndHexRoundTrip)
{
    const auto [failures, first] = ForEveryColour([](TColor colour) {
        int r, g, b;
        TColorModel::SplitColor(colour, r, g, b);
        if (TColorModel::MakeColor(r, g, b) != colour)
            return false;
        // Each worker thread gets one model, built on its first use and reused for every later
        // colour that thread checks, so threads never share a model.
        static thread_local TColorModel model;
        model.SetColor(colour);
        const QString hex = model.GetHex();
        // The instance hex must be exactly six characters and must match the static HexOfColor
        // form of the same colour.
        if (hex.size() != 6 || hex != TColorModel::HexOfColor(colour))
            return false;
        model.SetHex(hex);
        return model.GetColor() == colour;
    });
    EXPECT_EQ(failures, 0) << "first failing colour " << first;
}

} // namespace
