#pragma once
#include "platform/DesktopSession.h"

// Runs the program, for the scope's lifetime, as on the desktop described:
// a Wayland session (natively or through Xwayland) or an Xwayland server.
class ScriptedDesktopSession final : public DesktopSessionProbe
{
public:
    explicit ScriptedDesktopSession(DesktopSession session) : session_(session) {}
    DesktopSession Probe() override { return session_; }

private:
    DesktopSession session_;
    DesktopSessionScope scope_{this};
};

inline constexpr DesktopSession kWaylandSession{true, false};
inline constexpr DesktopSession kXwaylandSession{true, true};
// An Xwayland server whose clients were not told they are on Wayland.
inline constexpr DesktopSession kXwaylandServerOnly{false, true};
