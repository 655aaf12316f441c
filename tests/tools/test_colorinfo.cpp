// The colour information window: its layout, the derived colours and their
// clicks, the impression words and the colour-system class, the fourteen
// codes and their copying, the choice of the custom template, following the
// current colour, and the remembered page and place.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "ToolFormTesting.h"
#include "core/Unit_maincolor.h"
#include "platform/core/ColorConvert.h"
#include "platform/Shape.h"
#include "platform/WindowPlacement.h"
#include "tools/ToolWindow.h"
#include "tools/frmColorInfo.h"

namespace {

class ColorInfoTest : public ToolFormTest
{
protected:
    // A window already closed leaves the guarded pointer null, and deleting null does nothing.
    void TearDown() override { delete ColorInfoForm.data(); }

    // Opens the window the way its command does and waits for its first
    // activation.
    TColorInfoForm *Open()
    {
        // The wait for activation matters because the first activation chooses the remembered
        // page; see TheFirstActivationOpensTheRememberedPage.
        TColorInfoForm *form = OpenAndWait(ColorInfoForm);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }

    static void ShowPage(TColorInfoForm *form, int page)
    {
        // The tab is clicked at its centre, as a user would, rather than set directly. The assert
        // stops the test if the click missed.
        QTabBar *tabs = form->Page1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        ASSERT_EQ(form->Page1->currentIndex(), page);
    }

    // A label shows its colour as the Window role of its palette.
    static QColor Shown(const QLabel *label) { return label->palette().color(QPalette::Window); }
};

} // namespace

TEST_F(ColorInfoTest, IsAStayOnTopToolWindowWithItsParts)
{
    TColorInfoForm *form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  色彩資訊"));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->size(), QSize(335, 307));
    EXPECT_EQ(form->StaticText1->size(), QSize(53, 53));
    // Each derived-colour shape is paired with its caption label, in the same order as captions
    // below.
    const std::pair<TShape *, QLabel *> shapes[] = {
        {form->ShpWebSafeColor, form->LabelWebSafe},
        {form->ShpContrastColor, form->LabelContrast},
        {form->ShpComplementaryColor, form->LabelComplementary},
        {form->ShpGreyColor, form->LabelGrey},
    };
    const char *captions[] = {"網頁安全色", "反向色", "互補色", "灰階色"};
    for (size_t i = 0; i < std::size(shapes); ++i) {
        EXPECT_EQ(shapes[i].first->size(), QSize(21, 21));
        EXPECT_EQ(shapes[i].second->text(), QString::fromUtf8(captions[i]));
    }
    EXPECT_EQ(form->Page1->tabText(0), QStringLiteral("資訊"));
    EXPECT_EQ(form->Page1->tabText(1), QStringLiteral("色碼"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("色彩感覺"));
    EXPECT_EQ(form->Label21->text(), QStringLiteral("色系劃分 : "));
    EXPECT_EQ(form->LabelEfect->size(), QSize(297, 113));
    EXPECT_TRUE(form->LabelEfect->wordWrap());
    EXPECT_EQ(form->SpeedButton4->toolTip(), QStringLiteral("關閉"));
    EXPECT_FALSE(form->SpeedButton4->icon().isNull());
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    EXPECT_EQ(form->LabelCurstom->text(), QStringLiteral("自訂1"));
    EXPECT_EQ(form->LabelCurstom->toolTip(), QStringLiteral("點擊可更換自訂色碼格式"));
    EXPECT_EQ(form->N11->text(), QStringLiteral("自訂 1"));
    EXPECT_EQ(form->N21->text(), QStringLiteral("自訂 2"));
    EXPECT_EQ(form->N31->text(), QStringLiteral("自訂 3"));

    // The close button closes it.
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ColorInfoForm.isNull());
}

TEST_F(ColorInfoTest, ShowsTheDerivedColoursAndAClickMakesOneCurrent)
{
    // For orange 255,128,0, the expected derived colours come from the TColorModel functions, not
    // from fixed numbers.
    const TColor colour = TColorModel::MakeColor(255, 128, 0);
    SetCurrentColor(colour);
    TColorInfoForm *form = Open();
    EXPECT_EQ(Shown(form->StaticText1), ToQColor(colour));
    const struct
    {
        TShape *shape;
        TColor expected;
        Qt::MouseButton button;
    } cases[] = {
        {form->ShpWebSafeColor, TColorModel::WebSafeColor(colour), Qt::LeftButton},
        {form->ShpContrastColor, TColorModel::InvertColor(colour), Qt::RightButton},
        {form->ShpComplementaryColor, TColorModel::ComplementOf(colour), Qt::MiddleButton},
        {form->ShpGreyColor, TColorModel::GreyOf(colour), Qt::LeftButton},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.shape->BrushColor(), c.expected) << c.shape->objectName().toStdString();
        // Any button, released on the shape.
        SetCurrentColor(colour);
        host.Broadcast();
        // A press and release on the shape, with left, right or middle button, makes its colour
        // current.
        QTest::mouseClick(c.shape, c.button);
        EXPECT_EQ(host.model.GetColor(), c.expected) << c.shape->objectName().toStdString();
    }
}

