// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Capabilities.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/InputMonitor.h"
#include "platform/KeystrokeSender.h"
#include "platform/ScreenSource.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

#include <memory>

namespace orvel {

// The services one kind of Wayland desktop serves its own way (KWin's
// scripting and interfaces, sway's IPC and wlroots protocols, the portals).
// WaylandPlatform asks the routes of the desktop it runs on, picked once;
// each service is made at its first use, from the main thread.
class DesktopRoutes {
public:
    virtual ~DesktopRoutes() = default;
    virtual Capabilities capabilities() = 0;
    virtual GlobalInputMonitor &inputMonitor() = 0;
    virtual KeystrokeSender &keystrokes() = 0;
    virtual Workspace &workspace() = 0;
    virtual WindowList &windowList() = 0;
    virtual HotkeyRegistrar &hotkeys() = 0;
    // Where the pointer is, when the desktop says; any thread.
    virtual std::optional<RootPoint> pointer() = 0;
};

// The routes of the running desktop: KWin when it answers on the session
// bus, sway when its IPC socket is named, else the portals.
std::unique_ptr<DesktopRoutes> pickDesktopRoutes();

} // namespace orvel
