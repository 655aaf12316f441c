// Steps on a straight line between two values or colours: the gradient strip,
// the gradient window and the related colours' shades share them.
#include <gtest/gtest.h>

#include "core/Functions.h"
#include "core/Unit_maincolor.h"

namespace {

TEST(LineStep, DividesMultipliesAddsAndTruncates)
{
    const struct
    {
        int from, to, i, n, expected;
    } cases[] = {
        {0, 255, 47, 48, 249},  // the strip's last row: 249.6875
        {0, 255, 4, 12, 85},    // 85 exactly
        {0, 255, 10, 12, 212},  // 212.5
        {255, 0, 1, 4, 191},    // 191.25
        {255, 0, 2, 4, 127},    // 127.5
        {350, 10, 6, 12, 180},  // hue half-way, not across 0
        {255, 255, 3, 5, 255},
        {10, 0, 1, 3, 6},       // 6.67
        {0, 0, 0, 1, 0},
    };
    for (const auto &tc : cases)
        EXPECT_EQ(LineStep(tc.from, tc.to, tc.i, tc.n), tc.expected)
            << tc.from << " to " << tc.to << ", " << tc.i << " of " << tc.n;
}

TEST(LineStep, ColoursStepChannelByChannel)
{
    const TColor red = TColorModel::MakeColor(255, 0, 0), blue = TColorModel::MakeColor(0, 0, 255);
    EXPECT_EQ(ColorLineStep(red, blue, 1, 4), TColorModel::MakeColor(191, 0, 63));
    EXPECT_EQ(ColorLineStep(red, blue, 2, 4), TColorModel::MakeColor(127, 0, 127));
    EXPECT_EQ(ColorLineStep(red, 0xFFFFFF, 3, 5), TColorModel::MakeColor(255, 153, 153));
    EXPECT_EQ(ColorLineStep(0x123456, 0x123456, 7, 9), 0x123456);
}

} // namespace
