// The scroll-bar designer and its CSS window: the layout, the six models
// (fed hue, saturation and brightness directly where no colour of red, green
// and blue gives them), manual and automatic mode with drops, the style
// sheet, the preview's pixels, saving into the swatch list, and the CSS
// window that opens above the designer.
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "ColorDrops.h"
#include "ToolFormTesting.h"
#include "core/Unit_maincolor.h"
#include "platform/core/ColorConvert.h"
#include "platform/core/LineFile.h"
#include "platform/Shape.h"
#include "platform/WindowPlacement.h"
#include "tools/ToolWindow.h"
#include "tools/frmScrollbarCSS.h"
#include "tools/frmScrollbars.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;

// Creates the CSS window once per test and deletes both windows afterwards. The CSS window exists
// apart from the designer, and later tests show that it outlives it.
class ScrollbarsTest : public ToolFormTest
{
protected:
    void SetUp() override
    {
        ToolFormTest::SetUp();
        // Made at start-up by the program.
        FormScrollbarCSS = new TFormScrollbarCSS;
    }

    void TearDown() override
    {
        // The CSS window is deleted after the designer.
        delete ScrollbarsForm.data();
        delete FormScrollbarCSS.data();
    }

    TScrollbarsForm *Open() { return OpenAndWait(ScrollbarsForm); }

    static void Drop(TShape *shape, TColor colour)
    {
        // The payload names the panel as its source, and the shape must accept the drop.
        EXPECT_TRUE(SendDrop(shape, Payload(kDragPanel, colour).get()).dropped);
    }

    static void ChooseModel(TScrollbarsForm *form, int model) { ChooseItem(form->CmbModel, model); }

    // Splits on '\n', so a trailing newline would show up as an empty last line.
    static QStringList MemoLines(const QPlainTextEdit *memo) { return memo->toPlainText().split(QLatin1Char('\n')); }

    // Every part its own colour.
    static constexpr TScrollbarColors kDistinct = {0x010101, 0x020202, 0x030303, 0x040404,
                                                   0x050505, 0x060606, 0x070707, 0x080808};

    // After this runs, the parts hold 0x010101 to 0x080808 in field order, from face to
    // background. Every pixel and sheet line can then be traced to exactly one part.
    static void DropDistinct(TScrollbarsForm *form)
    {
        const std::pair<TShape *, TColor> drops[] = {
            {form->shp_face_color, kDistinct.face},
            {form->shp_arrow_color, kDistinct.arrow},
            {form->shp_track_color, kDistinct.track},
            {form->shp_highlight_color, kDistinct.highlight},
            {form->shp_3dlight_color, kDistinct.light3d},
            {form->shp_shadow_color, kDistinct.shadow},
            {form->shp_darkshadow_color, kDistinct.darkshadow},
            {form->shp_bgcolor, kDistinct.background},
        };
        for (const auto &[shape, colour] : drops)
            Drop(shape, colour);
    }
};

} // namespace

