// Screen picking: the pick button and menu, the loupe window on a synthetic
// screen picture (magnifier, labels, corners, keys), single and multi-point
// picks, cancelling, saving into the swatch list, the windows that must
// stay above the full-screen loupe, and picking by device pixels at any
// display scale (the tests named for device pixels also run at scale 2).
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "DevicePointer.h"
#include "ScriptedNameDialog.h"
#include "SettingsTesting.h"
#include "app/Unit2.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "platform/core/ColorConvert.h"
#include "platform/core/LineFile.h"
#include "platform/ScreenGrabber.h"
#include "platform/Shape.h"

namespace {

// Every pixel of the synthetic screen has a colour of its own: red and green
// are the low bytes of x and y, blue holds their high bits.
TColor ScreenColor(int x, int y)
{
    const int blue = ((x >> 8) << 4) | (y >> 8);
    return (x & 0xFF) | ((y & 0xFF) << 8) | (blue << 16);
}

QImage ScreenPicture(QSize size, qreal ratio, TColor (*color)(int x, int y) = ScreenColor)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ToQRgb(color(x, y)));
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// Four colours far apart, by the parity of the device pixel: any blend of
// neighbours is none of them.
constexpr TColor kCheckerColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
TColor CheckerColor(int x, int y)
{
    return kCheckerColours[(x & 1) | ((y & 1) << 1)];
}

class PictureGrabber final : public ScreenGrabber
{
public:
    ScreenShot Grab(QScreen *) override
    {
        ++calls;
        return shot;
    }
    ScreenShot shot;
    int calls = 0;
};

class LoupeTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        LoupeCorner = 1;
        grabber.shot = {ScreenPicture(kScreen, 1.0), {}};
        SettingsTest::SetUp();
        Form2 = new TForm2;
    }

    void TearDown() override
    {
        delete Form2.data();
        SettingsTest::TearDown();
    }

    TForm2 *Loupe() { return Form2.data(); }

    // Starts a pick through the menu and waits for the loupe.
    void Pick(bool multi)
    {
        (multi ? form->N50 : form->N49)->trigger();
        ASSERT_FALSE(form->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Loupe()->isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Loupe()));
    }

    // The loupe follows a pointer without buttons; the pointer itself is
    // moved, as a user moves it. The readout names the screen's device
    // pixel.
    void Hover(QPoint at)
    {
        QCursor::setPos(Loupe()->Image1->mapToGlobal(at));
        WaitForReadout(at * grabber.shot.image.devicePixelRatio());
    }

    // The same onto one device pixel of a screen of the display's density.
    void HoverPixel(QPoint pixel)
    {
        WarpPointer(Loupe()->Image1, pixel);
        WaitForReadout(pixel);
    }

    void WaitForReadout(QPoint pixel)
    {
        const QString expected = QStringLiteral("X : %1 , Y : %2").arg(pixel.x()).arg(pixel.y());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Loupe()->LabelXY->text() == expected; }))
            << Loupe()->LabelXY->text().toStdString() << " for " << expected.toStdString();
    }

    // A left click on a device pixel, where the window system puts it: at
    // the pixel's window coordinates, fractions included.
    void ClickPixel(QPoint pixel)
    {
        const QPointF at = QPointF(pixel) / Ratio();
        const QPointF global = Loupe()->Image1->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Loupe()->Image1, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Loupe()->Image1, &release);
    }

    // Device pixels per window pixel on the display the tests run on.
    static qreal Ratio() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

    // What a grab of the screen gives on this display: its size in device
    // pixels, with its ratio.
    void GrabTheDisplay(TColor (*color)(int x, int y) = ScreenColor)
    {
        grabber.shot = {ScreenPicture(QGuiApplication::primaryScreen()->size(), Ratio(), color), {}};
    }

    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Loupe()->Image1, button, {}, at);
    }

    QImage LoupeImage() const { return Form2->Image2->pixmap().toImage(); }
    // The loupe as the screen shows it, in device pixels.
    QImage ShownLoupe() const { return Form2->Image2->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Colour of the magnified screen pixel `dx`, `dy` away from the centre,
    // as shown: a square of kZoom window pixels.
    TColor LoupeCell(int dx, int dy) const
    {
        const QImage loupe = ShownLoupe();
        const int side = qRound(TForm2::kZoom * loupe.devicePixelRatio());
        const int left = (TForm2::kLoupeWidth / TForm2::kZoom / 2 + dx) * side;
        const int top = (TForm2::kLoupeHeight / TForm2::kZoom / 2 + dy) * side;
        // Every pixel of the block is the same.
        const QColor first = loupe.pixelColor(left, top);
        for (int y = top; y < top + side; ++y) {
            for (int x = left; x < left + side; ++x) {
                if (loupe.pixelColor(x, y) != first)
                    return clNone;
            }
        }
        return FromQColor(first);
    }

    static constexpr QSize kScreen{1920, 1080};
    PictureGrabber grabber;
    ScreenGrabberScope grabberScope{&grabber};
    ScriptedNameDialog names;
};

