// Colour picking through the desktop portal, against a stand-in portal on a
// private bus: the answers a portal gives, the portals that cannot pick, a
// portal that does not answer, and picks given up.
#include <QDBusConnection>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Eventually.h"
#include "FakePortal.h"
#include "PrivateBus.h"
#include "platform/PortalColorPicker.h"

namespace {

// PortalPickerTest gives each test its own PrivateBus, and Picker counts the pickers it makes so
// that every picker in a test gets a connection under a name not used before.
class PortalPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every later step talks over this bus, so a bus that did not start ends the test here and
        // prints the bus's own error.
        ASSERT_TRUE(bus.IsRunning()) << bus.Error().toStdString();
    }

    // A picker on the private bus; a pick that gets no answer within
    // `answerTimeoutMs` fails.
    std::unique_ptr<PortalColorPicker> Picker(int answerTimeoutMs = 60000)
    {
        // The connection name comes from ++pickers, so the first picker of a test is on picker-1
        // and the next on picker-2; answerTimeoutMs is passed on as the constructor's last
        // argument.
        return std::make_unique<PortalColorPicker>(bus.Connect(QStringLiteral("picker-%1").arg(++pickers)), 10000,
                                                   answerTimeoutMs);
    }

    // One pick to its end.
    PickedColor PickOnce(PortalColorPicker &picker)
    {
        // The receiver lives on the stack until the wait below ends, so the callback tied to it
        // can still be run.
        QObject receiver;
        std::optional<PickedColor> result;
        picker.Pick(&receiver, [&](const PickedColor &r) { result = r; });
        // The outcome must come later through the event loop, which qWaitFor runs; a callback run
        // inside Pick itself fails here.
        EXPECT_FALSE(result) << "told from within the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        // If no outcome arrives within 20000 ms, a default PickedColor is returned, and the
        // caller's field checks then fail.
        return result.value_or(PickedColor{});
    }

    PrivateBus bus;
    int pickers = 0;
};

TEST_F(PortalPickerTest, TheAnswerOfThePortalIsTheOutcome)
{
    const struct
    {
        const char *name;
        FakePortal::Answer answer;
        PickedColor::Outcome outcome;
        QColor color;
        QString message;
    } cases[] = {
        {"a colour", FakePortal::Colour(0.2, 0.4, 0.6), PickedColor::Picked, QColor(51, 102, 153), {}},
        {"cancelled", FakePortal::Response(1), PickedColor::Cancelled, {}, {}},
        {"failed", FakePortal::Response(2), PickedColor::Failed, {},
         ColorPickFailedText(QStringLiteral("取色服務回應代碼 2"))},
        {"another code", FakePortal::Response(7), PickedColor::Failed, {},
         ColorPickFailedText(QStringLiteral("取色服務回應代碼 7"))},
        {"success without a colour", FakePortal::Response(0), PickedColor::Failed, {},
         ColorPickFailedText(QStringLiteral("取色服務沒有傳回顏色"))},
    };
    // One portal and one picker serve all the cases, so the checks after the loop see every call
    // the picker made.
    FakePortal portal(bus);
    auto picker = Picker();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one answer is queued before each pick, so each pick gets the answer of its own
        // row.
        portal.answers = {c.answer};
        const PickedColor result = PickOnce(*picker);
        EXPECT_EQ(result.outcome, c.outcome);
        // For the first row each component is the fraction times 255: 0.2 gives 51, 0.4 gives 102
        // and 0.6 gives 153.
        EXPECT_EQ(result.color, c.color);
        EXPECT_EQ(result.message, c.message);
    }
    // Every call named a request of its own, with no parent window.
    EXPECT_EQ(portal.handleTokens.size(), std::size(cases));
    // A set the same size as the list of tokens shows that no two calls used the same token.
    EXPECT_EQ(QSet<QString>(portal.handleTokens.begin(), portal.handleTokens.end()).size(), std::size(cases));
    EXPECT_EQ(portal.parentWindows, QStringList(std::size(cases), QString()));
}

