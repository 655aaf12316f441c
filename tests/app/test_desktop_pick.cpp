// Screen picking on Wayland desktops, where the desktop's own colour-pick
// service picks: the real main window against a stand-in portal on a
// private bus. What each answer of the portal does to the current colour,
// the history and the messages; multi-point picks listed in the loupe's
// panel; desktops without the service; and an Xwayland server's black
// screen, which is no picture to pick from.
#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <optional>

#include "Eventually.h"
#include "FakePortal.h"
#include "PrivateBus.h"
#include "ScriptedDesktopSession.h"
#include "ScriptedNameDialog.h"
#include "SettingsTesting.h"
#include "app/Unit2.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "platform/core/LineFile.h"
#include "platform/PortalColorPicker.h"
#include "platform/ScreenGrabber.h"
#include "tools/frmGradually.h"

namespace {

class CountingGrabber final : public ScreenGrabber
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

constexpr TColor Rgb(int r, int g, int b)
{
    return (b << 16) | (g << 8) | r;
}

class DesktopPickTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.IsRunning()) << bus.Error().toStdString();
        // A pick the portal does not answer fails after this long.
        picker.emplace(bus.Connect(QStringLiteral("main-window-picker")), 10000, 500);
        pickerScope.emplace(&*picker);
        SettingsTest::SetUp();
        Form2 = new TForm2;
    }

    void TearDown() override
    {
        delete Form2.data();
        SettingsTest::TearDown();
        pickerScope.reset();
        picker.reset();
    }

    // A single-point pick through the menu, to the main window's return.
    void SinglePick()
    {
        form->N49->trigger();
        ASSERT_FALSE(form->isVisible());
        ASSERT_EVENTUALLY(form->isVisible());
    }

    void WaitForListed(int count)
    {
        ASSERT_EVENTUALLY(Form2->ColorList1->Count() == count);
    }

    PrivateBus bus;
    std::optional<PortalColorPicker> picker;
    std::optional<ScreenColorPickerScope> pickerScope;
    ScriptedDesktopSession session{kWaylandSession};
    CountingGrabber grabber;
    ScreenGrabberScope grabberScope{&grabber};
    ScriptedNameDialog names;
};

TEST_F(DesktopPickTest, ASinglePickTakesWhatThePortalAnswers)
{
    const QString failed2 = ColorPickFailedText(QStringLiteral("取色服務回應代碼 2"));
    const QString noAnswer = ColorPickFailedText(QStringLiteral("取色服務沒有回應"));
    const QString noService = NoColorPickServiceText();
    const struct
    {
        const char *name;
        bool portal;
        uint version;
        bool offersPickColor;
        FakePortal::Answer answer;
        std::optional<TColor> picked;
        QString message;
    } cases[] = {
        {"response 0", true, 2, true, FakePortal::Colour(0.2, 0.4, 0.6), Rgb(51, 102, 153), {}},
        {"response 0, rounded", true, 2, true, FakePortal::Colour(1.0, 0.0015, 0.999), Rgb(255, 0, 255), {}},
        {"response 1", true, 2, true, FakePortal::Response(1), std::nullopt, {}},
        {"response 2", true, 2, true, FakePortal::Response(2), std::nullopt, failed2},
        {"no answer", true, 2, true, FakePortal::NoAnswer(), std::nullopt, noAnswer},
        {"no service", false, 2, true, FakePortal::Response(1), std::nullopt, noService},
        {"no method", true, 2, false, FakePortal::Response(1), std::nullopt, noService},
        {"version 1", true, 1, true, FakePortal::Colour(0, 0, 0), std::nullopt, noService},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FakePortal> portal;
        if (c.portal) {
            portal.emplace(bus, c.version, c.offersPickColor);
            portal->answers = {c.answer};
        }
        form->FColor.SetColor(0x123456);
        const QStringList history = HistoryBox();
        const qsizetype messagesBefore = messages.Calls().size();

        SinglePick();
        EXPECT_EQ(form->FColor.GetColor(), c.picked.value_or(0x123456));
        EXPECT_EQ(form->Panel8->Color(), c.picked.value_or(0x123456));
        if (c.picked) {
            // Recorded and broadcast like a pick of the loupe.
            ASSERT_EQ(HistoryBox().size(), history.size() + 1);
            EXPECT_EQ(HistoryBox().mid(1), history);
        } else {
            EXPECT_EQ(HistoryBox(), history);
        }
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.Calls().size(), messagesBefore);
        } else {
            ASSERT_EQ(messages.Calls().size(), messagesBefore + 1);
            EXPECT_EQ(messages.Calls().last().text, c.message);
            EXPECT_EQ(messages.Calls().last().flags, MB_ICONERROR);
        }
        if (portal && c.answer.respond == false) {
            EXPECT_EVENTUALLY_EQ(portal->closedRequests.size(), 1);
        }
        // Nothing of the screen is grabbed, no loupe shown.
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_EQ(grabber.calls, 0);
    }
    EXPECT_TRUE(noService.contains(QStringLiteral("X11")));
}