// Checks the layout: each part's hint, starting colour and caption, the controls and their texts,
// and that the close button destroys the window.
TEST_F(ScrollbarsTest, IsAStayOnTopToolWindowWithItsParts)
{
    TScrollbarsForm *form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" 網頁捲軸配色工具"));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->size(), QSize(303, 364));
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("捲軸色彩"));

    const struct
    {
        TShape *shape;
        const char *hint;
        const char *caption;
        TColor colour;
        bool inGroup;
    } parts[] = {
        {form->shp_face_color, "scrollbar-face-color", "軸面顏色", Rgb(0xD6, 0xD0, 0xDE), true},
        {form->shp_arrow_color, "scrollbar-arrow-color", "箭頭顏色", Rgb(0x9A, 0x95, 0xA0), true},
        {form->shp_track_color, "scrollbar-track-color", "軸軌顏色", Rgb(0xEB, 0xE3, 0xF4), true},
        {form->shp_highlight_color, "scrollbar-highlight-color", "左上內邊", kWhite, true},
        {form->shp_3dlight_color, "scrollbar-3dlight-color", "左上外邊", Rgb(0xA0, 0xA0, 0xA0), true},
        {form->shp_shadow_color, "scrollbar-shadow-color", "右下內邊", Rgb(0xA0, 0xA0, 0xA0), true},
        {form->shp_darkshadow_color, "scrollbar-darkshadow-color", "右下外邊", kWhite, true},
        {form->shp_bgcolor, "background-color", "背景色", kWhite, false},
    };
    // Each tooltip is the part's CSS property name. Only the background shape sits outside
    // GroupBox1.
    for (const auto &part : parts) {
        EXPECT_EQ(part.shape->toolTip(), QString::fromLatin1(part.hint));
        EXPECT_EQ(part.shape->BrushColor(), part.colour) << part.hint;
        EXPECT_EQ(part.shape->parentWidget() == form->GroupBox1, part.inGroup) << part.hint;
        // The caption stands beside its shape.
        const QLabel *caption = nullptr;
        // Captions are searched among the direct children of the shape's own parent. A caption
        // counts as beside its shape when their tops differ by less than the shape's height.
        for (const QLabel *label : part.shape->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->text() == QString::fromUtf8(part.caption))
                caption = label;
        ASSERT_NE(caption, nullptr) << part.caption;
        EXPECT_LT(std::abs(caption->y() - part.shape->y()), part.shape->height());
    }
    EXPECT_EQ(form->WebBrowser1->size(), QSize(121, 173));
    EXPECT_EQ(form->WebBrowser1->toolTip(), QStringLiteral("捲軸顏色預覽"));
    EXPECT_FALSE(form->Memo1->isVisible());
    EXPECT_EQ(form->GroupBox3->title(), QStringLiteral("配色模式"));
    EXPECT_EQ(form->RdoManual->text(), QStringLiteral("手動配色"));
    EXPECT_TRUE(form->RdoManual->isChecked());
    EXPECT_EQ(form->RdoAuto->text(), QStringLiteral("自動配色"));
    EXPECT_FALSE(form->CmbModel->isEnabled());
    EXPECT_EQ(form->CmbModel->currentIndex(), 0);
    QStringList models;
    for (int i = 0; i < form->CmbModel->count(); ++i)
        models << form->CmbModel->itemText(i);
    EXPECT_EQ(models, (QStringList{QStringLiteral("平面"), QStringLiteral("平面框"), QStringLiteral("無框平面"),
                                   QStringLiteral("浮面"), QStringLiteral("立體"), QStringLiteral("淺凹陷")}));
    EXPECT_FALSE(form->GroupBox2->isVisible());
    EXPECT_EQ(form->GroupBox2->title(), QStringLiteral("配色範本"));
    EXPECT_EQ(form->Label9->text(), QStringLiteral("拖曳目前顏色到捲軸色彩進行配色"));
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("關閉"));
    EXPECT_EQ(form->SpeedButton2->text(), QStringLiteral("產生CSS"));
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("產生CSS原始碼"));
    EXPECT_EQ(form->SpeedButton3->text(), QStringLiteral("存入色票"));
    EXPECT_EQ(form->SpeedButton3->toolTip(), QStringLiteral("將配色結果目前所在存入色票"));
    for (QToolButton *button : {form->SpeedButton1, form->SpeedButton2, form->SpeedButton3})
        EXPECT_FALSE(button->icon().isNull());

    // The close button schedules a deferred delete, which is flushed here so the pointer can be
    // checked at once.
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ScrollbarsForm.isNull());
}

