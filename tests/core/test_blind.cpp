/*
 * Checks the colour-blindness simulation: BlindTable with 216 rows of web-safe colours and nine
 * kinds per row, the BlindLerp step, and SimulateColorBlind. The cases show SimulateColorBlind
 * returning a row's entry for on-grid colours and blending from a near row towards a far one
 * between them. Helpers convert between TColor, with red in the low byte, and table entries, with
 * red in the high byte, and RowColour maps a row index to its colour. The guard tests run both
 * SimulateColorBlind and SimulateColorBlindReference on bad kinds and values. A last test compares
 * the two on every 24-bit colour and kind, spread across threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/Unit_blind.h"
#include "core/Unit_blind_reference.h"

namespace {

// Channels kept as plain ints, so results compare and print component by component.
struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// TColor keeps red in the low byte: (255, 128, 0) becomes 0x0080FF.
TColor ColorOf(Rgb c) { return c.r | c.g << 8 | c.b << 16; }
Rgb ChannelsOf(TColor c) { return {c & 255, (c >> 8) & 255, (c >> 16) & 255}; }
// Table entries keep red in the high byte instead, the reverse of TColor.
Rgb EntryChannels(std::uint32_t e) { return {int(e >> 16), int((e >> 8) & 255), int(e & 255)}; }
// Rows walk the web-safe grid with red slowest, in steps of 51. Row 180 gives 180/36 = 5, 180/6 %
// 6 = 0 and 180 % 6 = 0, so (255, 0, 0); row 94 gives (102, 153, 204).
Rgb RowColour(int row) { return {row / 36 * 51, row / 6 % 6 * 51, row % 6 * 51}; }

Rgb Seen(Rgb c, TBlindKind kind)
{
    // The result starts as clNone, so a call that failed to store anything would show.
    TColor result = clNone;
    SimulateColorBlind(result, ColorOf(c), kind);
    return ChannelsOf(result);
}

TEST(BlindTable, KeepsTheMeasuredDichromatRows)
{
    struct Row
    {
        int row;
        Rgb colour;
        std::uint32_t protan, deutan, tritan;
    };
    // Column 0 is the row's colour and columns 1 to 3 its protan, deutan and tritan entries,
    // pinned here value by value.
    const Row rows[] = {
        {0, {0, 0, 0}, 0x000000, 0x000000, 0x000000},
        {215, {255, 255, 255}, 0xFFFAFA, 0xFFE8EF, 0xF4F0FF},
        {180, {255, 0, 0}, 0x968726, 0xA98200, 0xFE1C00},
        {30, {0, 255, 0}, 0xF6DC00, 0xFFCD72, 0x73EDFF},
        {5, {0, 0, 255}, 0x719CFF, 0x008BDF, 0x007F85},
        {210, {255, 255, 0}, 0xFFE871, 0xFFD592, 0xFFE4F2},
        {35, {0, 255, 255}, 0xE6E4EE, 0xE6DCFF, 0x6EEFFF},
        {185, {255, 0, 255}, 0x96B1FF, 0x5E98F1, 0xF06A71},
        {129, {153, 153, 153}, 0x9B9899, 0xA6949A, 0x9A97A3},
        {94, {102, 153, 204}, 0x8593C7, 0x8093CD, 0x5A9FAB},
        {144, {204, 0, 0}, 0x786C1E, 0x886900, 0xCC1600},
        {108, {153, 0, 0}, 0x5A5117, 0x674F00, 0x991100},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(EntryChannels(BlindTable[r.row][0]), r.colour);
        EXPECT_EQ(BlindTable[r.row][1], r.protan);
        EXPECT_EQ(BlindTable[r.row][2], r.deutan);
        EXPECT_EQ(BlindTable[r.row][3], r.tritan);
    }
}

TEST(BlindTable, DerivedColumnsFollowTheirRules)
{
    // For every row, column k + 3 is the per-channel average of the colour and column k, rounded
    // down. Column 7 is the integer mean grey, and column 8 mixes one part colour with four parts
    // grey: for (255, 0, 0) the grey is 85, giving (119, 68, 68).
    for (int row = 0; row < 216; ++row) {
        SCOPED_TRACE(row);
        const Rgb c = RowColour(row);
        EXPECT_EQ(EntryChannels(BlindTable[row][0]), c);
        for (int k = 1; k <= 3; ++k) {
            // Each dichromat entry must fit in 24 bits.
            EXPECT_LE(BlindTable[row][k], 0xFFFFFFu) << "kind " << k;
            const Rgb d = EntryChannels(BlindTable[row][k]);
            EXPECT_EQ(EntryChannels(BlindTable[row][k + 3]),
                      (Rgb{(c.r + d.r) / 2, (c.g + d.g) / 2, (c.b + d.b) / 2}))
                << "kind " << k + 3;
        }
        const int grey = (c.r + c.g + c.b) / 3;
        EXPECT_EQ(EntryChannels(BlindTable[row][7]), (Rgb{grey, grey, grey}));
        EXPECT_EQ(EntryChannels(BlindTable[row][8]),
                  (Rgb{(c.r + 4 * grey) / 5, (c.g + 4 * grey) / 5, (c.b + 4 * grey) / 5}));
    }
}

TEST(BlindTable, EntriesBecomeColourValuesRedLow)
{
    // RrggbbToColor swaps the red and blue bytes, so 0x123456 becomes 0x563412.
    EXPECT_EQ(RrggbbToColor(0x123456), 0x563412);
    EXPECT_EQ(RrggbbToColor(0xFF0000), 0x0000FF);
    EXPECT_EQ(RrggbbToColor(0x0000FF), 0xFF0000);
}

TEST(BlindLerp, MovesFromNearTowardsFarByTheOffset)
{
    struct Case
    {
        int a, b, level, v, expected;
    };
    // The expected values fit a + (b - a) * |v - level| / 51 rounded to nearest; e.g. level 51 and
    // value 26 give 255 - 255 * 25 / 51 = 130.
    const Case cases[] = {
        {120, 90, 204, 200, 118}, // 117.65
        {0, 255, 0, 25, 125},     // exactly 125
        {255, 0, 51, 26, 130},
        {0, 1, 0, 25, 0},   // 0.49 rounds down
        {1, 0, 51, 26, 1},  // 0.51 rounds up
        {0, 3, 0, 25, 1},   // 1.47
        {10, 200, 102, 102, 10},
        {200, 10, 153, 170, 137}, // 200 - 190*17/51 = 136.67
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlindLerp(c.a, c.b, c.level, c.v), c.expected)
            << c.a << " to " << c.b << ", level " << c.level << ", value " << c.v;
}

TEST(SimulateColorBlind, WebSafeColourGivesItsEntry)
{
    // Every on-grid colour and kind 0 to 8 must come back as exactly its table entry, so no
    // blending happens on the grid.
    for (int row = 0; row < 216; ++row)
        for (TBlindKind kind = 0; kind <= 8; ++kind)
            EXPECT_EQ(Seen(RowColour(row), kind), EntryChannels(BlindTable[row][kind]))
                << "row " << row << ", kind " << kind;
}

TEST(SimulateColorBlind, KindZeroIsTheColourItself)
{
    // Off-grid colours are included: kind 0 returns the input even where other kinds would blend.
    for (Rgb c : {Rgb{0, 0, 0}, Rgb{1, 2, 3}, Rgb{25, 26, 229}, Rgb{120, 200, 30}, Rgb{255, 254, 230}})
        EXPECT_EQ(Seen(c, 0), c);
}

TEST(SimulateColorBlind, BlackStaysBlack)
{
    for (TBlindKind kind = 0; kind <= 8; ++kind)
        EXPECT_EQ(Seen({0, 0, 0}, kind), (Rgb{0, 0, 0})) << "kind " << kind;
}

TEST(SimulateColorBlind, AchromatopsiaOfWebSafeColourIsItsGrey)
{
    for (int row = 0; row < 216; ++row) {
        const Rgb c = RowColour(row);
        const int grey = (c.r + c.g + c.b) / 3;
        EXPECT_EQ(Seen(c, 7), (Rgb{grey, grey, grey})) << c;
    }
}

TEST(SimulateColorBlind, KnownResults)
{
    struct Case
    {
        Rgb colour;
        TBlindKind kind;
        Rgb expected;
    };
    // Kinds 1 and 4 use measured rows 144 (204,0,0) and 180 (255,0,0); kind 8
    // rows follow from the colour alone, e.g. (0,51,0) -> (13,23,13) and
    // (51,51,0) -> (37,37,27).
    const Case cases[] = {
        {{255, 255, 255}, 1, {255, 250, 250}},
        {{255, 0, 0}, 8, {119, 68, 68}},
        {{255, 0, 0}, 4, {202, 67, 19}},
        {{200, 0, 0}, 1, {118, 108, 30}}, // near (204,0,0), far (153,0,0), 4/51 of the way
        {{229, 0, 0}, 1, {135, 108, 30}}, // near (204,0,0), 25/51 towards (255,0,0)
        {{230, 0, 0}, 1, {135, 135, 38}}, // near (255,0,0), 25/51 towards (204,0,0)
        // Near (102,204,51), far (153,153,0): both rows generated, not measured.
        {{120, 200, 30}, 3, {141, 187, 184}},
        // The on-grid green and blue show which row is near.
        {{25, 51, 0}, 8, {25, 23, 13}},     // near (0,51,0), far (51,51,0)
        {{26, 51, 0}, 8, {25, 37, 27}},     // near (51,51,0), far (0,51,0)
        {{25, 255, 255}, 8, {147, 187, 187}}, // 136 + 23*25/51 = 147.27
        {{26, 255, 255}, 8, {148, 200, 200}}, // 159 - 23*25/51 = 147.73
    };
    for (const Case &c : cases)
        EXPECT_EQ(Seen(c.colour, c.kind), c.expected) << c.colour << " kind " << c.kind;
}

TEST(SimulateColorBlind, StoresWhatItReturns)
{
    // The returned value must equal the one stored through the reference, for on-grid and off-grid
    // inputs alike.
    for (TColor color : {0x000000, 0x1E78C8, 0xFFFFFF, 0x00FF80})
        for (TBlindKind kind = 0; kind <= 8; ++kind) {
            TColor result = clNone;
            const TColor returned = SimulateColorBlind(result, color, kind);
            EXPECT_EQ(result, returned) << std::hex << color << " kind " << kind;
        }
}

// Names each implementation, so every guard test runs once per function.
struct Implementation
{
    const char *name;
    TColor (*simulate)(TColor &, TColor, TBlindKind);
};

// Lets gtest print the parameter by its name rather than as raw bytes.
void PrintTo(const Implementation &i, std::ostream *os) { *os << i.name; }

class SimulateColorBlindGuard : public testing::TestWithParam<Implementation>
{
};

TEST_P(SimulateColorBlindGuard, KindOutOfRangeLeavesColourUnchanged)
{
    // Kinds below 0 or above 8, extreme values included, leave both the stored result and the
    // return equal to the input.
    for (TBlindKind kind : {TBlindKind(-1), TBlindKind(9), TBlindKind(32767), TBlindKind(-32768)}) {
        TColor result = 0;
        EXPECT_EQ(GetParam().simulate(result, 0x0000FF, kind), 0x0000FF) << "kind " << kind;
        EXPECT_EQ(result, 0x0000FF) << "kind " << kind;
    }
}

TEST_P(SimulateColorBlindGuard, ValueThatIsNoColourComesBackUnchanged)
{
    // clNone, values above 24 bits and negative values are not colours, so each comes back
    // unchanged for kinds 0, 1 and 8.
    for (TColor color : {clNone, TColor(0x1000000), TColor(-1), TColor(INT_MIN), TColor(INT_MAX)})
        for (TBlindKind kind : {0, 1, 8}) {
            TColor result = 0;
            EXPECT_EQ(GetParam().simulate(result, color, kind), color) << std::hex << color << " kind " << kind;
            EXPECT_EQ(result, color) << std::hex << color << " kind " << kind;
        }
}

// The empty prefix and the name generator give the two instantiations the suffixes Fast and
// Reference.
INSTANTIATE_TEST_SUITE_P(, SimulateColorBlindGuard,
                         testing::Values(Implementation{"Fast", &SimulateColorBlind},
                                         Implementation{"Reference", &SimulateColorBlindReference}),
                         [](const testing::TestParamInfo<Implementation> &info) { return info.param.name; });

TEST(SimulateColorBlind, MatchesTheReferenceOnEveryColourAndKind)
{
    // Every 24-bit colour, 0 to 0xFFFFFF.
    constexpr TColor kColours = 0x1000000;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<long> mismatches{0};
    std::mutex firstLock;
    TColor firstColour = -1;
    TBlindKind firstKind = -1;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            // Each worker takes [N*w/T, N*(w+1)/T), worked out in 64 bits so N times the thread
            // count cannot overflow; consecutive slices meet, so every colour is checked exactly
            // once.
            const TColor begin = TColor(std::int64_t(kColours) * w / threads);
            const TColor end = TColor(std::int64_t(kColours) * (w + 1) / threads);
            long local = 0;
            for (TBlindKind kind = 0; kind <= 8; ++kind)
                for (TColor c = begin; c < end; ++c) {
                    TColor fast, reference;
                    // Both the returned and the stored values of the two implementations must
                    // agree.
                    if (SimulateColorBlind(fast, c, kind) != SimulateColorBlindReference(reference, c, kind) ||
                        fast != reference) {
                        // Only a thread's first mismatch takes the lock, and only the first thread
                        // to get it writes, so the reported colour is that thread's first
                        // mismatch, not necessarily the lowest overall.
                        if (local++ == 0) {
                            std::lock_guard lock(firstLock);
                            if (firstKind < 0) {
                                firstColour = c;
                                firstKind = kind;
                            }
                        }
                    }
                }
            // Each thread adds its count once, keeping the atomic out of the inner loop.
            mismatches += local;
        });
    for (std::thread &t : workers)
        t.join();
    EXPECT_EQ(mismatches.load(), 0) << "first at colour " << std::hex << firstColour << std::dec << " kind "
                                    << firstKind;
}

} // namespace
