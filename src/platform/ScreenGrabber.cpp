#include "platform/ScreenGrabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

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
    return ScreenGrabbers().Grab(screen);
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