// The HSB overload takes the colour and its hue, saturation and brightness separately. This lets
// cases use combinations that no RGB colour has. Where a part equals c, the model copies the
// colour itself.
TEST(ScrollbarModels, DeriveTheirColoursFromHueSaturationAndBrightness)
{
    const TColor c = 0x123456;
    const struct
    {
        const char *what;
        int model, h, s, b;
        TScrollbarColors expected;
    } cases[] = {
        // F0: S 95 + 10 -> 100, B 10 - 20 -> 0, then S 75, B 35. No colour
        // of red, green and blue has S 95 and B 10.
        {"model 0 on S 95, B 10", 0, 0, 95, 10,
         {Rgb(89, 22, 22), kWhite, kWhite, Rgb(89, 22, 22), c, Rgb(89, 22, 22), c, kWhite}},
        {"model 1", 1, 0, 60, 50, {c, kWhite, kWhite, kWhite, c, kWhite, c, kWhite}},
        {"model 2", 2, 0, 60, 50, {c, kWhite, kWhite, c, kWhite, c, kWhite, kWhite}},
        // Brightness 10 - 15 is held at 0.
        {"model 3 on B 10", 3, 0, 60, 10, {c, kWhite, kWhite, kWhite, Rgb(0, 0, 0), Rgb(0, 0, 0), kWhite, kWhite}},
        {"model 3 on B 50", 3, 0, 60, 50,
         {c, kWhite, kWhite, kWhite, Rgb(89, 35, 35), Rgb(89, 35, 35), kWhite, kWhite}},
        // B 20: 15 darker is 5; 30 darker is held at 0.
        {"model 4 on B 20", 4, 0, 60, 20, {c, kWhite, kWhite, kWhite, c, Rgb(12, 5, 5), Rgb(0, 0, 0), kWhite}},
        // B 90: 15 less saturation, brightness 100; B 80: 5 less, 100.
        {"model 5 on B 90", 5, 0, 50, 90, {Rgb(255, 165, 165), kWhite, kWhite, c, c, c, kWhite, kWhite}},
        {"model 5 on B 80", 5, 0, 50, 80, {Rgb(255, 140, 140), kWhite, kWhite, c, c, c, kWhite, kWhite}},
        {"model 5 on B 40", 5, 0, 50, 40, {Rgb(153, 84, 84), kWhite, kWhite, c, c, c, kWhite, kWhite}},
    };
    for (const auto &tc : cases) {
        TScrollbarColors colors{};
        ASSERT_TRUE(DeriveScrollbarColors(tc.model, c, tc.h, tc.s, tc.b, colors)) << tc.what;
        // Member pointers let the parts be compared one by one, so a failure names the part index.
        const TColor TScrollbarColors::*fields[] = {
            &TScrollbarColors::face,   &TScrollbarColors::arrow,      &TScrollbarColors::track,
            &TScrollbarColors::highlight, &TScrollbarColors::light3d, &TScrollbarColors::shadow,
            &TScrollbarColors::darkshadow, &TScrollbarColors::background,
        };
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(colors.*fields[i], tc.expected.*fields[i]) << tc.what << ", part " << i;
    }

    // (28, 1, 1) is S 97, B 10: the same face as S 95, B 10.
    TScrollbarColors colors{};
    // The colour overload works out the HSB itself. It yields the model 0 face, and the 3D light
    // copies the colour.
    ASSERT_TRUE(DeriveScrollbarColors(0, Rgb(28, 1, 1), colors));
    EXPECT_EQ(colors.face, Rgb(89, 22, 22));
    EXPECT_EQ(colors.light3d, Rgb(28, 1, 1));

    // No model, no change.
    const TScrollbarColors before = {1, 2, 3, 4, 5, 6, 7, 8};
    // -1 and 6 lie outside models 0 to 5. The call returns false and leaves every field as it was.
    for (int model : {-1, 6}) {
        colors = before;
        EXPECT_FALSE(DeriveScrollbarColors(model, c, colors));
        EXPECT_EQ(colors.face, 1);
        EXPECT_EQ(colors.background, 8);
    }
}

