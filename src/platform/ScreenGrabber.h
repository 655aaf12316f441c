#pragma once
#include <QImage>
#include <QString>

#include "platform/Dialogs.h"

class QScreen;

// A frozen copy of the screen: the picture in device pixels, with its device
// pixel ratio set, so that a point in window coordinates maps to a pixel by
// multiplying with the ratio.
struct ScreenShot
{
    QImage image;
    // Why there is no picture; empty when there is one.
    QString error;

    bool IsValid() const { return !image.isNull(); }
};

// Screen capture goes through a replaceable service, so that tests pick from
// a picture they made instead of whatever the screen shows.
class ScreenGrabber
{
public:
    virtual ~ScreenGrabber() = default;
    virtual ScreenShot Grab(QScreen *screen) = 0;
};

// The service in use: the window system's own capture unless a replacement
// is installed.
ScreenGrabber &ScreenGrabbers();
// Installs a replacement (nullptr: the window system again); returns the
// previous replacement, nullptr when none was installed.
ScreenGrabber *SetScreenGrabber(ScreenGrabber *grabber);

// A grab through the service in use. On an Xwayland server a picture that
// is black all over is no picture: the shot comes back without one and with
// the refusal's text.
ScreenShot GrabScreen(QScreen *screen);

// Whether a session of this Qt platform lets a program read the screen: X11
// does; Wayland keeps other clients' windows to itself.
bool PlatformCanGrabScreen(const QString &platformName);

// The message a user gets when the screen cannot be read.
QString ScreenGrabRefusedText();

using ScreenGrabberScope = ServiceScope<ScreenGrabber, SetScreenGrabber>;
