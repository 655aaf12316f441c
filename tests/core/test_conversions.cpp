// Colour conversions and colour maths against the published figures.
#include <gtest/gtest.h>

#include <tuple>

#include "core/Functions.h"
#include "core/Hsb_function.h"
#include "core/Unit_maincolor.h"

namespace {

using Triple = std::tuple<int, int, int>;
using Quad = std::tuple<int, int, int, int>;

// Splits a packed colour into an (r, g, b) tuple so results compare in one expectation.
Triple Rgb(TColor c)
{
    int r, g, b;
    TColorModel::SplitColor(c, r, g, b);
    return {r, g, b};
}

TEST(RgbToHsb, PublishedFigures)
{
    // Brightness truncates: 254/255 is 99.6% → 99, 128 gives 50 and 1 gives 0. Greys get hue 0 and
    // saturation 0. Saturation for 10,20,30 is 20/30 = 66.7%, reported as 67. A hue computed for
    // 255,0,1 is 360 rather than 0.
    const struct { Triple rgb, hsb; } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{255, 255, 255}, {0, 0, 100}},
        {{128, 128, 128}, {0, 0, 50}},  {{1, 1, 1}, {0, 0, 0}},
        {{254, 254, 254}, {0, 0, 99}},  {{100, 150, 200}, {210, 50, 78}},
        {{10, 20, 30}, {210, 67, 11}},  {{255, 128, 0}, {30, 100, 100}},
        {{255, 0, 1}, {360, 100, 100}}, {{0, 255, 0}, {120, 100, 100}},
        {{0, 0, 255}, {240, 100, 100}}, {{255, 0, 255}, {300, 100, 100}},
    };
    for (const auto &tc : cases) {
        int h, s, br;
        const auto [r, g, b] = tc.rgb;
        TColorModel::RgbToHsb(r, g, b, h, s, br);
        EXPECT_EQ(Triple(h, s, br), tc.hsb) << r << "," << g << "," << b;
    }
}

TEST(HsbToRgb, PublishedFiguresTruncate)
{
    // The channels truncate: hue 180 at S 50 gives 127.5 → 127. Hue 359 gives B = 255/60 = 4.25 →
    // 4. Hue 360 converts exactly like 0.
    const struct { Triple hsb, rgb; } cases[] = {
        {{0, 100, 100}, {255, 0, 0}},     {{360, 100, 100}, {255, 0, 0}},
        {{60, 100, 100}, {255, 255, 0}},  {{180, 50, 100}, {127, 255, 255}},
        {{210, 50, 78}, {99, 149, 198}},  {{0, 0, 50}, {127, 127, 127}},
        {{359, 100, 100}, {255, 0, 4}},   {{120, 100, 50}, {0, 127, 0}},
        {{0, 0, 100}, {255, 255, 255}},   {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto &tc : cases) {
        int r, g, b;
        const auto [h, s, br] = tc.hsb;
        TColorModel::HsbToRgb(h, s, br, r, g, b);
        EXPECT_EQ(Triple(r, g, b), tc.rgb) << h << "," << s << "," << br;
    }
}

TEST(RgbToCmyk, PublishedFigures)
{
    // K comes from the largest channel. For 10,20,30, K is 1 − 30/255 = 88.2% → 88, C is 1 − 10/30
    // → 67 and M is 1 − 20/30 → 33. Black yields C, M and Y of 0 with K 100. 1,1,1 already reaches
    // K 100, and 128 gives 49.8% → 50.
    const struct { Triple rgb; Quad cmyk; } cases[] = {
        {{0, 0, 0}, {0, 0, 0, 100}},        {{255, 255, 255}, {0, 0, 0, 0}},
        {{255, 0, 0}, {0, 100, 100, 0}},    {{128, 128, 128}, {0, 0, 0, 50}},
        {{100, 150, 200}, {50, 25, 0, 22}}, {{10, 20, 30}, {67, 33, 0, 88}},
        {{1, 1, 1}, {0, 0, 0, 100}},
    };
    for (const auto &tc : cases) {
        int c, m, y, k;
        const auto [r, g, b] = tc.rgb;
        TColorModel::RgbToCmyk(r, g, b, c, m, y, k);
        EXPECT_EQ(Quad(c, m, y, k), tc.cmyk) << r << "," << g << "," << b;
    }
}

TEST(CmykToRgb, PublishedFigures)
{
    // K 100 gives black whatever C, M and Y are. The results truncate: 50,50,50,50 is 255 × 0.5 ×
    // 0.5 = 63.75 → 63.
    const struct { Quad cmyk; Triple rgb; } cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255}},   {{0, 0, 0, 100}, {0, 0, 0}},
        {{37, 80, 12, 100}, {0, 0, 0}},    {{100, 100, 100, 100}, {0, 0, 0}},
        {{100, 0, 0, 0}, {0, 255, 255}},   {{50, 50, 50, 50}, {63, 63, 63}},
        {{20, 40, 60, 10}, {183, 137, 91}},
    };
    for (const auto &tc : cases) {
        int r, g, b;
        const auto [c, m, y, k] = tc.cmyk;
        TColorModel::CmykToRgb(c, m, y, k, r, g, b);
        EXPECT_EQ(Triple(r, g, b), tc.rgb) << c << "," << m << "," << y << "," << k;
    }
}

