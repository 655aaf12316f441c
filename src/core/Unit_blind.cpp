#include "core/Unit_blind.h"

#include <cstdlib>

#include "core/Functions.h"
#include "core/Unit_blind_reference.h"
#include "core/Unit_maincolor.h"

const std::uint32_t BlindTable[216][9] = {
#include "core/BlindTable.inc"
};

namespace {

constexpr int kKinds = 9;
constexpr int kStep = 51;

bool IsSimulated(TColor color, TBlindKind kind)
{
    return kind >= 0 && kind < kKinds && color >= 0 && color <= clMaxColor;
}

// The web-safe level nearest to a channel value; 25 goes down, 26 up.
int NearLevel(int v)
{
    return int(RoundTo(float(v * (Extended(1) / kStep)), 0)) * kStep;
}

// The neighbouring level on the other side of v (v itself when on the grid).
int FarLevel(int near, int v)
{
    return near < v ? near + kStep : near > v ? near - kStep : near;
}

int RowOf(const int level[3])
{
    return level[0] / kStep * 36 + level[1] / kStep * 6 + level[2] / kStep;
}

// What one channel value contributes to a pixel: its share of the near and
// far row indices and its distance from the near level.
struct ChannelPart
{
    std::uint8_t nearRow, farRow, offset;
};

constexpr int kMaxOffset = kStep / 2;

struct FastTables
{
    ChannelPart channel[3][256];
    std::uint32_t row[kKinds][216]; // entries as colour values 0x00BBGGRR
    // a - BlindLerp(a, b, ...) by offset and a - b + 255. It depends on a - b
    // alone: (a-b)*d/51 never comes closer than 1/102 to a half, far more
    // than float rounding, so the whole a cannot change how it rounds.
    std::int16_t shift[kMaxOffset + 1][511];

    FastTables()
    {
        const int rowStride[3] = {36, 6, 1};
        for (int v = 0; v < 256; ++v) {
            const int near = NearLevel(v), far = FarLevel(near, v);
            for (int c = 0; c < 3; ++c)
                channel[c][v] = {std::uint8_t(near / kStep * rowStride[c]), std::uint8_t(far / kStep * rowStride[c]),
                                 std::uint8_t(std::abs(near - v))};
        }
        for (int k = 0; k < kKinds; ++k)
            for (int r = 0; r < 216; ++r)
                row[k][r] = std::uint32_t(RrggbbToColor(BlindTable[r][k]));
        for (int d = 0; d <= kMaxOffset; ++d)
            for (int diff = -255; diff <= 255; ++diff) {
                const int a = diff > 0 ? diff : 0;
                shift[d][diff + 255] = std::int16_t(a - BlindLerp(a, a - diff, d, 0));
            }
    }
};

const FastTables &Tables()
{
    static const FastTables tables;
    return tables;
}

} // namespace

TColor RrggbbToColor(std::uint32_t entry)
{
    return TColorModel::MakeColor(int(entry >> 16), int((entry >> 8) & 255), int(entry & 255));
}

int BlindLerp(int a, int b, int level, int v)
{
    const float x = Extended(a) - Extended((a - b) * std::abs(level - v)) / kStep;
    return int(RoundTo(x, 0));
}

TColor SimulateColorBlindReference(TColor &result, TColor color, TBlindKind kind)
{
    if (!IsSimulated(color, kind)) {
        result = color;
        return color;
    }
    int v[3], near[3], far[3], a[3], b[3], out[3];
    TColorModel::SplitColor(color, v[0], v[1], v[2]);
    for (int c = 0; c < 3; ++c) {
        near[c] = NearLevel(v[c]);
        far[c] = FarLevel(near[c], v[c]);
    }
    TColorModel::SplitColor(RrggbbToColor(BlindTable[RowOf(near)][kind]), a[0], a[1], a[2]);
    TColorModel::SplitColor(RrggbbToColor(BlindTable[RowOf(far)][kind]), b[0], b[1], b[2]);
    for (int c = 0; c < 3; ++c)
        out[c] = BlindLerp(a[c], b[c], near[c], v[c]);
    result = TColorModel::MakeColor(out[0], out[1], out[2]);
    return result;
}

// Called once per pixel by the image conversion, hence the lookups.
TColor SimulateColorBlind(TColor &result, TColor color, TBlindKind kind)
{
    if (!IsSimulated(color, kind)) {
        result = color;
        return color;
    }
    const FastTables &t = Tables();
    const ChannelPart &r = t.channel[0][color & 255];
    const ChannelPart &g = t.channel[1][(color >> 8) & 255];
    const ChannelPart &b = t.channel[2][color >> 16];
    const std::uint32_t near = t.row[kind][r.nearRow + g.nearRow + b.nearRow];
    const std::uint32_t far = t.row[kind][r.farRow + g.farRow + b.farRow];
    auto lerp = [&](int shiftBits, int offset) {
        const int a = int((near >> shiftBits) & 255), f = int((far >> shiftBits) & 255);
        return a - t.shift[offset][a - f + 255];
    };
    result = TColor(lerp(0, r.offset) | lerp(8, g.offset) << 8 | lerp(16, b.offset) << 16);
    return result;
}