TEST_F(ScrollbarsTest, AutomaticModeDerivesAtOnceAndFollowsTheCurrentColour)
{
    // The current colour is set before opening, so automatic mode has a colour to derive from as
    // soon as it is chosen.
    SetCurrentColor(Rgb(28, 1, 1));
    TScrollbarsForm *form = Open();
    // Manual mode: the colours of the layout stay.
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(0xD6, 0xD0, 0xDE));
    host.Broadcast();
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(0xD6, 0xD0, 0xDE));

    // Switching to automatic derives at once with model 0, the box's index, and updates the
    // preview too.
    QTest::mouseClick(form->RdoAuto, Qt::LeftButton);
    EXPECT_TRUE(form->CmbModel->isEnabled());
    EXPECT_EQ(form->Label9->text(), QStringLiteral("改變目前顏色，根據選擇模式自動配色"));
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(89, 22, 22));
    EXPECT_EQ(form->shp_arrow_color->BrushColor(), kWhite);
    EXPECT_EQ(form->WebBrowser1->Colors().face, Rgb(89, 22, 22));

    // A model chosen in the box derives at once.
    ChooseModel(form, 1);
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(28, 1, 1));
    EXPECT_EQ(form->shp_highlight_color->BrushColor(), kWhite);

    // Each new current colour re-derives.
    SetCurrentColor(Rgb(0, 0, 255));
    host.Broadcast();
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(0, 0, 255));
    EXPECT_EQ(form->WebBrowser1->Colors().face, Rgb(0, 0, 255));

    // Back to manual: the box is off and changes no longer reach the parts.
    QTest::mouseClick(form->RdoManual, Qt::LeftButton);
    EXPECT_FALSE(form->CmbModel->isEnabled());
    EXPECT_EQ(form->Label9->text(), QStringLiteral("拖曳目前顏色到捲軸色彩進行配色"));
    SetCurrentColor(Rgb(255, 0, 0));
    host.Broadcast();
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(0, 0, 255));
}

TEST_F(ScrollbarsTest, ShowingDerivesOnlyInAutomaticMode)
{
    // The same colour as in the model test, so automatic mode would give face 89, 22, 22.
    SetCurrentColor(Rgb(28, 1, 1));
    TScrollbarsForm *form = Open();
    // Hiding and showing in manual mode keeps the layout colours in both the shapes and the
    // preview.
    form->hide();
    form->show();
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(0xD6, 0xD0, 0xDE));
    EXPECT_EQ(form->WebBrowser1->Colors().face, Rgb(0xD6, 0xD0, 0xDE));

    form->RdoAuto->setChecked(true);
    form->hide();
    form->show();
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(89, 22, 22));
}

TEST_F(ScrollbarsTest, DropsSetOnePartAndAutomaticModeOverwritesThem)
{
    TScrollbarsForm *form = Open();
    // Only the dropped part may change. The others are compared with the colours from before the
    // drop.
    const TScrollbarColors before = form->Colors();
    Drop(form->shp_track_color, Rgb(1, 2, 3));
    const TScrollbarColors after = form->Colors();
    EXPECT_EQ(after.track, Rgb(1, 2, 3));
    EXPECT_EQ(after.face, before.face);
    EXPECT_EQ(after.arrow, before.arrow);
    EXPECT_EQ(after.background, before.background);
    EXPECT_EQ(form->WebBrowser1->Colors().track, Rgb(1, 2, 3));

    // A source without a colour changes nothing; data of other programs are
    // refused.
    EXPECT_TRUE(SendDrop(form->shp_face_color, Payload(kDragListBox, clNone).get()).dropped);
    EXPECT_EQ(form->shp_face_color->BrushColor(), before.face);
    // Plain text is refused when the drag enters, so it never reaches the drop.
    QMimeData text;
    text.setText(QStringLiteral("#FF0000"));
    EXPECT_FALSE(SendDrop(form->shp_face_color, &text).entered);

    // In automatic mode a drop holds until the next change of the colour.
    SetCurrentColor(Rgb(0, 0, 255));
    QTest::mouseClick(form->RdoAuto, Qt::LeftButton);
    ChooseModel(form, 1);
    Drop(form->shp_face_color, Rgb(9, 9, 9));
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(9, 9, 9));
    host.Broadcast();
    EXPECT_EQ(form->shp_face_color->BrushColor(), Rgb(0, 0, 255));
}

TEST_F(ScrollbarsTest, AReleaseOnAPartMakesItsColourCurrent)
{
    TScrollbarsForm *form = Open();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // The current colour is reset before each button, so a value left from the previous pass
        // cannot satisfy the check.
        SetCurrentColor(0);
        QTest::mouseClick(form->shp_arrow_color, button);
        EXPECT_EQ(host.model.GetColor(), Rgb(0x9A, 0x95, 0xA0));
        QTest::mouseClick(form->shp_bgcolor, button);
        EXPECT_EQ(host.model.GetColor(), kWhite);
    }
}