TEST_F(LoupeTest, ThePickButtonChoosesTheModeByButtonAndPlace)
{
    const QPoint inside(5, 5);
    const QPoint outside(-4, 5);
    enum Outcome { None, Single, Multi };
    const struct
    {
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        QPoint release;
        Outcome outcome;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, inside, Single},
        {Qt::LeftButton, Qt::ControlModifier, inside, Multi},
        {Qt::RightButton, Qt::NoModifier, inside, Multi},
        {Qt::RightButton, Qt::ControlModifier, inside, Multi},
        {Qt::MiddleButton, Qt::NoModifier, inside, None},
        {Qt::LeftButton, Qt::NoModifier, outside, None},
        {Qt::RightButton, Qt::NoModifier, outside, None},
    };
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("擷取螢幕上的顏色\n左鍵：單點取色\n右鍵：多點取色"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " shift " << c.shift.toInt() << " at "
                                        << c.release.x());
        Loupe()->SetMultiPick(c.outcome != Multi);
        QTest::mousePress(form->SpeedButton2, c.button, c.shift, inside);
        QTest::mouseRelease(form->SpeedButton2, c.button, c.shift, c.release);
        if (c.outcome == None) {
            EXPECT_TRUE(form->isVisible());
            EXPECT_FALSE(form->Timer1->isActive());
            continue;
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->Timer1->isActive());
        EXPECT_EQ(form->Timer1->interval(), 200);
        EXPECT_EQ(Loupe()->IsMultiPick(), c.outcome == Multi);
        form->Timer1->stop();
        form->show();
    }
    EXPECT_EQ(grabber.calls, 0);
}

