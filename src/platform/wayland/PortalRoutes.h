#pragma once

#include "DesktopRoutes.h"

namespace orvel {

// A Wayland desktop reached only through the desktop portals (GNOME, and any
// other that answers neither as KWin nor as sway): no window list, no click
// watch, windows placed by the desktop.
class PortalRoutes final : public DesktopRoutes {
public:
    Capabilities capabilities() override;
    std::unique_ptr<GlobalInputMonitor> makeInputMonitor() override;
    std::unique_ptr<KeystrokeSender> makeKeystrokes() override;
    std::unique_ptr<Workspace> makeWorkspace() override;
    std::unique_ptr<WindowList> makeWindowList() override;
    std::unique_ptr<HotkeyRegistrar> makeHotkeys() override;
    std::optional<RootPoint> pointer() override { return std::nullopt; }
};

} // namespace orvel