TEST_F(ScrollbarsTest, ThePreviewPaintsEachPart)
{
    TScrollbarsForm *form = Open();
    // Distinct part colours make each sampled pixel name exactly one part.
    DropDistinct(form);
    const QImage image = form->WebBrowser1->grab().toImage();
    // The grab must match the preview's 121 by 173 size, or the coordinates below would be off.
    ASSERT_EQ(image.size(), QSize(121, 173));
    const struct
    {
        const char *where;
        int x, y;
        TColor expected;
    } pixels[] = {
        {"page", 40, 90, kDistinct.background},
        {"page at the bar", 104, 90, kDistinct.background},
        {"track", 112, 120, kDistinct.track},
        {"thumb face", 112, 45, kDistinct.face},
        {"thumb outer top", 110, 16, kDistinct.light3d},
        {"thumb outer left", 105, 40, kDistinct.light3d},
        {"thumb inner top left", 106, 17, kDistinct.highlight},
        {"thumb inner bottom", 110, 74, kDistinct.shadow},
        {"thumb inner right", 119, 40, kDistinct.shadow},
        {"thumb outer bottom", 110, 75, kDistinct.darkshadow},
        {"thumb outer right", 120, 40, kDistinct.darkshadow},
        {"top button face", 108, 3, kDistinct.face},
        {"top button outer top", 108, 0, kDistinct.light3d},
        {"top button outer bottom", 108, 15, kDistinct.darkshadow},
        {"up arrow tip", 112, 6, kDistinct.arrow},
        {"up arrow base", 109, 9, kDistinct.arrow},
        {"beside the up arrow's tip", 111, 6, kDistinct.face},
        {"bottom button face", 108, 160, kDistinct.face},
        {"bottom button outer bottom", 108, 172, kDistinct.darkshadow},
        {"down arrow base", 109, 163, kDistinct.arrow},
        {"down arrow tip", 112, 166, kDistinct.arrow},
        {"beside the down arrow's tip", 113, 166, kDistinct.face},
    };
    for (const auto &p : pixels)
        EXPECT_EQ(image.pixelColor(p.x, p.y), ToQColor(p.expected)) << p.where;
}

