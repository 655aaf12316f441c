/*
 * Checks how one line of a swatch file is classified as a colour, a separator or a label, how a
 * colour value is read from it, and how colour, label and separator lines are written back as
 * text.
 */
#include <gtest/gtest.h>

#include "core/SwatchLine.h"

namespace {

struct LineCase
{
    const char *line;
    SwatchLineKind kind;
    TColor color;  // for colour lines
};

TEST(SwatchLine, KindsAndColours)
{
    // A colour line is ASCII digits only, with a value of at most 0xFFFFFF; leading zeros are
    // allowed. Larger values, numbers that overflow 32 or 64 bits, signs, spaces and full-width
    // digits all make it a label, and only a single "-" is a separator.
    const LineCase cases[] = {
        {"0", SwatchLineKind::Colour, 0},
        {"255", SwatchLineKind::Colour, 255},
        {"16777215", SwatchLineKind::Colour, 0xFFFFFF},
        {"000000016777215", SwatchLineKind::Colour, 0xFFFFFF},
        {"16777216", SwatchLineKind::Label, 0},
        {"536870911", SwatchLineKind::Label, 0},  // clNone is no colour
        {"4294967296", SwatchLineKind::Label, 0},
        {"99999999999999999999999", SwatchLineKind::Label, 0},
        {"-", SwatchLineKind::Separator, 0},
        {"--", SwatchLineKind::Label, 0},
        {"-1", SwatchLineKind::Label, 0},
        {"+5", SwatchLineKind::Label, 0},
        {" 5", SwatchLineKind::Label, 0},
        {"5 ", SwatchLineKind::Label, 0},
        {"", SwatchLineKind::Label, 0},
        {" note", SwatchLineKind::Label, 0},
        {"１２", SwatchLineKind::Label, 0},  // full-width digits are not digits here
    };
    for (const LineCase &c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(SwatchLineKindOf(line), c.kind) << c.line;
        // The -7 sentinel shows that SwatchLineColor leaves its output untouched whenever it
        // returns false.
        TColor color = -7;
        EXPECT_EQ(SwatchLineColor(line, color), c.kind == SwatchLineKind::Colour) << c.line;
        EXPECT_EQ(color, c.kind == SwatchLineKind::Colour ? c.color : -7) << "untouched unless a colour: " << c.line;
    }
}

TEST(SwatchLine, MadeLines)
{
    // 0xCC8845 is 204·65536 + 136·256 + 69 = 13404229. Labels are written with one leading space,
    // and a line without it is not a label.
    EXPECT_EQ(ColorLine(0xCC8845), QStringLiteral("13404229"));
    EXPECT_EQ(LabelLine(QStringLiteral("暖色")), QStringLiteral(" 暖色"));
    EXPECT_TRUE(IsLabelLine(QStringLiteral(" 暖色")));
    EXPECT_FALSE(IsLabelLine(QStringLiteral("暖色")));
    EXPECT_EQ(SeparatorLine(), QStringLiteral("-"));
    EXPECT_TRUE(IsDigitsOnly(QStringLiteral("0123456789")));
    EXPECT_FALSE(IsDigitsOnly(QString()));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("12a")));
}

}  // namespace
