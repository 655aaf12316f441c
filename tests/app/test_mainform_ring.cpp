// The hue-ring page of the main window: scheme styles and the swatches that
// repeat them, saving the scheme to the current swatch list, the hue field
// and up-down, the saturation and brightness controls, the ring's
// independence of saturation and brightness, and the settings that restore
// style and independence.
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "ScriptedNameDialog.h"
#include "SettingsTesting.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorRing_Frame.h"
#include "platform/core/ColorConvert.h"
#include "platform/core/LineFile.h"
#include "platform/Shape.h"

namespace {

// Builds the expected swatch colour with the same HsbToRgb conversion and MakeColor packing the
// form uses, so the expectations share the program's rounding instead of relying on hand-worked
// channel values.
TColor Hsb(int h, int s, int b)
{
    int r, g, bl;
    TColorModel::HsbToRgb(h, s, b, r, g, bl);
    return TColorModel::MakeColor(r, g, bl);
}

// The ring page shown, on a settings file and swatch folder of the test's own.
class RingPageTest : public SettingsTest
{
protected:
    // The base SetUp has to run first, because it provides the test's own settings file and swatch
    // folder and creates form; only after that can the page be switched.
    void SetUp() override
    {
        SettingsTest::SetUp();
        ShowRingPage();
    }

    // Fails at once if the ring is not visible after the switch, since the swatch visibility
    // checks and the pixel reads in RingBandExtremes only mean something while the page is shown.
    void ShowRingPage()
    {
        form->PageControl1->setCurrentIndex(3);
        ASSERT_TRUE(form->ColorRing->isVisible());
    }

    // Chooses a scheme in the combo box with the keyboard, as a user does.
    void ChooseStyle(int style)
    {
        // Home first resets the box to index 0 whatever was chosen before, so pressing Down style
        // times lands on index style; the assertion catches a key that was not handled or a box
        // with too few items.
        QComboBox *box = form->ComboBox2;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < style; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), style);
    }

    // The four ring swatches in the order a scheme fills them, so a scheme of n colours ends at
    // index n-1.
    QList<TShape *> Swatches() const
    {
        return {form->shpRingColor1, form->shpRingColor2, form->shpRingColor3, form->shpRingColor4};
    }

    // The brush colours of the visible swatches, in order.
    QList<TColor> VisibleSwatchColours() const
    {
        // Hidden swatches are skipped, so the list's length equals the number of colours in the
        // chosen scheme.
        QList<TColor> colours;
        for (TShape *swatch : Swatches()) {
            if (swatch->isVisible())
                colours << swatch->BrushColor();
        }
        return colours;
    }

    // The lightest and darkest channel of the ring's band at a hue: they
    // tell the saturation and brightness it is painted with, whichever
    // neighbouring spoke covers the pixel.
    std::pair<int, int> RingBandExtremes(int hue)
    {
        // Reads the pixel at angle hue and distance 40 from FCentre in the ring's painted picture.
        const QPoint at = form->ColorRing->PolarPoint(float(hue), 40, form->ColorRing->FCentre);
        const QColor c = form->ColorRing->Image1->Picture.pixelColor(at);
        // For a colour built from hue, saturation and brightness, the largest channel follows
        // brightness and the smallest follows saturation, while hue only reorders the channels;
        // full saturation and brightness give {255, 0}.
        return {std::max({c.red(), c.green(), c.blue()}), std::min({c.red(), c.green(), c.blue()})};
    }

    // The same pair for a TColor, so the painted band can be compared with the saturation and
    // brightness it should carry, without depending on the exact hue under the pixel.
    static std::pair<int, int> Extremes(TColor colour)
    {
        int r, g, b;
        TColorModel::SplitColor(colour, r, g, b);
        return {std::max({r, g, b}), std::min({r, g, b})};
    }

    // Drops the top byte so the value compares with QImage::pixel results that are masked the same
    // way.
    static QRgb Rgb(TColor c) { return ToQRgb(c) & 0xFFFFFF; }

    // Answers the request for a new list when the save button is used while no list is selected.
    ScriptedNameDialog names;
};

// The main colour is fixed at hue 30, saturation 80 and brightness 90, so every expected marker
// differs only in hue: style 4 adds 30 on each side (60 and 0), and style 5 adds the opposite 210
// with 30 on each side of it (180 and 240). The last case goes back to style 0 to check that the
// extra swatches hide again.
TEST_F(RingPageTest, EachSchemeShowsItsSwatchesWithTheMarkerColours)
{
    form->FColor.SetHSB(30, 80, 90);
    const struct
    {
        int style;
        QList<int> hues; // main, then the scheme markers
    } cases[] = {
        {0, {30}},
        {1, {30, 210}},
        {2, {30, 150, 270}},
        {3, {30, 120, 210, 300}},
        {4, {30, 60, 0}},
        {5, {30, 210, 180, 240}},
        {0, {30}},
    };
    for (const auto &tc : cases) {
        ChooseStyle(tc.style);
        QList<TColor> expected;
        for (int hue : tc.hues)
            expected << Hsb(hue, 80, 90);
        EXPECT_EQ(VisibleSwatchColours(), expected) << "style " << tc.style;
        // The save button stands 3 pixels right of the last visible swatch.
        TShape *last = Swatches().at(tc.hues.size() - 1);
        EXPECT_EQ(form->btnSaveRingColor->x(), last->x() + last->width() + 3) << "style " << tc.style;
    }
}