TEST_F(LoupeTest, TheCaptureFreezesTheScreenInAFullScreenStayOnTopWindow)
{
    EXPECT_EQ(form->MenuScreenPick->title(), QStringLiteral("螢幕取色"));
    EXPECT_EQ(form->N49->text(), QStringLiteral("單點取色"));
    EXPECT_EQ(form->N50->text(), QStringLiteral("多點取色"));
    Pick(false);
    EXPECT_EQ(grabber.calls, 1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(Loupe()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Loupe()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Loupe()->geometry(), QRect(QPoint(0, 0), kScreen));
    EXPECT_EQ(Loupe()->Image1->size(), kScreen);
    // What the window shows is the frozen picture, pixel for pixel.
    const QImage shown = Loupe()->Image1->grab(QRect(700, 500, 3, 2)).toImage();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(FromQColor(shown.pixelColor(x, y)), ScreenColor(700 + x, 500 + y));
    }
    EXPECT_EQ(Loupe()->Image1->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(LoupeTest, TheLoupeMagnifiesSixFoldAroundThePointerAndDescribesThePixel)
{
    Pick(false);
    const QPoint at(700, 300);
    Hover(at);
    const TColor c = ScreenColor(at.x(), at.y());
    EXPECT_EQ(Loupe()->Panel2->Color(), c);
    int r, g, b, h, s, br;
    TColorModel::SplitColor(c, r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    EXPECT_EQ(Loupe()->LabelRGB->text(), QStringLiteral("RGB : %1 , %2 , %3").arg(r).arg(g).arg(b));
    EXPECT_EQ(Loupe()->LabelHSB->text(), QStringLiteral("HSB : %1 , %2 , %3").arg(h).arg(s).arg(br));
    EXPECT_EQ(LoupeImage().size(), QSize(180, 132));
    // 30 x 22 screen pixels, each a 6 x 6 block, the pointer's under Shape1.
    const QPoint cells[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-15, -11}, {14, 10}};
    for (const QPoint &d : cells)
        EXPECT_EQ(LoupeCell(d.x(), d.y()), ScreenColor(at.x() + d.x(), at.y() + d.y())) << d.x() << "," << d.y();
    EXPECT_EQ(Loupe()->Shape1->geometry(), QRect(4 + 90, 84 + 66, 7, 7));
    EXPECT_EQ(Loupe()->Shape2->geometry(), QRect(4 + 89, 84 + 65, 9, 9));
    EXPECT_EQ(Loupe()->Shape1->PenColor(), 0x0000FF);
    EXPECT_EQ(Loupe()->Shape2->PenColor(), 0xFFFFFF);
    // Beyond the screen's edge the loupe shows its white background.
    Hover({2, 2});
    EXPECT_EQ(LoupeCell(-15, -11), 0xFFFFFF);
    EXPECT_EQ(LoupeCell(0, 0), ScreenColor(2, 2));
}

TEST_F(LoupeTest, AHighDensityScreenIsPickedByItsDevicePixels)
{
    grabber.shot = {ScreenPicture(QSize(960, 540), 2.0), {}};
    Pick(false);
    EXPECT_EQ(Loupe()->Image1->size(), QSize(960, 540));
    Hover({300, 200});
    EXPECT_EQ(Loupe()->Panel2->Color(), ScreenColor(600, 400));
    EXPECT_EQ(LoupeCell(1, 0), ScreenColor(601, 400));
    Click({300, 200});
    EXPECT_EQ(form->FColor.GetColor(), ScreenColor(600, 400));
}

// Four device pixels that meet at a corner, the first at odd coordinates:
// at scale 2 the block straddles window pixels both ways, so that rounding
// to window pixels would merge them.
TEST_F(LoupeTest, EachDevicePixelOfABlockIsPickedWithItsColourAndPlace)
{
    GrabTheDisplay();
    Pick(true);
    const QPoint corner(701, 401);
    const QPoint block[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    QStringList picked;
    for (const QPoint &d : block) {
        const QPoint pixel = corner + d;
        SCOPED_TRACE(testing::Message() << "device pixel " << pixel.x() << "," << pixel.y());
        HoverPixel(pixel);
        const TColor c = ScreenColor(pixel.x(), pixel.y());
        EXPECT_EQ(Loupe()->Panel2->Color(), c);
        int r, g, b;
        TColorModel::SplitColor(c, r, g, b);
        EXPECT_EQ(Loupe()->LabelRGB->text(), QStringLiteral("RGB : %1 , %2 , %3").arg(r).arg(g).arg(b));
        // The loupe centres the pixel, its neighbours beside it.
        EXPECT_EQ(LoupeCell(0, 0), c);
        EXPECT_EQ(LoupeCell(1, 0), ScreenColor(pixel.x() + 1, pixel.y()));
        EXPECT_EQ(LoupeCell(0, -1), ScreenColor(pixel.x(), pixel.y() - 1));
        // Inside the red frame is the pixel's own colour, nothing else.
        const QRect frame = Loupe()->Shape1->geometry();
        const QImage framed = Loupe()->Panel1->grab(frame.adjusted(1, 1, -1, -1)).toImage();
        for (int y = 0; y < framed.height(); ++y) {
            for (int x = 0; x < framed.width(); ++x)
                ASSERT_EQ(FromQColor(framed.pixelColor(x, y)), c) << "inside the frame at " << x << "," << y;
        }
        ClickPixel(pixel);
        picked << QString::number(c);
    }
    EXPECT_EQ(Loupe()->ColorList1->Lines(), picked);

    // A single-point pick takes the pixel of the press just the same.
    messages.Answer(IDYES);
    QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape);
    ASSERT_FALSE(Loupe()->isVisible());
    Pick(false);
    HoverPixel(corner);
    ClickPixel(corner + QPoint(1, 1));
    EXPECT_EQ(form->FColor.GetColor(), ScreenColor(corner.x() + 1, corner.y() + 1));
}

TEST_F(LoupeTest, ArrowKeysMoveThePointerOneDevicePixel)
{
    GrabTheDisplay();
    Pick(false);
    const QPoint start(401, 301);
    HoverPixel(start);
    // The next pick describes the pixel under the pointer from the start.
    QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape);
    Pick(false);
    EXPECT_EQ(Loupe()->LabelXY->text(), QStringLiteral("X : 401 , Y : 301"));
    EXPECT_EQ(Loupe()->Panel2->Color(), ScreenColor(start.x(), start.y()));
    const struct
    {
        Qt::Key key;
        QPoint to;
    } steps[] = {{Qt::Key_Right, {402, 301}}, {Qt::Key_Down, {402, 302}}, {Qt::Key_Left, {401, 302}},
                 {Qt::Key_Up, {401, 301}},    {Qt::Key_Up, {401, 300}},    {Qt::Key_Left, {400, 300}}};
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "to " << s.to.x() << "," << s.to.y());
        QTest::keyClick(Loupe()->ColorList1->ListBox, s.key);
        WaitForReadout(s.to);
        EXPECT_EQ(Loupe()->Panel2->Color(), ScreenColor(s.to.x(), s.to.y()));
        EXPECT_EQ(LoupeCell(0, 0), ScreenColor(s.to.x(), s.to.y()));
    }
}