TEST_F(PortalPickerTest, ComponentsAreRoundedToTheNearestOf256Steps)
{
    const struct
    {
        double value;
        int component;
    } cases[] = {{0.0, 0}, {1.0, 255}, {0.5, 128}, {0.499, 127}, {1.0 / 255, 1}, {0.5 / 255 - 1e-9, 0},
                 {0.5 / 255 + 1e-9, 1}, {254.5 / 255 + 1e-9, 255}, {-0.25, 0}, {1.5, 255}};
    // Rows include values just either side of a half step: 0.499 × 255 is 127.245 and gives 127,
    // while 0.5 × 255 is 127.5 and gives 128; -0.25 and 1.5 land on 0 and 255.
    FakePortal portal(bus);
    auto picker = Picker();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        // Green and blue are held at 0 and 1, so only red varies and the expected colour is
        // (component, 0, 255).
        portal.answers = {FakePortal::Colour(c.value, 0.0, 1.0)};
        const PickedColor result = PickOnce(*picker);
        // A pick that does not come back as Picked stops the loop, since its colour would mean
        // nothing.
        ASSERT_EQ(result.outcome, PickedColor::Picked);
        EXPECT_EQ(result.color, QColor(c.component, 0, 255));
    }
}

TEST_F(PortalPickerTest, ADesktopWithoutThePortalsPickingHasNoServiceToOffer)
{
    const struct
    {
        const char *name;
        bool portal;
        uint version;
        bool offersPickColor;
    } cases[] = {
        {"no portal on the bus", false, 2, true},
        {"a portal of version 1", true, 1, true},
        {"a portal without PickColor", true, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The optional is made anew on each pass, so the previous row's portal leaves the bus
        // before the next row runs.
        std::optional<FakePortal> portal;
        if (c.portal)
            portal.emplace(bus, c.version, c.offersPickColor);
        auto picker = Picker();
        const PickedColor result = PickOnce(*picker);
        EXPECT_EQ(result.outcome, PickedColor::Unavailable);
        EXPECT_EQ(result.message, NoColorPickServiceText());
        // A portal too old is not asked to pick.
        if (c.version < 2) {
            EXPECT_TRUE(portal->handleTokens.isEmpty());
        }
    }
    EXPECT_TRUE(NoColorPickServiceText().contains(QStringLiteral("X11")));
}

TEST_F(PortalPickerTest, WithoutASessionBusThereIsNoServiceEither)
{
    // This address has no bus behind it, so the picker starts out with a connection that is not
    // connected.
    PortalColorPicker picker(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                           QStringLiteral("no-bus")));
    const PickedColor result = PickOnce(picker);
    EXPECT_EQ(result.outcome, PickedColor::Unavailable);
    EXPECT_EQ(result.message, NoColorPickServiceText());
    // Dropping the named connection leaves the name free for later use.
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

TEST_F(PortalPickerTest, APickWithoutAnAnswerFailsInTimeAndClosesItsRequest)
{
    FakePortal portal(bus);
    portal.answers = {FakePortal::NoAnswer()};
    // A 300 ms answer timeout lets the unanswered pick fail quickly.
    auto picker = Picker(300);
    const PickedColor result = PickOnce(*picker);
    EXPECT_EQ(result.outcome, PickedColor::Failed);
    EXPECT_EQ(result.message, ColorPickFailedText(QStringLiteral("取色服務沒有回應")));
    ASSERT_EQ(portal.handleTokens.size(), 1);
    EXPECT_EVENTUALLY_EQ(portal.closedRequests.size(), 1);
    // The closed request's path must end with a slash and the token of the single call the picker
    // made.
    EXPECT_TRUE(portal.closedRequests.value(0).endsWith(QLatin1Char('/') + portal.handleTokens[0]));
}

TEST_F(PortalPickerTest, APickGivenUpTellsNothingAndClosesItsRequest)
{
    FakePortal portal(bus);
    // Two answers are queued, one for each of the two picks in this test.
    portal.answers = {FakePortal::NoAnswer(), FakePortal::NoAnswer()};
    auto picker = Picker();
    QObject receiver;
    int told = 0;
    picker->Pick(&receiver, [&](const PickedColor &) { ++told; });
    // Abandon is called only after the portal has seen the call, so a request exists for it to
    // close.
    ASSERT_EVENTUALLY(portal.handleTokens.size() == 1);
    picker->Abandon();
    EXPECT_EVENTUALLY_EQ(portal.closedRequests.size(), 1);

    // A receiver that is gone is told nothing either: here of the pick that
    // gets no answer in time, whose request is closed all the same.
    auto quick = Picker(300);
    auto gone = std::make_unique<QObject>();
    quick->Pick(gone.get(), [&](const PickedColor &) { ++told; });
    // The receiver is destroyed right after Pick and well before the 300 ms timeout, so the
    // failure that follows has no one to tell.
    gone.reset();
    EXPECT_EVENTUALLY_EQ(portal.closedRequests.size(), 2);
    EXPECT_EQ(portal.handleTokens.size(), 2);
    // A count of zero covers both picks: the one given up and the one whose receiver is gone.
    EXPECT_EQ(told, 0);
}

} // namespace