TEST_F(ColorInfoTest, ShowsTheImpressionWordsAndTheClass)
{
    SetCurrentColor(TColorModel::MakeColor(255, 128, 0));
    TColorInfoForm *form = Open();
    EXPECT_EQ(form->Label4->text(), QStringLiteral("改變目前顏色可取得色彩資訊"));
    EXPECT_EQ(form->LabelEfect->text(), QStringLiteral("熱鬧的、美味的、辛辣的、煽情的、狂歡的"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("暖色系"));

    // Mid-grey: one word at distance 0, then the four nearest; a grey's class.
    SetCurrentColor(TColorModel::MakeColor(128, 128, 128));
    host.Broadcast();
    EXPECT_EQ(form->Label3->text(), QStringLiteral("無色系"));
    EXPECT_EQ(form->LabelEfect->text(), QStringLiteral("品味的、朦朧的、枯竭的、玄妙的、混沌的"));
}

TEST(ColorSystemClass, BandsOfTheHue)
{
    const struct
    {
        int h;
        const char *text;
    } cases[] = {
        {0, "暖色系"},      {68, "暖色系"},       {69, "中性暖色系"}, {105, "中性暖色系"},
        {106, "中性色系"},  {146, "中性色系"},    {147, "中性冷色系"}, {175, "中性冷色系"},
        {176, "冷色系"},    {236, "冷色系"},      {237, "中性冷色系"}, {273, "中性冷色系"},
        {274, "中性系"},    {295, "中性系"},      {296, "中性暖色系"}, {322, "中性暖色系"},
        {323, "暖色系"},    {360, "暖色系"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorSystemText(10, 20, 30, c.h), QString::fromUtf8(c.text)) << "hue " << c.h;
    // Greys whatever the hue says, black and white included.
    for (int v : {0, 77, 255})
        EXPECT_EQ(ColorSystemText(v, v, v, 200), QStringLiteral("無色系")) << v;
}

TEST_F(ColorInfoTest, TheCodesPageShowsAndCopiesEveryNotation)
{
    SetCurrentColor(TColorModel::MakeColor(255, 128, 0));
    // {hR}{hG}{hB} give hex pairs, and the "&" checks how a button shows it.
    host.document.SetCustomCode(1, QStringLiteral("#{hR}{hG}{hB} & co"));
    TColorInfoForm *form = Open();
    ShowPage(form, 1);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("改變目前顏色可取得色碼資訊，點擊可複製"));
    // Worked numbers for 255,128,0: the C++, Java, Delphi, VB, Hex and Long codes store blue
    // first, giving 0080FF. 0x80FF is 128 * 256 + 255 = 33023. 128/255 shows as 50%, and the CMYK
    // is 0,50,100,0.
    const struct
    {
        QToolButton *button;
        const char *code;
    } cases[] = {
        {form->HtmlCode, "#FF8000"},
        {form->HtmlCode2, "FF8000"},
        {form->CssCode, "RGB(255,128,0)"},
        {form->CssCode2, "RGB(100%,50%,0%)"},
        {form->HsbCode, "30,100,100"},
        {form->RgbCode, "255,128,0"},
        {form->CmykCode, "0,50,100,0"},
        {form->CppCode, "0x0080FF"},
        {form->JavaCode, "0x0080FF"},
        {form->DelphiCode, "$0080FF"},
        {form->VbCode, "&H0080FF"},
        {form->HexCode, "0080FF"},
        {form->LongCode, "33023"},
        {form->CustomCode, "#FF8000 & co"},
    };
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (const auto &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // A button's text marks a shortcut with "&", so one it shows is doubled.
        EXPECT_EQ(c.button->text(), QString(code).replace(QLatin1Char('&'), QStringLiteral("&&"))) << c.code;
        // The clipboard is set first, so a click that copies nothing fails.
        clipboard->setText(QStringLiteral("before"));
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(clipboard->text(), code) << c.code;
    }
}

TEST_F(ColorInfoTest, ThePopUpChoosesTheCustomTemplate)
{
    SetCurrentColor(TColorModel::MakeColor(255, 128, 0));
    // Each template reads a different component, so the text shows which index is in use.
    host.document.SetCustomCode(1, QStringLiteral("one {R}"));
    host.document.SetCustomCode(2, QStringLiteral("two {G}"));
    host.document.SetCustomCode(3, QStringLiteral("three {B}"));
    TColorInfoForm *form = Open();
    ShowPage(form, 1);
    EXPECT_EQ(form->CustomCode->text(), QStringLiteral("one 255"));

    const struct
    {
        QAction *item;
        int index;
        const char *shown;
    } cases[] = {
        {form->N21, 2, "two 128"},
        {form->N31, 3, "three 0"},
        {form->N11, 1, "one 255"},
    };
    for (const auto &c : cases) {
        // A click on the label opens the menu. The item is clicked at its centre, and the choice
        // must reach host.customCodeIndex, the label and the code.
        QTest::mouseClick(form->LabelCurstom, Qt::LeftButton);
        ASSERT_EVENTUALLY(form->PopupMenu1->isVisible());
        QTest::mouseClick(form->PopupMenu1, Qt::LeftButton, {}, form->PopupMenu1->actionGeometry(c.item).center());
        EXPECT_EVENTUALLY(!form->PopupMenu1->isVisible());
        EXPECT_EQ(host.customCodeIndex, c.index);
        EXPECT_EQ(form->LabelCurstom->text(), QStringLiteral("自訂%1").arg(c.index));
        EXPECT_EQ(form->CustomCode->text(), QString::fromUtf8(c.shown));
    }

    // An index the settings did not give shows the third template.
    host.customCodeIndex = 0;
    host.Broadcast();
    EXPECT_EQ(form->CustomCode->text(), QStringLiteral("three 0"));
}

TEST_F(ColorInfoTest, FollowsEachColourAndTemplateChange)
{
    TColorInfoForm *form = Open();
    // Blue 0,0,255 has hue 240, inside the 237 to 273 band that ColorSystemText calls 中性冷色系.
    SetCurrentColor(TColorModel::MakeColor(0, 0, 255));
    host.Broadcast();
    EXPECT_EQ(Shown(form->StaticText1), QColor(0, 0, 255));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("中性冷色系"));

    ShowPage(form, 1);
    EXPECT_EQ(form->HtmlCode->text(), QStringLiteral("#0000FF"));
    SetCurrentColor(TColorModel::MakeColor(1, 2, 3));
    host.Broadcast();
    EXPECT_EQ(form->HtmlCode->text(), QStringLiteral("#010203"));
    EXPECT_EQ(form->RgbCode->text(), QStringLiteral("1,2,3"));
    // A new template reaches it with the main window's refresh.
    host.document.SetCustomCode(1, QStringLiteral("{B}-{G}-{R}"));
    host.Broadcast();
    EXPECT_EQ(form->CustomCode->text(), QStringLiteral("3-2-1"));
}