// Every pixel of the magnified picture, as the screen shows it, is a copy
// of one screen pixel: the screen pixel of its cell.
TEST_F(LoupeTest, TheLoupeRepeatsDevicePixelsAndMakesNoColourOfItsOwn)
{
    GrabTheDisplay(CheckerColor);
    Pick(false);
    for (const QPoint pixel : {QPoint(501, 301), QPoint(600, 250)}) {
        SCOPED_TRACE(testing::Message() << "device pixel " << pixel.x() << "," << pixel.y());
        HoverPixel(pixel);
        const QImage shown = ShownLoupe();
        const qreal side = TForm2::kZoom * shown.devicePixelRatio();
        ASSERT_EQ(shown.size(), QSize(TForm2::kLoupeWidth, TForm2::kLoupeHeight) * shown.devicePixelRatio());
        const QPoint first = pixel - QPoint(TForm2::kLoupeWidth / TForm2::kZoom / 2, TForm2::kLoupeHeight / TForm2::kZoom / 2);
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const TColor expected = CheckerColor(first.x() + int(x / side), first.y() + int(y / side));
                const TColor seen = FromQColor(shown.pixelColor(x, y));
                if (seen != expected && ++wrong <= 5)
                    ADD_FAILURE() << "loupe pixel " << x << "," << y << " shows " << std::hex << seen << " for "
                                  << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(LoupeTest, ASessionThatCannotBeCapturedSaysSoAndBringsTheWindowBack)
{
    grabber.shot = {{}, ScreenGrabRefusedText()};
    form->N49->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
    EXPECT_FALSE(Loupe()->isVisible());
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(messages.Calls()[0].text, ScreenGrabRefusedText());
    EXPECT_EQ(messages.Calls()[0].flags, MB_ICONERROR);
}

TEST_F(LoupeTest, ThePanelGoesToEachCornerAndKeepsItForTheNextPick)
{
    const int W = kScreen.width(), H = kScreen.height();
    for (bool multi : {false, true}) {
        Pick(multi);
        const int w = multi ? 309 : 189;
        EXPECT_EQ(Loupe()->Panel1->size(), QSize(w, 257));
        const struct
        {
            QLabel *icon;
            int keypadKey;
            QPoint place;
            int corner;
        } corners[] = {
            {Loupe()->Image6, Qt::Key_3, {W - 5 - w, H - 5 - 257}, 4},
            {Loupe()->Image4, Qt::Key_1, {10, H - 5 - 257}, 2},
            {Loupe()->Image5, Qt::Key_9, {W - 5 - w, 5}, 3},
            {Loupe()->Image3, Qt::Key_7, {5, 5}, 1},
        };
        for (const auto &c : corners) {
            QTest::mouseClick(c.icon, Qt::LeftButton);
            EXPECT_EQ(Loupe()->Panel1->pos(), c.place) << c.corner;
            EXPECT_EQ(LoupeCorner, c.corner);
        }
        // The keypad's digits do the same; the typing keys' digits do not.
        for (const auto &c : corners) {
            QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key(c.keypadKey), Qt::KeypadModifier);
            EXPECT_EQ(Loupe()->Panel1->pos(), c.place) << c.corner;
        }
        QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_3);
        EXPECT_EQ(LoupeCorner, 1);
        QTest::mouseClick(Loupe()->Image6, Qt::LeftButton);
        QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape);
        ASSERT_FALSE(Loupe()->isVisible());
        Pick(multi);
        EXPECT_EQ(Loupe()->Panel1->pos(), QPoint(W - 5 - w, H - 5 - 257));
        QTest::mouseClick(Loupe()->Image3, Qt::LeftButton);
        QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape);
    }
    EXPECT_EQ(Loupe()->Image3->toolTip(), QStringLiteral("資訊面板顯示於 \"左上方\""));
    EXPECT_EQ(Loupe()->Image6->toolTip(), QStringLiteral("資訊面板顯示於 \"右下方\""));
    EXPECT_EQ(Loupe()->Image7->toolTip(), QStringLiteral("取消螢幕取色 (ESC)"));
}

