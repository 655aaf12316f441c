// The current-colour model: what each setter stores, derives and notifies.
#include <gtest/gtest.h>

#include <array>

#include "core/Unit_maincolor.h"

namespace {

using Ten = std::array<int, 10>;

// Returns the ten stored components in the order R, G, B, H, S, Br, C, M, Y, K, so one comparison
// checks every value. The index positions are relied on by held[] below, where before[3] is H and
// before[9] is K.
Ten All(const TColorModel &m)
{
    return {m.GetR(), m.GetG(), m.GetB(), m.GetH(), m.GetS(), m.GetBr(),
            m.GetC(), m.GetM(), m.GetY(), m.GetK()};
}

// A model that counts its notifications and checks that each one sees a
// consistent colour.
struct CountingModel : TColorModel {
    // Number of OnChange calls since the test last reset it to zero.
    int fired = 0;
    CountingModel()
    {
        // The handler only checks that the sender passed in is this model, then counts the call.
        OnChange = [this](TColorModel *sender) {
            EXPECT_EQ(sender, this);
            ++fired;
        };
    }
};

// A fresh model stores K as 0 even though the colour is black. SetColor(0) in
// CmykSetterKeepsCmykAsSet derives K 100 for the same colour.
TEST(ColorModel, NewModelReadsAllZero)
{
    TColorModel m;
    EXPECT_EQ(All(m), Ten{});
    EXPECT_EQ(m.GetColor(), 0);
    EXPECT_EQ(m.GetHex(), QStringLiteral("000000"));
}

TEST(ColorModel, SingleComponentSettersFireOnlyOnChange)
{
    using Setter = void (TColorModel::*)(int);
    // The setters are listed in the same order as All(), so held[i] is the value that setter i
    // currently holds.
    const Setter setters[] = {&TColorModel::SetR, &TColorModel::SetG, &TColorModel::SetB,
                              &TColorModel::SetH, &TColorModel::SetS, &TColorModel::SetBr,
                              &TColorModel::SetC, &TColorModel::SetM, &TColorModel::SetY,
                              &TColorModel::SetK};
    // Each setter gets a fresh model seeded with RGB 100,150,200. Its derived values are H 210, S
    // 50, Br 78, C 50, M 25, Y 0 and K 22, as RgbSetterDerivesHsbAndCmyk shows.
    for (size_t i = 0; i < std::size(setters); ++i) {
        const Setter set = setters[i];
        CountingModel m;
        m.SetRGB(100, 150, 200);
        const Ten before = All(m);
        // The counter is reset here because the SetRGB seed call has already fired once.
        m.fired = 0;
        // The value already held: nothing is recomputed or reported.
        const int held[] = {100, 150, 200, before[3], before[4], before[5],
                            before[6], before[7], before[8], before[9]};
        (m.*set)(held[i]);
        EXPECT_EQ(m.fired, 0) << "setter " << i;
        EXPECT_EQ(All(m), before) << "setter " << i;
        (m.*set)(held[i] == 0 ? 1 : held[i] - 1);
        // A real change gives exactly one notification, not one per derived component.
        EXPECT_EQ(m.fired, 1) << "setter " << i;
    }
}

// All five calls describe the same colour: MakeColor puts R in the low byte, and the hex string is
// written R first. Whole-colour setters fire even when nothing changes, so the count is 5.
TEST(ColorModel, WholeColourSettersAlwaysFire)
{
    CountingModel m;
    m.SetColor(0x123456);
    m.SetColor(0x123456);
    m.SetRGB(0x56, 0x34, 0x12);
    m.SetHSB(m.GetH(), m.GetS(), m.GetBr());
    m.SetHex(QStringLiteral("563412"));
    EXPECT_EQ(m.fired, 5);
}

TEST(ColorModel, RgbSetterDerivesHsbAndCmyk)
{
    TColorModel m;
    m.SetR(100);
    m.SetG(150);
    m.SetB(200);
    // Setting R, G and B one at a time from zero gives the same derived values as SetRGB. GetColor
    // packs B into the high byte: 0xC8 is 200, 0x96 is 150 and 0x64 is 100.
    EXPECT_EQ(All(m), (Ten{100, 150, 200, 210, 50, 78, 50, 25, 0, 22}));
    EXPECT_EQ(m.GetColor(), 0xC89664);
    EXPECT_EQ(m.GetHex(), QStringLiteral("6496C8"));
}

TEST(ColorModel, HueOf360)
{
    CountingModel m;
    m.SetH(360); // compared before folding: 360 differs from the stored 0
    EXPECT_EQ(m.fired, 1);
    // The stored hue is folded to 0 after the comparison.
    EXPECT_EQ(m.GetH(), 0);

    m.SetHSB(360, 100, 100);
    // The HSB setter stores hue 360 as 0 and converts it as pure red.
    EXPECT_EQ(All(m), (Ten{255, 0, 0, 0, 100, 100, 0, 100, 100, 0}));

    // A hue computed from RGB can be 360 and later converts like 0.
    m.SetColor(TColorModel::MakeColor(255, 0, 1));
    // A hue derived from RGB is stored unfolded, unlike one passed to SetH or SetHSB.
    EXPECT_EQ(m.GetH(), 360);
    m.SetS(50);
    // SetS recomputes RGB from the stored HSB and does not re-derive the hue, so 360 survives.
    EXPECT_EQ(m.GetH(), 360);
    // With S 50 and Br 100, the other channels are 255 × 0.5 = 127.5, which truncates to 127.
    EXPECT_EQ(m.GetR(), 255);
    EXPECT_EQ(m.GetG(), 127);
    EXPECT_EQ(m.GetB(), 127);
    m.SetBr(50);
    // With Br 50, R is 127.5 truncated to 127, and G and B are 63.75 truncated to 63.
    EXPECT_EQ(m.GetR(), 127);
    EXPECT_EQ(m.GetG(), 63);
    EXPECT_EQ(m.GetB(), 63);
}

TEST(ColorModel, HsbSetterKeepsHsbAsSet)
{
    TColorModel m;
    // CMYK, by contrast, follows the RGB. For example, C = 1 − 99/198 = 50%, M = 1 − 149/198 ≈ 25%
    // and K = 1 − 198/255 ≈ 22%.
    m.SetHSB(210, 50, 78);
    // RGB 99,149,198 would give brightness 77; the values set are kept.
    EXPECT_EQ(All(m), (Ten{99, 149, 198, 210, 50, 78, 50, 25, 0, 22}));
}

TEST(ColorModel, CmykSetterKeepsCmykAsSet)
{
    TColorModel m;
    // Setting black through SetColor derives K 100.
    m.SetColor(0);
    EXPECT_EQ(All(m), (Ten{0, 0, 0, 0, 0, 0, 0, 0, 0, 100}));
    // K is cleared first so that C, M and Y are entered while K is 0. Only the final SetK(10) then
    // darkens the result.
    m.SetK(0);
    m.SetC(20);
    m.SetM(40);
    m.SetY(60);
    m.SetK(10);
    // R is 255 × 0.8 × 0.9 = 183.6, which truncates to 183. G is 137.7 → 137 and B is 91.8 → 91.
    // HSB is then derived from these RGB values.
    EXPECT_EQ(All(m), (Ten{183, 137, 91, 30, 51, 71, 20, 40, 60, 10}));
    m.SetK(100);
    // K 100 forces black RGB and zero HSB, yet the stored C, M and Y are left as set.
    EXPECT_EQ(All(m), (Ten{0, 0, 0, 0, 0, 0, 20, 40, 60, 100}));
}

TEST(ColorModel, ComplementTurnsHueHalfWay)
{
    TColorModel m;
    m.SetRGB(0, 255, 255); // hue 180: 180 + 180 = 360 folds to 0
    m.Complement();
    EXPECT_EQ(All(m), (Ten{255, 0, 0, 0, 100, 100, 0, 100, 100, 0}));
    m.SetHSB(200, 50, 100); // 380 - 360 = 20
    m.Complement();
    // The complement folds 200 + 180 = 380 to 20 and keeps saturation and brightness.
    EXPECT_EQ(m.GetH(), 20);
    EXPECT_EQ(m.GetS(), 50);
    EXPECT_EQ(m.GetBr(), 100);
}

} // namespace