TEST_F(DesktopPickTest, TheRightButtonPicksOneColourAfterAnotherIntoThePanelUntilCancelled)
{
    FakePortal portal(bus);
    portal.answers = {FakePortal::Colour(1, 0, 0), FakePortal::Colour(0, 0.5, 1), FakePortal::Response(1)};
    names.Answer(QStringLiteral("desktop"));
    const TColor before = form->FColor.GetColor();
    QTest::mouseClick(form->SpeedButton2, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->isVisible());
    ASSERT_EVENTUALLY(portal.handleTokens.size() == 3);
    const QStringList picked = {QString::number(Rgb(255, 0, 0)), QString::number(Rgb(0, 128, 255))};
    WaitForListed(2);
    EXPECT_EQ(Form2->ColorList1->Lines(), picked);
    // The panel alone, as its own window, describing the last colour.
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form2->IsPickingFromDesktop());
    EXPECT_EQ(Form2->size(), Form2->Panel1->size());
    EXPECT_EQ(Form2->Panel1->width(), TForm2::kMultiPanelWidth);
    EXPECT_FALSE(Form2->Image1->isVisible());
    EXPECT_EQ(Form2->Panel2->Color(), Rgb(0, 128, 255));
    EXPECT_EQ(Form2->LabelRGB->text(), QStringLiteral("RGB : 0 , 128 , 255"));
    EXPECT_EQ(form->FColor.GetColor(), before);
    EXPECT_FALSE(form->isVisible());

    // Saved into the current swatch list as the loupe's captured colours are.
    QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ColorList1->Lines(), picked);
    QStringList written;
    ASSERT_TRUE(ReadLineFile(ColorsFolder() + QStringLiteral("desktop.color"), written));
    EXPECT_EQ(written, picked);
    EXPECT_EQ(grabber.calls, 0);
}

TEST_F(DesktopPickTest, AMultiPickThatEndsWithNothingListedClosesAtOnce)
{
    const struct
    {
        const char *name;
        FakePortal::Answer answer;
        qsizetype messages;
    } cases[] = {{"cancelled", FakePortal::Response(1), 0}, {"failed", FakePortal::Response(2), 1}};
    FakePortal portal(bus);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        portal.answers = {c.answer};
        const qsizetype before = messages.Calls().size();
        form->N50->trigger();
        ASSERT_EVENTUALLY(form->isVisible());
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_EQ(messages.Calls().size(), before + c.messages);
    }
}

TEST_F(DesktopPickTest, AFailedPickKeepsTheListedColoursAndClosingGivesUpTheOneUnderWay)
{
    FakePortal portal(bus);
    portal.answers = {FakePortal::Colour(0, 0, 0), FakePortal::Response(2)};
    form->N50->trigger();
    ASSERT_EVENTUALLY(messages.Calls().size() == 1);
    EXPECT_EQ(messages.Calls()[0].text, ColorPickFailedText(QStringLiteral("取色服務回應代碼 2")));
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->ColorList1->Lines(), QStringList{QStringLiteral("0")});
    // Giving up asks, as on the frozen screen.
    messages.Answer(IDYES);
    QTest::keyClick(Form2->ColorList1->ListBox, Qt::Key_Escape);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(messages.Calls().size(), 2);
    EXPECT_EQ(messages.Calls()[1].text, QStringLiteral("已有擷取顏色，確定放棄嗎？"));

    // Closed while the desktop's picker is up: the portal takes it away.
    portal.answers = {FakePortal::Colour(1, 1, 1), FakePortal::NoAnswer()};
    form->N50->trigger();
    WaitForListed(1);
    ASSERT_EVENTUALLY(portal.handleTokens.size() == 4);
    messages.Answer(IDYES);
    QTest::keyClick(Form2->ColorList1->ListBox, Qt::Key_Escape);
    EXPECT_EVENTUALLY_EQ(portal.closedRequests.size(), 1);
    EXPECT_TRUE(portal.closedRequests.value(0).endsWith(portal.handleTokens[3]));
    EXPECT_TRUE(form->isVisible());
}