TEST_F(LoupeTest, ArrowKeysNudgeThePointerByOnePixel)
{
    Pick(false);
    const struct
    {
        Qt::Key key;
        QPoint step;
    } cases[] = {{Qt::Key_Left, {-1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Down, {0, 1}}};
    for (const auto &c : cases) {
        Hover({400, 300});
        QTest::keyClick(Loupe()->ColorList1->ListBox, c.key);
        const QPoint target = Loupe()->Image1->mapToGlobal(QPoint(400, 300) + c.step);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == target; }));
        // The loupe follows the nudged pointer.
        const TColor nudged = ScreenColor(400 + c.step.x(), 300 + c.step.y());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Loupe()->Panel2->Color() == nudged; }));
    }
}

TEST_F(LoupeTest, ASinglePickTakesThePixelOfThePressAndBringsTheWindowBack)
{
    Pick(false);
    const QPoint press(320, 280);
    const QPoint release(500, 400);
    Hover(press);
    const int entries = form->ColorCmbHistory->cmbBox->count();
    QTest::mousePress(Loupe()->Image1, Qt::LeftButton, {}, press);
    // While the button is held the loupe stays on the pressed pixel.
    QTest::mouseMove(Loupe()->Image1, release);
    EXPECT_EQ(Loupe()->LabelXY->text(), QStringLiteral("X : 320 , Y : 280"));
    QTest::mouseRelease(Loupe()->Image1, Qt::LeftButton, {}, release);
    EXPECT_FALSE(Loupe()->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->FColor.GetColor(), ScreenColor(press.x(), press.y()));
    EXPECT_EQ(form->Panel8->Color(), ScreenColor(press.x(), press.y()));
    EXPECT_EQ(form->ColorCmbHistory->cmbBox->count(), entries + 1);
}