// In style 1 the second swatch sits opposite the main hue: 100 gives 280, and 350 gives 170 after
// wrapping past 360. The last checks show that one SetHSB also updates the hue field, the
// saturation field, the brightness bar and both up-downs.
TEST_F(RingPageTest, SwatchesFollowTheColour)
{
    ChooseStyle(1);
    form->FColor.SetHSB(100, 50, 60);
    EXPECT_EQ(VisibleSwatchColours(), (QList<TColor>{Hsb(100, 50, 60), Hsb(280, 50, 60)}));
    form->FColor.SetHSB(350, 100, 100);
    EXPECT_EQ(VisibleSwatchColours(), (QList<TColor>{Hsb(350, 100, 100), Hsb(170, 100, 100)}));
    EXPECT_EQ(form->ColorRing->Edit1->text(), QStringLiteral("350"));
    EXPECT_EQ(form->EditS2->text(), QStringLiteral("100"));
    EXPECT_EQ(form->ColorBarB2->GetPosition(), 100);
    EXPECT_EQ(form->UpDownS2->Position(), 100);
    EXPECT_EQ(form->ColorRing->UpDownH->Position(), 350);
}

TEST_F(RingPageTest, SavingAppendsTheVisibleSchemeColours)
{
    const struct
    {
        int style;
        QList<int> hues;
    } cases[] = {
        {0, {200}},
        {3, {200, 290, 20, 110}}, // main, +90, +180, +270
    };
    // A single answer is enough: the first save creates "scheme" because no list is selected, and
    // the second save appends to the list that save selected.
    names.Answer(QStringLiteral("scheme"));
    for (const auto &tc : cases) {
        ChooseStyle(tc.style);
        form->FColor.SetHSB(200, 70, 80);
        // Captured before each click, so each case checks only what that save appended.
        const QStringList before = form->ColorList1->Lines();
        QTest::mouseClick(form->btnSaveRingColor, Qt::LeftButton);
        QStringList added;
        for (int hue : tc.hues)
            added << QString::number(Hsb(hue, 70, 80));
        EXPECT_EQ(form->ColorList1->Lines(), before + added) << "style " << tc.style;
        QStringList file;
        // Reading the file as well shows that the save reached the disk at once, not only the list
        // in memory.
        ASSERT_TRUE(ReadLineFile(ColorsFolder() + QStringLiteral("scheme.color"), file));
        EXPECT_EQ(file, before + added) << "style " << tc.style;
    }
    EXPECT_EQ(names.Calls().size(), 1) << "a new list is asked for only while none is selected";
}

TEST_F(RingPageTest, SavingWithoutAListAndTheNewListCancelledChangesNothing)
{
    // This test needs a start with no list selected, since only then does saving ask for a name.
    ASSERT_LT(form->ComboBox1->currentIndex(), 0);
    names.Cancel();
    QTest::mouseClick(form->btnSaveRingColor, Qt::LeftButton);
    EXPECT_EQ(names.Calls().size(), 1);
    EXPECT_EQ(form->ColorList1->Count(), 0);
    EXPECT_TRUE(QDir(ColorsFolder()).entryList({QStringLiteral("*.color")}).isEmpty());
}

