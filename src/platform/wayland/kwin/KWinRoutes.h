// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Lazy.h"
#include "platform/wayland/DesktopRoutes.h"

#include <memory>

namespace orvel {

class KWinScript;
class KWinWorkspace;

// KDE Plasma's KWin: windows, activations and the pointer through scripts
// run inside KWin; the paste keystroke through KWin's fake input where
// Orvel's desktop entry grants it, else through the RemoteDesktop portal;
// shortcuts through the GlobalShortcuts portal. KWin lets no client watch
// clicks: the next activation of another window stands in for one.
class KWinRoutes final : public DesktopRoutes {
public:
    KWinRoutes();
    ~KWinRoutes() override;
    Capabilities capabilities() override;
    GlobalInputMonitor &inputMonitor() override;
    KeystrokeSender &keystrokes() override;
    Workspace &workspace() override;
    WindowList &windowList() override;
    HotkeyRegistrar &hotkeys() override;
    std::optional<RootPoint> pointer() override;

private:
    KWinWorkspace &kwinWorkspace();

    // Before the version: filled by the version's probe.
    bool portalAnswered_ = false;
    unsigned shortcutsVersion_ = 0;
    std::shared_ptr<KWinScript> script_;
    Lazy<KWinWorkspace> workspace_;
    Lazy<GlobalInputMonitor> input_;
    Lazy<KeystrokeSender> keystrokes_;
    Lazy<WindowList> windows_;
    Lazy<HotkeyRegistrar> hotkeys_;
};

} // namespace orvel