TEST_F(LoupeTest, AMultiPickListsEachPixelAndFollowsThePointerAgain)
{
    Pick(true);
    const TColor before = form->FColor.GetColor();
    const QPoint picks[] = {{10, 20}, {1900, 1000}, {640, 480}};
    QStringList expected;
    for (const QPoint &p : picks) {
        QTest::mousePress(Loupe()->Image1, Qt::LeftButton, {}, p);
        QTest::mouseRelease(Loupe()->Image1, Qt::LeftButton, {}, p + QPoint(3, 3));
        expected << QString::number(ScreenColor(p.x(), p.y()));
    }
    EXPECT_EQ(Loupe()->ColorList1->Lines(), expected);
    EXPECT_TRUE(Loupe()->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->FColor.GetColor(), before);
    Hover({700, 700});
    EXPECT_EQ(Loupe()->Panel2->Color(), ScreenColor(700, 700));
    // Shift+Ins and the separator item add to the captured list itself.
    Loupe()->ColorList1->N7->trigger();
    EXPECT_EQ(Loupe()->ColorList1->Lines().last(), QStringLiteral("-"));
    // The next showing starts with an empty list.
    messages.Answer(IDYES);
    QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape);
    Pick(true);
    EXPECT_EQ(Loupe()->ColorList1->Count(), 0);
}

TEST_F(LoupeTest, CancellingAsksOnlyWhenCapturedColoursWouldBeLost)
{
    enum Trigger { Esc, RightClick, CancelIcon };
    const struct
    {
        Trigger trigger;
        bool multi;
        int captured;
        int answer; // 0: no question expected
        bool closes;
    } cases[] = {
        {Esc, false, 0, 0, true},       {Esc, true, 0, 0, true},         {Esc, true, 2, IDNO, false},
        {Esc, true, 2, IDYES, true},    {RightClick, false, 0, 0, true}, {RightClick, true, 1, IDNO, false},
        {RightClick, true, 1, IDYES, true}, {CancelIcon, true, 0, 0, true}, {CancelIcon, true, 3, IDNO, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << c.trigger << " multi " << c.multi << " captured "
                                        << c.captured << " answer " << c.answer);
        const TColor before = form->FColor.GetColor();
        Pick(c.multi);
        for (int i = 0; i < c.captured; ++i)
            Click({30 + i, 40});
        const QStringList captured = Loupe()->ColorList1->Lines();
        const qsizetype asked = messages.Calls().size();
        if (c.answer)
            messages.Answer(c.answer);
        switch (c.trigger) {
        case Esc: QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape); break;
        case RightClick: Click({50, 50}, Qt::RightButton); break;
        case CancelIcon: QTest::mouseClick(Loupe()->Image7, Qt::LeftButton); break;
        }
        ASSERT_EQ(messages.Calls().size(), asked + (c.answer ? 1 : 0));
        if (c.answer) {
            const MessageBoxCall &call = messages.Calls().last();
            EXPECT_EQ(call.text, QStringLiteral("已有擷取顏色，確定放棄嗎？"));
            EXPECT_EQ(call.caption, QStringLiteral("綺彩匣"));
            EXPECT_EQ(call.flags, MB_YESNO | MB_ICONWARNING);
        }
        EXPECT_EQ(Loupe()->isVisible(), !c.closes);
        EXPECT_EQ(form->isVisible(), c.closes);
        EXPECT_EQ(form->FColor.GetColor(), before);
        if (!c.closes) {
            EXPECT_EQ(Loupe()->ColorList1->Lines(), captured);
            messages.Answer(IDYES);
            QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape);
            ASSERT_TRUE(form->isVisible());
        }
    }
}