TEST_F(ScrollbarsTest, TheStyleSheetAndThePreviewsPage)
{
    TScrollbarsForm *form = Open();
    DropDistinct(form);
    // The sheet's order differs from the field order: face, highlight, 3D light, dark shadow,
    // shadow, arrow, track, then background.
    const QStringList sheet = {
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("<!--"),
        QStringLiteral("html {"),
        QStringLiteral("scrollbar-face-color:#010101;"),
        QStringLiteral("scrollbar-highlight-color:#040404;"),
        QStringLiteral("scrollbar-3dlight-color:#050505;"),
        QStringLiteral("scrollbar-darkshadow-color:#070707;"),
        QStringLiteral("scrollbar-shadow-color:#060606;"),
        QStringLiteral("scrollbar-arrow-color:#020202;"),
        QStringLiteral("scrollbar-track-color:#030303;"),
        QStringLiteral("background-color:#080808;"),
        QStringLiteral("}"),
        QStringLiteral("-->"),
        QStringLiteral("</style>"),
    };
    // The preview's page: the sheet and a block taller than the view.
    EXPECT_EQ(MemoLines(form->Memo1), sheet + QStringList{QStringLiteral("<div style=\"height=400px;\"></div>")});
    // Red first in the digits.
    Drop(form->shp_face_color, Rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(MemoLines(form->Memo1).at(3), QStringLiteral("scrollbar-face-color:#123456;"));

    // The CSS window shows the fourteen lines, modally, above the designer,
    // and copies them.
    Drop(form->shp_face_color, kDistinct.face);
    bool checked = false;
    // The click on the designer's button returns only after the CSS window closes. The checks
    // therefore run from a zero timer inside that window's loop, and checked proves they ran.
    QTimer::singleShot(0, form, [&] {
        TFormScrollbarCSS *css = FormScrollbarCSS;
        EXPECT_TRUE(css->isVisible());
        EXPECT_TRUE(css->isModal());
        EXPECT_EQ(css->parentWidget(), form);
        EXPECT_TRUE(css->isWindow());
        EXPECT_EQ(css->windowTitle(), QStringLiteral("網頁捲軸CSS原始碼"));
        EXPECT_EQ(css->labDec->text(),
                  QStringLiteral("請複製原始碼並貼到網頁的<head>...</head>之間，Internet Explorer 5.5以上適用"));
        EXPECT_EQ(MemoLines(css->moSource), sheet);
        EXPECT_EQ(css->size(), QSize(429, 329));
        // Centred on the designer's frame, within a pixel for integer halving.
        EXPECT_LE(std::abs(css->geometry().center().x() - form->frameGeometry().center().x()), 1);
        // The clipboard is seeded, so a copy that does nothing would fail the next check.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(css->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text().split(QLatin1Char('\n')), sheet);
        checked = true;
        // Closing here ends the window's loop and lets the outer click return.
        QTest::mouseClick(css->SpeedButton2, Qt::LeftButton);
    });
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(checked);
    // Closed, it stays for the next time and stands alone again.
    ASSERT_FALSE(FormScrollbarCSS.isNull());
    EXPECT_FALSE(FormScrollbarCSS->isVisible());
    // Once hidden, the CSS window no longer has the designer as its parent.
    EXPECT_EQ(FormScrollbarCSS->parentWidget(), nullptr);
    EXPECT_EQ(FormScrollbarCSS->SpeedButton1->toolTip(), QStringLiteral("複製原始碼到剪貼簿中"));
    EXPECT_EQ(FormScrollbarCSS->SpeedButton2->text(), QStringLiteral("關閉"));
    EXPECT_EQ(FormScrollbarCSS->SpeedButton2->toolTip(), QStringLiteral("關閉視窗"));
    // Closing the designer leaves it.
    CloseAndWait(ScrollbarsForm);
    // The designer's deletion does not take the CSS window with it.
    EXPECT_FALSE(FormScrollbarCSS.isNull());
}

TEST_F(ScrollbarsTest, SavingAppendsTwentyFiveLines)
{
    // The swatch list starts with one line, 255, so the saved block must be appended after it.
    list.SetLines({QStringLiteral("255")});
    TScrollbarsForm *form = Open();
    DropDistinct(form);
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    // A "-" line, then for each of the eight parts its caption with a leading space, its colour as
    // a decimal number, and "-". That is 1 + 8 × 3 = 25 lines.
    QStringList expected = {QStringLiteral("255"), QStringLiteral("-")};
    const std::pair<const char *, TColor> parts[] = {
        {"軸面顏色", kDistinct.face},        {"箭頭顏色", kDistinct.arrow},     {"軸軌顏色", kDistinct.track},
        {"左上內邊", kDistinct.highlight},   {"左上外邊", kDistinct.light3d},   {"右下內邊", kDistinct.shadow},
        {"右下外邊", kDistinct.darkshadow},  {"背景色", kDistinct.background},
    };
    for (const auto &[caption, colour] : parts)
        expected << QStringLiteral(" ") + QString::fromUtf8(caption) << QString::number(colour) << QStringLiteral("-");
    EXPECT_EQ(list.Lines(), expected);
    EXPECT_EQ(list.Count(), 1 + 25);
    QStringList saved;
    // The file must hold the same lines as the list in memory.
    ASSERT_TRUE(ReadLineFile(list.FileName(), saved));
    EXPECT_EQ(saved, expected);

    // No list and the new list cancelled: nothing.
    host.swatchSelected = false;
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(list.Count(), 26);
}

TEST_F(ScrollbarsTest, KeepsItsPlace)
{
    TScrollbarsForm *form = Open();
    EXPECT_TRUE(host.HasFollower(TFollowerKind::Scrollbars));
    // The place is read back through WindowPosition after the move, since that is what gets
    // stored.
    MoveWindowTo(form, {150, 60});
    const QPoint placed = WindowPosition(form);
    CloseAndWait(ScrollbarsForm);
    // The position is saved under these keys when the window closes, and the window leaves the
    // host's followers.
    EXPECT_EQ(NoteKey(QStringLiteral("ScrollbarsFormX")), placed.x());
    EXPECT_EQ(NoteKey(QStringLiteral("ScrollbarsFormY")), placed.y());
    EXPECT_FALSE(host.HasFollower(TFollowerKind::Scrollbars));
    // A fresh window opens where the last one closed.
    EXPECT_EQ(WindowPosition(Open()), placed);
}
