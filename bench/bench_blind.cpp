// Colour-blind simulation of a 12-megapixel picture, one call per pixel as
// the picture conversion makes them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/Unit_blind.h"
#include "core/Unit_blind_reference.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kPixels = kWidth * kHeight;

// Smooth gradients with fine noise on top, so that rows of the table are hit
// both in runs (as in photographs) and at random.
const std::vector<TColor> &Picture()
{
    static const std::vector<TColor> picture = [] {
        std::vector<TColor> p(kPixels);
        std::uint32_t seed = 2463534242u;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                const int r = (x * 255 / kWidth + int(seed & 31)) & 255;
                const int g = (y * 255 / kHeight + int(seed >> 8 & 31)) & 255;
                const int b = ((x + y) * 255 / (kWidth + kHeight) + int(seed >> 16 & 63)) & 255;
                p[std::size_t(y) * kWidth + x] = r | g << 8 | b << 16;
            }
        return p;
    }();
    return picture;
}

template <TColor (*Simulate)(TColor &, TColor, TBlindKind)>
void Run(benchmark::State &state)
{
    const std::vector<TColor> &in = Picture();
    std::vector<TColor> out(in.size());
    const auto kind = TBlindKind(state.range(0));
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i)
            Simulate(out[i], in[i], kind);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["Mpx/s"] = benchmark::Counter(kPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SimulateColorBlind(benchmark::State &state) { Run<SimulateColorBlind>(state); }
void BM_SimulateColorBlindReference(benchmark::State &state) { Run<SimulateColorBlindReference>(state); }

BENCHMARK(BM_SimulateColorBlind)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulateColorBlindReference)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
