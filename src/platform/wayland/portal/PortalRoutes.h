// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Lazy.h"
#include "platform/wayland/DesktopRoutes.h"

namespace orvel {

// A Wayland desktop reached only through the desktop portals (GNOME, and any
// other that answers neither as KWin nor as sway): no window list, no click
// watch, windows placed by the desktop; the paste keystroke through the
// RemoteDesktop portal (which asks the user once per session) and shortcuts
// through the GlobalShortcuts portal where the desktop has one.
class PortalRoutes final : public DesktopRoutes {
public:
    PortalRoutes();
    ~PortalRoutes() override;
    Capabilities capabilities() override;
    GlobalInputMonitor &inputMonitor() override;
    KeystrokeSender &keystrokes() override;
    Workspace &workspace() override;
    WindowList &windowList() override;
    HotkeyRegistrar &hotkeys() override;
    std::optional<RootPoint> pointer() override { return std::nullopt; }

private:
    // Before the version: filled by the version's probe.
    bool portalAnswered_ = false;
    unsigned shortcutsVersion_ = 0;
    unsigned remoteDesktopVersion_ = 0;
    Lazy<GlobalInputMonitor> input_;
    Lazy<KeystrokeSender> keystrokes_;
    Lazy<Workspace> workspace_;
    Lazy<WindowList> windows_;
    Lazy<HotkeyRegistrar> hotkeys_;
};

} // namespace orvel
