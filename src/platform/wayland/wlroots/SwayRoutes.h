// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Lazy.h"
#include "platform/wayland/DesktopRoutes.h"

namespace orvel {

// sway and other compositors speaking its IPC: windows, focus and the front
// program over the IPC socket; the paste keystroke through a virtual
// keyboard of Orvel's own. No protocol binds shortcuts for a program there:
// the user binds `orvel capture-interactive` and `orvel capture-screen` in
// the compositor's configuration, which Orvel reads to tell the keys. The next focus change stands in for a click.
class SwayRoutes final : public DesktopRoutes {
public:
    SwayRoutes();
    ~SwayRoutes() override;
    Capabilities capabilities() override;
    GlobalInputMonitor &inputMonitor() override;
    KeystrokeSender &keystrokes() override;
    Workspace &workspace() override;
    WindowList &windowList() override;
    HotkeyRegistrar &hotkeys() override;
    // sway tells where the focus is, not the pointer: the middle of the
    // focused output stands in, so a full-screen capture takes that screen.
    std::optional<RootPoint> pointer() override;

private:
    Lazy<GlobalInputMonitor> input_;
    Lazy<KeystrokeSender> keystrokes_;
    Lazy<Workspace> workspace_;
    Lazy<WindowList> windows_;
    Lazy<HotkeyRegistrar> hotkeys_;
};

} // namespace orvel
