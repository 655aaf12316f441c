// Colour-code text: the paste parser, hex forms, the splitter and the HTML
// field normaliser.
#include <gtest/gtest.h>

#include "core/Functions.h"
#include "core/Unit_maincolor.h"

namespace {

struct Accepted {
    const char *text;
    int r, g, b;
};

TEST(ParseColorCode, AcceptedForms)
{
    // The accepted forms are rgb() with spaces and leading zeros, and percentages truncated (50%
    // gives 127). # or bare hex is read as RRGGBB. &H, 0x and $ are read as a number whose low
    // byte is red, so &HFF0000 is blue 255, &hff is red 255 and $ 8000 is green 128.
    const Accepted cases[] = {
        {"rgb(255, 128, 0)", 255, 128, 0},
        {"RGB( 1 , 2 , 3 )", 1, 2, 3},
        {"RGB(1,2,3)", 1, 2, 3},
        {"RGB(00255,0,000)", 255, 0, 0},
        {"RGB(100%,50%,0%)", 255, 127, 0},
        {"rgb(20%,40%,60%)", 50, 101, 152},
        {"RGB(80%, 0 %,1 0%)", 203, 0, 25},
        {"#00FF00", 0, 255, 0},
        {"00ff00", 0, 255, 0},
        {"#FF8000", 255, 128, 0},
        {"ff8000", 255, 128, 0},
        {"# FF 80 00", 255, 128, 0},
        {"##ff8000#", 255, 128, 0},
        {"&HFF0000", 0, 0, 255},
        {"&H00FF00&", 0, 255, 0},
        {"&hff", 255, 0, 0},
        {"&H 00 00 FF", 255, 0, 0},
        {"0x0000ff", 255, 0, 0},
        {"0X00000000FF", 255, 0, 0},
        {"0xFFFFFF", 255, 255, 255},
        {"$FF00FF", 255, 0, 255},
        {"$ 8000", 0, 128, 0},
    };
    for (const auto &tc : cases) {
        TColorModel m;
        // The model starts from 9,9,9, so the checked channels come from the parse.
        m.SetRGB(9, 9, 9);
        int fired = 0;
        m.OnChange = [&fired](TColorModel *) { ++fired; };
        EXPECT_TRUE(m.ParseColorCode(QString::fromUtf8(tc.text))) << tc.text;
        // An accepted text changes the colour with exactly one OnChange call.
        EXPECT_EQ(fired, 1) << tc.text;
        EXPECT_EQ(m.GetR(), tc.r) << tc.text;
        EXPECT_EQ(m.GetG(), tc.g) << tc.text;
        EXPECT_EQ(m.GetB(), tc.b) << tc.text;
    }
}

TEST(ParseColorCode, RefusedTextsLeaveTheModelAlone)
{
    const char *refused[] = {
        "", " ", "RGB(1,2)", "RGB(1,2,3,4)", "RGB(50%,50,50)", "RGB(5%0,1%,1%)",
        "RGB(1.5,2,3)", " RGB(1,2,3)", "RGB(,2,3)", "RGB(-1,2,3)", "RGB(1,2,3", "RGB(%,1%,1%)",
        // Out of range values are not colours.
        "RGB(300,0,0)", "RGB(256,0,0)", "RGB(120%,0,0)", "RGB(101%,0%,0%)",
        "RGB(99999999999999999999,0,0)", "&HFFFFFFFF", "&H1000000", "0x1000000", "$FFFFFFFFFF",
        "&H", "0x", "$", "& H", "0x 00000000000000000000000000001000000",
        // Not a notation at all.
        "G00000", "12345", "1234567", "16777215", "255,0,0", "HSB(0,0,0)", "#12345G", "＃FF0000",
        "0xGG", "$-1", "&H-1", "綺彩匣",
    };
    for (const char *text : refused) {
        TColorModel m;
        m.SetRGB(9, 8, 7);
        int fired = 0;
        m.OnChange = [&fired](TColorModel *) { ++fired; };
        EXPECT_FALSE(m.ParseColorCode(QString::fromUtf8(text))) << text;
        // A refusal fires no OnChange and leaves the colour as it was.
        EXPECT_EQ(fired, 0) << text;
        EXPECT_EQ(m.GetColor(), TColorModel::MakeColor(9, 8, 7)) << text;
    }
}

TEST(ParseColorCode, PercentagesUseTheExtendedHundredth)
{
    // trunc(p * 0.01 * 255) with 0.01 held just below its true value.
    const int expected[] = {0, 2, 5, 7, 10, 12, 15, 17, 20, 22, 25};
    for (int p = 0; p <= 10; ++p) {
        TColorModel m;
        ASSERT_TRUE(m.ParseColorCode(QStringLiteral("RGB(%1%,0%,0%)").arg(p)));
        EXPECT_EQ(m.GetR(), expected[p]) << p;
    }
    // With an exact hundredth, 40% would give 102. The product falls just below 102 and truncates
    // to 101. 20%, 60% and 80% likewise come out one below 51, 153 and 204.
    const struct { int p, v; } figures[] = {{100, 255}, {50, 127}, {20, 50}, {40, 101}, {60, 152}, {80, 203}};
    for (const auto &f : figures) {
        TColorModel m;
        ASSERT_TRUE(m.ParseColorCode(QStringLiteral("RGB(0%,%1%,0%)").arg(f.p)));
        EXPECT_EQ(m.GetG(), f.v) << f.p;
    }
}

TEST(HexText, FormsAndTest)
{
    EXPECT_EQ(TColorModel::HexOfRGB(10, 11, 12), QStringLiteral("0A0B0C"));
    // TColor holds red in its low byte while the hex text puts red first, so 0x0000FF reads FF0000
    // and 0xC89664 reads 6496C8.
    EXPECT_EQ(TColorModel::HexOfColor(0x0000FF), QStringLiteral("FF0000"));
    EXPECT_EQ(TColorModel::HexOfColor(0xC89664), QStringLiteral("6496C8"));
    // The empty text counts as hex, while lowercase letters and spaces do not.
    EXPECT_TRUE(TColorModel::IsHexText(QString()));
    EXPECT_TRUE(TColorModel::IsHexText(QStringLiteral("0123456789ABCDEF")));
    EXPECT_FALSE(TColorModel::IsHexText(QStringLiteral("abcdef")));
    EXPECT_FALSE(TColorModel::IsHexText(QStringLiteral("12 4")));
}

TEST(SplitText, KeepsEmptyPieces)
{
    // Matches are taken left to right without overlap, so "a--b---c" split on "--" leaves "-c" as
    // its last piece. An empty text gives one empty piece.
    const struct { const char *text, *delim; QStringList pieces; } cases[] = {
        {"1,2,3", ",", {"1", "2", "3"}},
        {"1,,2", ",", {"1", "", "2"}},
        {"1,2,", ",", {"1", "2", ""}},
        {"", ",", {""}},
        {"a--b---c", "--", {"a", "b", "-c"}},
        {"abc", "::", {"abc"}},
    };
    for (const auto &tc : cases)
        EXPECT_EQ(SplitText(QString::fromUtf8(tc.text), QString::fromUtf8(tc.delim)), tc.pieces) << tc.text;
}

} // namespace
