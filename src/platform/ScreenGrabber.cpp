#include "platform/ScreenGrabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "platform/DesktopSession.h"

namespace {

class QtScreenGrabber final : public ScreenGrabber
{
public:
    ScreenShot Grab(QScreen *screen) override
    {
        if (!screen || !PlatformCanGrabScreen(QGuiApplication::platformName()))
            return {{}, ScreenGrabRefusedText()};
        // Window 0 is the whole desktop; the pixmap comes in device pixels
        // with the screen's ratio already set.
        const QPixmap shot = screen->grabWindow(0);
        if (shot.isNull())
            return {{}, ScreenGrabRefusedText()};
        QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(shot.devicePixelRatio());
        return {image, {}};
    }
};

ServiceSlot<ScreenGrabber> installedGrabber;

bool IsAllBlack(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) != qRgb(0, 0, 0))
                return false;
        }
    }
    return true;
}

} // namespace

ScreenGrabber &ScreenGrabbers()
{
    static QtScreenGrabber qtGrabber;
    return installedGrabber.Or(qtGrabber);
}

ScreenGrabber *SetScreenGrabber(ScreenGrabber *grabber)
{
    return installedGrabber.Install(grabber);
}

ScreenShot GrabScreen(QScreen *screen)
{
    ScreenShot shot = ScreenGrabbers().Grab(screen);
    // Xwayland answers a grab of the whole screen with a picture of the
    // right size that is black all over: the other windows are not its to
    // show. That is no picture, and picking from it would give black.
    const DesktopSession session = CurrentDesktopSession();
    if (shot.IsValid() && (session.xwayland || session.wayland) && IsAllBlack(shot.image))
        return {{}, ScreenGrabRefusedText()};
    return shot;
}

bool PlatformCanGrabScreen(const QString &platformName)
{
    return platformName == QLatin1String("xcb") || platformName == QLatin1String("offscreen");
}

QString ScreenGrabRefusedText()
{
    return QStringLiteral("目前的桌面環境不允許程式擷取螢幕畫面，無法使用螢幕取色。\n"
                          "請改用 X11 (Xorg) 工作階段後再試一次。");
}