TEST_F(ColorInfoTest, TheFirstActivationOpensTheRememberedPage)
{
    const struct
    {
        const char *stored;
        int page;
    } cases[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"-1", 0}, {"x", 0}};
    for (const auto &c : cases) {
        IniFile(host.configFile).WriteString(QStringLiteral("note"), QStringLiteral("ColorInfoFormLastPage"),
                                              QString::fromLatin1(c.stored));
        TColorInfoForm *form = Open();
        EXPECT_EQ(form->Page1->currentIndex(), c.page) << c.stored;
        // Later activations leave the page alone.
        ShowPage(form, 1 - c.page);
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_EQ(form->Page1->currentIndex(), 1 - c.page);
        CloseAndWait(ColorInfoForm);
        EXPECT_EQ(NoteKey(QStringLiteral("ColorInfoFormLastPage")), 1 - c.page) << c.stored;
    }
}

TEST_F(ColorInfoTest, ClosingKeepsThePlaceAndAPlaceBelowTheScreenMovesUp)
{
    TColorInfoForm *form = Open();
    MoveWindowTo(form, {140, 90});
    const QPoint placed = WindowPosition(form);
    CloseAndWait(ColorInfoForm);
    EXPECT_EQ(NoteKey(QStringLiteral("ColorInfoFormX")), placed.x());
    EXPECT_EQ(NoteKey(QStringLiteral("ColorInfoFormY")), placed.y());
    EXPECT_FALSE(host.HasFollower(TFollowerKind::ColorInfo));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A Y equal to the screen height puts the window wholly below the screen. On opening it moves
    // up until its frame's bottom is inside the screen, and X stays as saved.
    IniFile(host.configFile).WriteInteger(QStringLiteral("note"), QStringLiteral("ColorInfoFormY"), screen.height());
    form = Open();
    EXPECT_EQ(WindowPosition(form).x(), placed.x());
    EXPECT_LE(form->frameGeometry().bottom(), screen.bottom() + 1);
}
