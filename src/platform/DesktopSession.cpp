/*
 * Decides whether the program runs on a Wayland desktop, natively or as an X11 client of Xwayland.
 * The inputs are the Qt platform name, two environment variables and an X extension query.
 * SessionOf holds the rule on its own, so tests can feed it any inputs. CurrentDesktopSession asks
 * an installed replacement probe first, otherwise RealSessionProbe.
 */
#include "platform/DesktopSession.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Xwayland announces itself to its clients by an extension of this name.
bool ServerIsXwayland()
{
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static const char kName[] = "XWAYLAND";
    // A null reply counts as not present. xcb allocates the reply with malloc, so it is released
    // with free.
    const xcb_query_extension_cookie_t cookie = xcb_query_extension(connection, std::strlen(kName), kName);
    xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

class RealSessionProbe final : public DesktopSessionProbe
{
public:
    DesktopSession Probe() override
    {
        // The server does not change while the program runs: asked once.
        static const bool xwayland = ServerIsXwayland();
        return SessionOf(QGuiApplication::platformName(), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"),
                         xwayland);
    }
};

ServiceSlot<DesktopSessionProbe> installedProbe;

} // namespace

DesktopSession SessionOf(const QString &platformName, const QByteArray &waylandDisplay,
                         const QByteArray &sessionType, bool xwaylandServer)
{
    DesktopSession session;
    const bool x11 = platformName == QLatin1String("xcb");
    // A "wayland" prefix also matches variants such as "wayland-egl". Under xcb, a non-empty
    // WAYLAND_DISPLAY or XDG_SESSION_TYPE exactly "wayland" is enough; for example ("xcb", "",
    // "wayland") gives wayland true. Any other platform, such as "offscreen", gives false for both
    // fields.
    session.wayland = platformName.startsWith(QLatin1String("wayland"))
        || (x11 && (!waylandDisplay.isEmpty() || sessionType == "wayland"));
    session.xwayland = x11 && xwaylandServer;
    return session;
}

DesktopSession CurrentDesktopSession()
{
    static RealSessionProbe real;
    return installedProbe.Or(real).Probe();
}

DesktopSessionProbe *SetDesktopSessionProbe(DesktopSessionProbe *probe)
{
    return installedProbe.Install(probe);
}