// A tool window lends itself the main window's editor; the desktop's pick
// becomes the current colour there, and OK hands it to the tool window.
TEST_F(DesktopPickTest, InPickModeTheDesktopsPickIsWhatOkHandsOver)
{
    FakePortal portal(bus);
    portal.answers = {FakePortal::Colour(0.2, 0.4, 0.6)};
    form->N18->trigger();
    QPointer<TGraduallyForm> gradient = GraduallyForm;
    ASSERT_TRUE(gradient);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gradient.data()));
    QTest::mouseClick(gradient->Panel3, Qt::LeftButton);
    ASSERT_FALSE(gradient->isVisible());
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EVENTUALLY(form->isVisible());
    EXPECT_EQ(form->FColor.GetColor(), Rgb(51, 102, 153));
    EXPECT_TRUE(form->SpeedButton15->isVisible());
    QTest::mouseClick(form->SpeedButton15, Qt::LeftButton);
    ASSERT_EVENTUALLY(gradient->isVisible());
    EXPECT_EQ(gradient->Panel3->Color(), Rgb(51, 102, 153));
    gradient->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form->isEnabled());
}

// Xwayland answers a grab of the whole screen with black all over; where
// the program was not told it runs on Wayland it grabs, and then says the
// screen cannot be read rather than pick black.
TEST_F(DesktopPickTest, AnAllBlackGrabOnXwaylandSaysSoInsteadOfPickingBlack)
{
    ScriptedDesktopSession xwayland(kXwaylandServerOnly);
    QImage black(QGuiApplication::primaryScreen()->size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    grabber.shot = {black, {}};
    form->FColor.SetColor(0x123456);
    const QStringList history = HistoryBox();
    for (QAction *command : {form->N49, form->N50}) {
        SCOPED_TRACE(command->text().toStdString());
        command->trigger();
        ASSERT_EVENTUALLY(form->isVisible());
        EXPECT_FALSE(Form2->isVisible());
        ASSERT_FALSE(messages.Calls().isEmpty());
        EXPECT_EQ(messages.Calls().last().text, ScreenGrabRefusedText());
    }
    EXPECT_EQ(grabber.calls, 2);
    EXPECT_EQ(messages.Calls().size(), 2);
    EXPECT_EQ(form->FColor.GetColor(), 0x123456);
    EXPECT_EQ(HistoryBox(), history);
}

// On a real Wayland compositor with its portal, which tests/wayland/on-sway.sh
// starts (the ctest test wayland.pick_on_sway); its stand-in for the user's
// click picks a pixel of the known colour that covers the screen.
class OnAWaylandCompositor : public SettingsTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            GTEST_SKIP() << "needs a Wayland compositor with the desktop portal: run by tests/wayland/on-sway.sh";
        SettingsTest::SetUp();
        Form2 = new TForm2;
    }

    void TearDown() override
    {
        delete Form2.data();
        SettingsTest::TearDown();
    }
};

TEST_F(OnAWaylandCompositor, APickOfAKnownColourOnTheScreenGivesThatColour)
{
    ASSERT_TRUE(CurrentDesktopSession().wayland);
    const TColor known = Rgb(0x3C, 0x8A, 0x5E);
    QWidget screen;
    screen.setAutoFillBackground(true);
    QPalette palette = screen.palette();
    palette.setColor(QPalette::Window, QColor(0x3C, 0x8A, 0x5E));
    screen.setPalette(palette);
    screen.showFullScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    form->FColor.SetColor(0xFFFFFF);
    const QStringList history = HistoryBox();

    // Until the compositor shows the colour, a pick may find what was there
    // before it.
    const QDeadlineTimer deadline(60000);
    int picks = 0;
    do {
        ++picks;
        form->N49->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }, 60000));
        ASSERT_TRUE(messages.Calls().isEmpty()) << messages.Calls()[0].text.toStdString();
    } while (form->FColor.GetColor() != known && !deadline.hasExpired());
    EXPECT_EQ(form->FColor.GetColor(), known) << "after " << picks << " picks";
    EXPECT_EQ(HistoryBox().mid(HistoryBox().size() - history.size()), history);
}

} // namespace
