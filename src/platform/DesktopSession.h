#pragma once
#include <QByteArray>
#include <QString>

#include "platform/Services.h"

// What kind of desktop the program runs on. A Wayland compositor keeps the
// screen and the windows' places to itself: the program reads colours off
// the screen through the desktop's colour-pick service instead, and leaves
// the placing of its windows to the compositor.
struct DesktopSession
{
    // The desktop is a Wayland compositor, whether the program runs on it
    // natively or as an X11 client of its Xwayland server.
    bool wayland = false;
    // The X server the program talks to is a compositor's Xwayland, which
    // has no picture of the other clients' windows to give.
    bool xwayland = false;
};

// The session a Qt platform and the environment describe: the Wayland
// platform, or the X11 one with WAYLAND_DISPLAY set or XDG_SESSION_TYPE
// "wayland"; `xwaylandServer` is whether the X server says it is Xwayland.
DesktopSession SessionOf(const QString &platformName, const QByteArray &waylandDisplay,
                         const QByteArray &sessionType, bool xwaylandServer);

// Tells the session of this process; replaceable, so that tests run as on
// another desktop.
class DesktopSessionProbe
{
public:
    virtual ~DesktopSessionProbe() = default;
    virtual DesktopSession Probe() = 0;
};

// The session this process runs in, as the installed probe tells or, by
// default, as its platform, environment and X server tell.
DesktopSession CurrentDesktopSession();
// Installs a replacement (nullptr: the real session again); returns the
// previous replacement, nullptr when none was installed.
DesktopSessionProbe *SetDesktopSessionProbe(DesktopSessionProbe *probe);

using DesktopSessionScope = ServiceScope<DesktopSessionProbe, SetDesktopSessionProbe>;