TEST(ColourMaths, WebSafeSnapsToNearestLevel)
{
    // Each channel snaps to the nearest multiple of 51: 100 → 102, 150 → 153 and 200 → 204.
    EXPECT_EQ(Rgb(TColorModel::WebSafeColor(TColorModel::MakeColor(100, 150, 200))), Triple(102, 153, 204));
    // 128/51 is 2.51, so it rounds up to 153.
    EXPECT_EQ(Rgb(TColorModel::WebSafeColor(TColorModel::MakeColor(128, 128, 128))), Triple(153, 153, 153));
    // The cases straddle the midpoints: 25/51 is 0.49 → 0, and 26/51 is 0.51 → 51.
    EXPECT_EQ(Rgb(TColorModel::WebSafeColor(TColorModel::MakeColor(25, 26, 255))), Triple(0, 51, 255));
    // 229 is 4.49 steps → 204, and 230 is 4.51 steps → 255. 76 is 1.49 steps → 51.
    EXPECT_EQ(Rgb(TColorModel::WebSafeColor(TColorModel::MakeColor(229, 230, 76))), Triple(204, 255, 51));
    // 77 is 1.51 steps → 102, 127 is 2.49 steps → 102, and 128 is 2.51 steps → 153.
    EXPECT_EQ(Rgb(TColorModel::WebSafeColor(TColorModel::MakeColor(77, 127, 128))), Triple(102, 102, 153));
}

TEST(ColourMaths, InvertComplementGrey)
{
    // Inversion subtracts each channel from 255.
    EXPECT_EQ(Rgb(TColorModel::InvertColor(TColorModel::MakeColor(0, 100, 255))), Triple(255, 155, 0));
    EXPECT_EQ(Rgb(TColorModel::ComplementOf(TColorModel::MakeColor(0, 255, 255))), Triple(255, 0, 0));
    // Hue 180 + 180 is exactly 360, which converts as hue 0.
    EXPECT_EQ(Rgb(TColorModel::ComplementOf(TColorModel::MakeColor(0, 255, 255))),
              Rgb(TColorModel::ComplementOf(TColorModel::ComplementOf(TColorModel::MakeColor(255, 0, 0)))));
    EXPECT_EQ(Rgb(TColorModel::ComplementOf(TColorModel::MakeColor(255, 0, 0))), Triple(0, 255, 255));
    // (10+20+31)/3 = 20.33 rounds to 20; (10+20+32)/3 = 20.67 rounds to 21.
    EXPECT_EQ(Rgb(TColorModel::GreyOf(TColorModel::MakeColor(10, 20, 31))), Triple(20, 20, 20));
    EXPECT_EQ(Rgb(TColorModel::GreyOf(TColorModel::MakeColor(10, 20, 32))), Triple(21, 21, 21));
    // Black and white are neutral, while a single step of red away from black is not.
    EXPECT_TRUE(IsNeutralColor(TColorModel::MakeColor(0, 0, 0)));
    EXPECT_TRUE(IsNeutralColor(TColorModel::MakeColor(255, 255, 255)));
    EXPECT_FALSE(IsNeutralColor(TColorModel::MakeColor(1, 0, 0)));
}

