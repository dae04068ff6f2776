// SPDX-License-Identifier: MIT
#include "PortalRoutes.h"

#include "platform/wayland/shared/Unavailable.h"
#include "PortalGlobalShortcuts.h"
#include "PortalKeystrokeSender.h"
#include "PortalProbe.h"
#include "PortalRegistry.h"

namespace orvel {

PortalRoutes::PortalRoutes()
    : shortcutsVersion_(portalVersion(QStringLiteral("GlobalShortcuts")))
    , remoteDesktopVersion_(portalVersion(QStringLiteral("RemoteDesktop")))
{
}

PortalRoutes::~PortalRoutes() = default;

Capabilities PortalRoutes::capabilities()
{
    Capabilities c;
    c.windowList = false;
    c.clickWatch = false;
    c.activationWatch = false;
    c.globalShortcuts = shortcutsVersion_ > 0;
    c.pasteKeystroke = remoteDesktopVersion_ > 0;
    c.countdownOnTop = false;
    c.placesWindows = false;
    c.liveBehindWindows = false;
    return c;
}

GlobalInputMonitor &PortalRoutes::inputMonitor()
{
    if (!input_)
        input_ = std::make_unique<NoInputMonitor>();
    return *input_;
}

KeystrokeSender &PortalRoutes::keystrokes()
{
    if (!keystrokes_) {
        if (remoteDesktopVersion_ > 0)
            keystrokes_ = std::make_unique<PortalKeystrokeSender>([] { return QStringList(); }, orvelAppId());
        else
            keystrokes_ = std::make_unique<NoKeystrokes>();
    }
    return *keystrokes_;
}

Workspace &PortalRoutes::workspace()
{
    if (!workspace_)
        workspace_ = std::make_unique<NoWorkspace>();
    return *workspace_;
}

WindowList &PortalRoutes::windowList()
{
    if (!windows_)
        windows_ = std::make_unique<NoWindowList>();
    return *windows_;
}

HotkeyRegistrar &PortalRoutes::hotkeys()
{
    if (!hotkeys_)
        hotkeys_ = makePortalHotkeys(shortcutsVersion_);
    return *hotkeys_;
}

} // namespace orvel
