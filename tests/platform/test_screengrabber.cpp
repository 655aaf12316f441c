// The screen grabber: the window system's capture under X11, the platforms
// that refuse it, and the replaceable service.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ScreenGrabber.h"

namespace {

// The table marks X11 ("xcb") and the headless "offscreen" platform as allowed, and the Wayland
// variants and eglfs as refused. The refusal text must not be empty, since it becomes a refused
// shot's error.
TEST(ScreenGrabberTest, KnowsWhichPlatformsLetItReadTheScreen)
{
    const struct
    {
        const char *platform;
        bool allowed;
    } cases[] = {{"xcb", true}, {"offscreen", true}, {"wayland", false}, {"wayland-egl", false}, {"eglfs", false}};
    for (const auto &c : cases)
        EXPECT_EQ(PlatformCanGrabScreen(QString::fromLatin1(c.platform)), c.allowed) << c.platform;
    EXPECT_FALSE(ScreenGrabRefusedText().isEmpty());
}

TEST(ScreenGrabberTest, CapturesWhatTheScreenShowsInDevicePixels)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Frameless and kept on top, so no decoration or other window covers the pixel sampled at the
    // patch's centre.
    QWidget patch(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    patch.setStyleSheet(QStringLiteral("background: #12C034"));
    patch.setAttribute(Qt::WA_StyledBackground);
    patch.setGeometry(200, 150, 80, 60);
    patch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&patch));

    ScreenShot shot;
    // The centre is in logical coordinates, (239, 179) for this geometry; each poll scales it by
    // the shot's device pixel ratio, so at ratio 2 the pixel read is (478, 358).
    const QPoint centre = patch.geometry().center();
    // The window server may take a moment to draw the patch.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shot = GrabScreen(screen);
            const QPoint pixel = (QPointF(centre) * shot.image.devicePixelRatio()).toPoint();
            return shot.IsValid() && shot.image.pixelColor(pixel) == QColor(0x12, 0xC0, 0x34);
        },
        5000));
    EXPECT_TRUE(shot.error.isEmpty());
    // The image is in device pixels: for example, a 1920x1080 screen at ratio 2 gives a 3840x2160
    // image.
    EXPECT_EQ(shot.image.size(), screen->geometry().size() * screen->devicePixelRatio());
    EXPECT_DOUBLE_EQ(shot.image.devicePixelRatio(), screen->devicePixelRatio());
}

// Answers every grab with a blank 4x3 image and no error, and counts its calls so the test can
// tell whether GrabScreen reached it.
class PictureGrabber final : public ScreenGrabber
{
public:
    ScreenShot Grab(QScreen *) override
    {
        ++calls;
        return {QImage(4, 3, QImage::Format_RGB32), {}};
    }
    int calls = 0;
};

TEST(ScreenGrabberTest, AReplacementAnswersWhileInstalled)
{
    PictureGrabber replacement;
    {
        ScreenGrabberScope scope(&replacement);
        EXPECT_EQ(GrabScreen(QGuiApplication::primaryScreen()).image.size(), QSize(4, 3));
        EXPECT_EQ(replacement.calls, 1);
    }
    // Once the scope has closed, grabs no longer go to the replacement, so its count stays at one.
    GrabScreen(QGuiApplication::primaryScreen());
    EXPECT_EQ(replacement.calls, 1);
}

TEST(ScreenGrabberTest, NoScreenIsAClearRefusal)
{
    // A null screen gives an invalid shot that carries the refusal text instead of failing
    // outright.
    const ScreenShot shot = GrabScreen(nullptr);
    EXPECT_FALSE(shot.IsValid());
    EXPECT_EQ(shot.error, ScreenGrabRefusedText());
}

} // namespace