// As the cases show, a typed value of 360 or more shows 0 and sets hue 0, leading zeros are
// dropped, and an emptied field becomes 0.
TEST_F(RingPageTest, HueFieldWrapsPastTheCircle)
{
    form->FColor.SetHSB(120, 100, 100);
    const struct
    {
        const char *typed, *shown;
        int hue;
    } cases[] = {
        {"400", "0", 0}, {"359", "359", 359}, {"360", "0", 0}, {"045", "45", 45}, {"", "0", 0},
    };
    for (const auto &tc : cases) {
        Type(form->ColorRing->Edit1, QString::fromLatin1(tc.typed));
        EXPECT_EQ(form->ColorRing->Edit1->text(), QString::fromLatin1(tc.shown)) << tc.typed;
        EXPECT_EQ(form->FColor.GetH(), tc.hue) << tc.typed;
    }
    // A pasted number far past the circle wraps as well.
    form->FColor.SetHSB(120, 100, 100);
    // setText goes through the same handling as typing; a value far beyond the range of int also
    // ends at 0.
    form->ColorRing->Edit1->setText(QStringLiteral("99999999999"));
    EXPECT_EQ(form->ColorRing->Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(form->FColor.GetH(), 0);
}

// Down from 0 wraps to 359 and Up from 359 wraps to 0; the final Up is an ordinary step to 1,
// showing the wrap does not stick.
TEST_F(RingPageTest, HueUpDownWrapsRoundTheCircle)
{
    TUpDown *upDown = form->ColorRing->UpDownH;
    form->FColor.SetHSB(0, 100, 100);
    QTest::mouseClick(upDown->DownButton, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetH(), 359);
    EXPECT_EQ(upDown->Position(), 359);
    QTest::mouseClick(upDown->UpButton, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetH(), 0);
    EXPECT_EQ(upDown->Position(), 0);
    QTest::mouseClick(upDown->UpButton, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetH(), 1);
}

TEST_F(RingPageTest, SaturationAndBrightnessControls)
{
    form->FColor.SetHSB(200, 40, 60);
    // 150 lies above the saturation range and is clamped to 100 in both the field and the colour.
    Type(form->EditS2, QStringLiteral("150"));
    EXPECT_EQ(form->EditS2->text(), QStringLiteral("100"));
    EXPECT_EQ(form->FColor.GetS(), 100);
    // On this bar a click at x 37 sets brightness 37, and the field and bar position follow.
    QTest::mouseClick(form->ColorBarB2->ColorBar, Qt::LeftButton, {}, QPoint(37, 7));
    EXPECT_EQ(form->FColor.GetBr(), 37);
    EXPECT_EQ(form->ColorBarB2->GetPosition(), 37);
    EXPECT_EQ(form->EditB2->text(), QStringLiteral("37"));
    // Set to 10 directly so that one Up click must give 11 in the colour and in the saturation
    // bar.
    form->UpDownS2->SetPosition(10);
    QTest::mouseClick(form->UpDownS2->UpButton, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetS(), 11);
    EXPECT_EQ(form->ColorBarS2->GetPosition(), 11);

    // Gradients: saturation 0..100 at the brightness, brightness 0..100 at
    // the saturation.
    const QImage s = form->ColorBarS2->BarPicture(), b = form->ColorBarB2->BarPicture();
    // The saturation bar is drawn at the current hue 200 and brightness 37, from saturation 0 at x
    // 0 to 100 at x 100; the brightness bar at x 50 shows brightness 50 at the current saturation
    // 11.
    EXPECT_EQ(s.pixel(0, 8) & 0xFFFFFF, Rgb(Hsb(200, 0, 37)));
    EXPECT_EQ(s.pixel(100, 8) & 0xFFFFFF, Rgb(Hsb(200, 100, 37)));
    EXPECT_EQ(b.pixel(50, 8) & 0xFFFFFF, Rgb(Hsb(200, 11, 50)));
}

TEST_F(RingPageTest, IndependentRingStaysFullySaturated)
{
    // Full saturation and brightness give a largest channel of 255 and a smallest of 0, whatever
    // the hue.
    const std::pair<int, int> full{255, 0};
    ChooseStyle(1);
    form->FColor.SetHSB(0, 40, 50);
    // A checked CheckBox2 keeps the band at full saturation and brightness while FColor changes.
    ASSERT_TRUE(form->CheckBox2->isChecked()) << "the default";
    for (int hue : {0, 90, 200})
        EXPECT_EQ(RingBandExtremes(hue), full) << hue;
    form->FColor.SetHSB(10, 20, 30);
    EXPECT_EQ(RingBandExtremes(90), full);
    // Markers and swatches follow saturation and brightness all the same.
    EXPECT_EQ(form->ColorRing->ShapeMain->BrushColor(), Hsb(10, 20, 30));
    EXPECT_EQ(VisibleSwatchColours(), (QList<TColor>{Hsb(10, 20, 30), Hsb(190, 20, 30)}));

    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
    ASSERT_FALSE(form->CheckBox2->isChecked());
    // With the box unticked, the band takes on the current saturation and brightness and follows
    // later changes.
    EXPECT_EQ(RingBandExtremes(90), Extremes(Hsb(90, 20, 30)));
    form->FColor.SetHSB(10, 60, 70);
    EXPECT_EQ(RingBandExtremes(90), Extremes(Hsb(90, 60, 70)));
    // Makes sure the followed values differ from full, so the previous check cannot pass by
    // chance.
    EXPECT_NE(Extremes(Hsb(90, 60, 70)), full);
}

TEST_F(RingPageTest, SettingsRestoreStyleAndIndependence)
{
    // LastColor=255 is pure red (0x0000FF), so style 4 shows red and the hues 30 and 330 on either
    // side of 0.
    WriteSettings("[config]\r\nRingStyle=4\r\nRingIndependent=0\r\n[note]\r\nLastPalette=3\r\nLastColor=255\r\n");
    Restart();
    EXPECT_EQ(form->ComboBox2->currentIndex(), 4);
    EXPECT_EQ(form->ColorRing->FStyle, 4);
    // FFollowSB is set while the restored checkbox is unticked, the reverse of the saved
    // independence flag.
    EXPECT_TRUE(form->ColorRing->FFollowSB);
    EXPECT_FALSE(form->CheckBox2->isChecked());
    EXPECT_EQ(VisibleSwatchColours(), (QList<TColor>{0x0000FF, Hsb(30, 100, 100), Hsb(330, 100, 100)}));
    EXPECT_EQ(form->btnSaveRingColor->x(), form->shpRingColor3->x() + form->shpRingColor3->width() + 3);
}

} // namespace
