// Which desktop the program runs on, told by the platform, the environment
// and the X server; and what a grab on an Xwayland server is worth.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "ScriptedDesktopSession.h"
#include "platform/ScreenGrabber.h"

namespace {

TEST(DesktopSessionTest, AWaylandSessionIsToldByThePlatformOrTheEnvironment)
{
    const struct
    {
        const char *platform;
        const char *waylandDisplay;
        const char *sessionType;
        bool xwaylandServer;
        bool wayland, xwayland;
    } cases[] = {
        {"xcb", "", "", false, false, false},
        {"xcb", "", "x11", false, false, false},
        {"xcb", "", "tty", false, false, false},
        {"wayland", "wayland-0", "wayland", false, true, false},
        {"wayland", "", "", false, true, false},
        {"wayland-egl", "wayland-1", "", false, true, false},
        // The X11 platform on a Wayland desktop runs through Xwayland.
        {"xcb", "wayland-0", "", false, true, false},
        {"xcb", "", "wayland", false, true, false},
        {"xcb", "wayland-0", "wayland", true, true, true},
        // An Xwayland server where the environment was not passed on.
        {"xcb", "", "", true, false, true},
        {"offscreen", "wayland-0", "wayland", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " WAYLAND_DISPLAY=" << c.waylandDisplay
                                        << " XDG_SESSION_TYPE=" << c.sessionType << " Xwayland " << c.xwaylandServer);
        const DesktopSession session = SessionOf(QString::fromLatin1(c.platform), c.waylandDisplay, c.sessionType,
                                                 c.xwaylandServer);
        EXPECT_EQ(session.wayland, c.wayland);
        EXPECT_EQ(session.xwayland, c.xwayland);
    }
}

TEST(DesktopSessionTest, TheTestsXServerIsAPlainOne)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const DesktopSession session = CurrentDesktopSession();
    EXPECT_FALSE(session.wayland);
    EXPECT_FALSE(session.xwayland);
    {
        ScriptedDesktopSession wayland(kWaylandSession);
        EXPECT_TRUE(CurrentDesktopSession().wayland);
    }
    EXPECT_FALSE(CurrentDesktopSession().wayland);
}

class FixedGrabber final : public ScreenGrabber
{
public:
    ScreenShot Grab(QScreen *) override { return {image, {}}; }
    QImage image;
};

// Xwayland gives a picture of the whole screen, black all over; a real X
// server's screen may well be black.
TEST(DesktopSessionTest, AnAllBlackGrabOnXwaylandIsNoPicture)
{
    QImage black(64, 48, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage nearlyBlack = black;
    nearlyBlack.setPixelColor(63, 47, QColor(0, 0, 1));
    const struct
    {
        const char *name;
        DesktopSession session;
        const QImage *image;
        bool picture;
    } cases[] = {
        {"X11, black", {false, false}, &black, true},
        {"Xwayland, black", kXwaylandServerOnly, &black, false},
        {"Wayland session on Xwayland, black", kXwaylandSession, &black, false},
        {"Xwayland, one pixel not black", kXwaylandServerOnly, &nearlyBlack, true},
    };
    FixedGrabber grabber;
    ScreenGrabberScope grabberScope(&grabber);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDesktopSession session(c.session);
        grabber.image = *c.image;
        const ScreenShot shot = GrabScreen(QGuiApplication::primaryScreen());
        EXPECT_EQ(shot.IsValid(), c.picture);
        EXPECT_EQ(shot.error, c.picture ? QString() : ScreenGrabRefusedText());
    }
}

} // namespace