TEST_F(LoupeTest, SavingAppendsTheCapturedLinesToTheCurrentSwatchList)
{
    names.Answer(QStringLiteral("picked"));
    Pick(true);
    EXPECT_EQ(Loupe()->SpeedButton1->text(), QStringLiteral("確定存入色票"));
    EXPECT_EQ(Loupe()->SpeedButton1->toolTip(), QStringLiteral("將擷取的顏色存入色目前色票"));
    Click({1, 2});
    Loupe()->ColorList1->N7->trigger();
    Click({3, 4});
    const QStringList captured = {QString::number(ScreenColor(1, 2)), QStringLiteral("-"),
                                  QString::number(ScreenColor(3, 4))};
    ASSERT_EQ(Loupe()->ColorList1->Lines(), captured);
    QTest::mouseClick(Loupe()->SpeedButton1, Qt::LeftButton);
    // No list was selected: a new one was asked for and holds the lines.
    ASSERT_EQ(names.Calls().size(), 1);
    EXPECT_FALSE(Loupe()->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ColorList1->Lines(), captured);
    QStringList written;
    ASSERT_TRUE(ReadLineFile(ColorsFolder() + QStringLiteral("picked.color"), written));
    EXPECT_EQ(written, captured);

    // A second save appends after what the list holds, whatever is selected.
    form->ColorList1->SetItemIndex(0);
    Pick(true);
    Click({5, 6});
    QTest::mouseClick(Loupe()->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(names.Calls().size(), 1);
    ASSERT_TRUE(ReadLineFile(ColorsFolder() + QStringLiteral("picked.color"), written));
    EXPECT_EQ(written, captured + QStringList{QString::number(ScreenColor(5, 6))});
}

TEST_F(LoupeTest, CancellingTheNewListKeepsTheLoupeAndItsColours)
{
    names.Cancel();
    Pick(true);
    Click({7, 8});
    QTest::mouseClick(Loupe()->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(names.Calls().size(), 1);
    EXPECT_TRUE(Loupe()->isVisible());
    EXPECT_EQ(Loupe()->ColorList1->Lines(), QStringList{QString::number(ScreenColor(7, 8))});
    EXPECT_FALSE(form->HasSwatchSelected());
    EXPECT_TRUE(QDir(ColorsFolder()).entryList({QStringLiteral("*.color")}).isEmpty());
}

// Whatever window opens while the loupe covers the screen is made to stand
// above it, and goes back to its own place afterwards.
TEST_F(LoupeTest, WindowsOpenedFromTheLoupeStandAboveIt)
{
    Pick(true);
    Click({9, 9});
    QWindow *loupe = Loupe()->windowHandle();

    // A real question box.
    QWindow *questionParent = nullptr;
    {
        MessageBoxServiceScope qtBoxes(nullptr);
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            questionParent = box->windowHandle()->transientParent();
            static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
        });
        QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape);
    }
    EXPECT_EQ(questionParent, loupe);
    ASSERT_TRUE(Loupe()->isVisible());

    // The real name dialog, which belongs to the hidden main window.
    QWindow *nameParent = nullptr;
    {
        SwatchNameDialogServiceScope realDialog(nullptr);
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            nameParent = dialog->windowHandle()->transientParent();
            static_cast<QDialog *>(dialog)->reject();
        });
        QTest::mouseClick(Loupe()->SpeedButton1, Qt::LeftButton);
    }
    EXPECT_EQ(nameParent, loupe);
    ASSERT_TRUE(Loupe()->isVisible());

    // Any other window, and how it is put back when the loupe has gone.
    QDialog other(form.get());
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    EXPECT_EQ(other.windowHandle()->transientParent(), loupe);
    messages.Answer(IDYES);
    QTest::keyClick(Loupe()->ColorList1->ListBox, Qt::Key_Escape);
    EXPECT_EQ(other.windowHandle()->transientParent(), form->windowHandle());
}

} // namespace