TEST(ColourMaths, SplitAndMakeDoNotMask)
{
    int r, g, b;
    // SplitColor keeps every bit above the green byte in B, so a value beyond 0xFFFFFF splits into
    // a blue above 255.
    TColorModel::SplitColor(clNone, r, g, b);
    EXPECT_EQ(Triple(r, g, b), Triple(255, 255, 8191));
    EXPECT_EQ(TColorModel::MakeColor(0x12, 0x34, 0x56), 0x563412);
    // MakeColor shifts B by 16 without masking it, so 256 spills into bit 24.
    EXPECT_EQ(TColorModel::MakeColor(0, 0, 256), 0x1000000);
}

TEST(RoundTo, HalvesRoundUp)
{
    EXPECT_EQ(RoundTo(2.5f, 0), 3.0f);
    // Halves round toward positive infinity, so −2.5 goes to −2.
    EXPECT_EQ(RoundTo(-2.5f, 0), -2.0f);
    EXPECT_EQ(RoundTo(2.49f, 0), 2.0f);
    // −0.4 rounds to −0.0, which compares equal to 0.0.
    EXPECT_EQ(RoundTo(-0.4f, 0), 0.0f);
    EXPECT_FLOAT_EQ(RoundTo(12.34f, 1), 12.3f);
    EXPECT_FLOAT_EQ(RoundTo(12.36f, 1), 12.4f);
    EXPECT_FLOAT_EQ(RoundTo(12.25f, 1), 12.3f); // exact half: up
    EXPECT_FLOAT_EQ(RoundTo(99.95f, 1), 99.9f); // 99.95f is 99.9499969...
}

TEST(ContrastScore, BlackAgainstWhiteIsHundred)
{
    // The outputs start at −1 to prove that every call writes both of them.
    int bd = -1, cd = -1;
    EXPECT_FLOAT_EQ(ContrastScore(0x000000, 0xFFFFFF, bd, cd), 100.0f);
    // The brightness difference is 255, and the colour difference is the sum of per-channel
    // differences, 3 × 255 = 765.
    EXPECT_EQ(bd, 255);
    EXPECT_EQ(cd, 765);
    EXPECT_FLOAT_EQ(ContrastScore(0xFFFFFF, 0xFFFFFF, bd, cd), 0.0f);
    EXPECT_EQ(bd, 0);
    EXPECT_EQ(cd, 0);
    // Red against blue: brightness 76 and 29, colour difference 510.
    const float score = ContrastScore(TColorModel::MakeColor(255, 0, 0), TColorModel::MakeColor(0, 0, 255), bd, cd);
    EXPECT_EQ(bd, 47);
    EXPECT_EQ(cd, 510);
    // The score is (bd + cd) / 1020 × 100. For black against white that is (255 + 765) / 1020 =
    // 100%. For red against blue it is 557/1020, about 54.6%.
    EXPECT_FLOAT_EQ(score, 557.0f / 1020 * 100);
}

TEST(Percent, ClampAndReflect)
{
    // ClampPercent limits v + d to 0..100. ReflectPercent takes v − d when v + d leaves that
    // range: 95 + 10 = 105 gives 85 and 90 + 11 = 101 gives 79. An in-range sum such as 90 + 10 =
    // 100 is kept. The reflected value is not clamped, so 50 + 60 gives −10.
    const struct { int v, d, clamp, reflect; } cases[] = {
        {95, 10, 100, 85}, {5, -10, 0, 15},   {50, 60, 100, -10},
        {50, -60, 0, 110}, {50, 10, 60, 60}, {100, 0, 100, 100},
        {0, 0, 0, 0},      {90, 11, 100, 79}, {90, 10, 100, 100},
    };
    for (const auto &tc : cases) {
        EXPECT_EQ(ClampPercent(tc.v, tc.d), tc.clamp) << tc.v << "+" << tc.d;
        EXPECT_EQ(ReflectPercent(tc.v, tc.d), tc.reflect) << tc.v << "+" << tc.d;
    }
    EXPECT_EQ(AbsInt(-7), 7);
    EXPECT_EQ(NegInt(7), -7);
}

} // namespace
