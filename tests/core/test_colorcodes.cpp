// The colour-code texts the code menu copies, and the HTML field's
// normaliser.
#include <gtest/gtest.h>

#include <QString>

#include "core/ColorCodes.h"
#include "core/Unit_maincolor.h"

namespace {

constexpr TColor kOrange = 0x0080FF; // red 255, green 128, blue 0
constexpr TColor kDark = 0x0C0B0A;   // red 10, green 11, blue 12
constexpr TColor kWhite = 0xFFFFFF;

TEST(ColorCodes, EveryNotationForSeveralColours)
{
    const struct
    {
        TColorNotation notation;
        const char *orange, *dark, *white;
    } cases[] = {
        {TColorNotation::Html, "#FF8000", "#0A0B0C", "#FFFFFF"},
        {TColorNotation::HtmlBare, "FF8000", "0A0B0C", "FFFFFF"},
        {TColorNotation::Css, "RGB(255,128,0)", "RGB(10,11,12)", "RGB(255,255,255)"},
        // Whole percentages, cut: 128 is 50%, 10 is 3%.
        {TColorNotation::CssPercent, "RGB(100%,50%,0%)", "RGB(3%,4%,4%)", "RGB(100%,100%,100%)"},
        {TColorNotation::Hsb, "30,100,100", "210,17,4", "0,0,100"},
        {TColorNotation::Rgb, "255,128,0", "10,11,12", "255,255,255"},
        {TColorNotation::Cmyk, "0,50,100,0", "17,8,0,95", "0,0,0,0"},
        // The hex forms of the colour value put blue first.
        {TColorNotation::CHex, "0x0080FF", "0x0C0B0A", "0xFFFFFF"},
        {TColorNotation::DelphiHex, "$0080FF", "$0C0B0A", "$FFFFFF"},
        {TColorNotation::VbHex, "&H0080FF", "&H0C0B0A", "&HFFFFFF"},
        {TColorNotation::BgrHex, "0080FF", "0C0B0A", "FFFFFF"},
        {TColorNotation::Long, "33023", "789258", "16777215"},
    };
    TColorModel model;
    for (const auto &tc : cases) {
        for (const auto &[colour, expected] :
             {std::pair{kOrange, tc.orange}, std::pair{kDark, tc.dark}, std::pair{kWhite, tc.white}}) {
            model.SetColor(colour);
            // Printing the notation as an int, and the colour, names the row and the colour of a
            // failing check.
            EXPECT_EQ(ColorCode(model, tc.notation), QString::fromLatin1(expected))
                << "notation " << static_cast<int>(tc.notation) << ", colour " << colour;
        }
    }
}

TEST(ColorCodes, ChannelPercentIsCutNotRounded)
{
    // The percentage is channel * 100 / 255 with the fraction dropped: 3 gives 1.17 and is kept as
    // 1, and 254 gives 99.6 and is kept as 99.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 0}, {3, 1}, {127, 49}, {128, 50}, {254, 99}, {255, 100}};
    for (const auto &[channel, percent] : cases)
        EXPECT_EQ(ChannelPercent(channel), percent) << channel;
}

// What the HTML field makes of any text.
TEST(ColorCodes, ParseHtmlColorNormalisesTheField)
{
    // Every character that is not a hex digit is dropped and the digits are upper-cased. The first
    // six are kept, zeros pad the right, and '#' goes in front. So "#abc" becomes #ABC000, not a
    // three-digit shorthand.
    const struct { const char *in, *out; } cases[] = {
        {"", "#000000"},          {"12", "#120000"},      {"#abc", "#ABC000"},
        {"#1234567", "#123456"},  {"#G1H2", "#120000"},   {"ff8000", "#FF8000"},
        {"##ff", "#FF0000"},      {"#", "#000000"},       {"綺彩匣12", "#120000"},
    };
    // fromUtf8 is needed because one input holds non-Latin characters.
    for (const auto &tc : cases)
        EXPECT_EQ(ParseHtmlColor(QString::fromUtf8(tc.in)), QString::fromUtf8(tc.out)) << tc.in;
}

} // namespace
