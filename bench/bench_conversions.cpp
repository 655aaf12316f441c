// The four colour-model conversions over all 16.7 million colours.
#include <benchmark/benchmark.h>

#include "core/Unit_maincolor.h"

namespace {

// 2^24, so each iteration passes every 24-bit colour once: 16,777,216 calls.
constexpr int kColours = 1 << 24;

void BM_RgbToHsb(benchmark::State &state)
{
    for (auto _ : state) {
        for (TColor c = 0; c < kColours; ++c) {
            int h, s, br;
            // Red is the low byte of c, green the next and blue the third; c stays below 2^24, so
            // c >> 16 needs no mask.
            TColorModel::RgbToHsb(c & 255, (c >> 8) & 255, c >> 16, h, s, br);
            // Using the sum keeps the compiler from dropping the call as unused.
            benchmark::DoNotOptimize(h + s + br);
        }
    }
    // Items counted per call make the reported rate conversions per second.
    state.SetItemsProcessed(state.iterations() * kColours);
}

void BM_HsbToRgb(benchmark::State &state)
{
    for (auto _ : state) {
        for (TColor c = 0; c < kColours; ++c) {
            int r, g, b;
            // Hue 0..360, saturation and brightness 0..100, all combinations
            // spread over the same number of calls.
            TColorModel::HsbToRgb(c % 361, (c / 361) % 101, (c / 36461) % 101, r, g, b);
            benchmark::DoNotOptimize(r + g + b);
        }
    }
    state.SetItemsProcessed(state.iterations() * kColours);
}

void BM_RgbToCmyk(benchmark::State &state)
{
    for (auto _ : state) {
        for (TColor c = 0; c < kColours; ++c) {
            int cy, m, y, k;
            TColorModel::RgbToCmyk(c & 255, (c >> 8) & 255, c >> 16, cy, m, y, k);
            benchmark::DoNotOptimize(cy + m + y + k);
        }
    }
    state.SetItemsProcessed(state.iterations() * kColours);
}

void BM_CmykToRgb(benchmark::State &state)
{
    for (auto _ : state) {
        for (TColor c = 0; c < kColours; ++c) {
            int r, g, b;
            // The divisors are powers of 101, so c is read as base-101 digits; c = 10201 gives
            // cyan 0, magenta 0, yellow 1, black 0.
            TColorModel::CmykToRgb(c % 101, (c / 101) % 101, (c / 10201) % 101, (c / 1030301) % 101, r, g, b);
            benchmark::DoNotOptimize(r + g + b);
        }
    }
    state.SetItemsProcessed(state.iterations() * kColours);
}

// Milliseconds suit iterations of 16.7 million calls each.
BENCHMARK(BM_RgbToHsb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HsbToRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgbToCmyk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmykToRgb)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
