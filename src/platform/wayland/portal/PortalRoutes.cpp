// SPDX-License-Identifier: MIT
#include "PortalRoutes.h"

#include "GnomeCustomShortcuts.h"
#include "PortalGlobalShortcuts.h"
#include "PortalKeystrokeSender.h"
#include "PortalProbe.h"
#include "PortalRegistry.h"
#include "core/Logging.h"
#include "platform/wayland/shared/Unavailable.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace orvel {

// Chooses the backends for a desktop reached through the portal, based on two interface versions
// read once, at construction. Each probe blocks for up to 3000 ms, so a hanging portal can hold
// construction for about six seconds. The accessors reuse the stored results, so a portal that
// appears later does not change the choice.
PortalRoutes::PortalRoutes()
    : shortcutsVersion_(portalVersion(QStringLiteral("GlobalShortcuts"), &portalAnswered_))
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
    return input_.get<NoInputMonitor>();
}

KeystrokeSender &PortalRoutes::keystrokes()
{
    return keystrokes_.get([this]() -> std::unique_ptr<KeystrokeSender> {
        if (remoteDesktopVersion_ > 0) {
            qCDebug(lcPaste) << "keystrokes: the RemoteDesktop portal, version" << remoteDesktopVersion_;
            // The probes have already called the portal on the shared connection; a non-empty id
            // makes the sender open its own. Constructing it also starts the session, so the
            // desktop may ask the user now.
            return std::make_unique<PortalKeystrokeSender>([] { return QStringList(); }, orvelAppId());
        } else {
            qCDebug(lcPaste) << "keystrokes: none (the portal offers no RemoteDesktop)";
            return std::make_unique<NoKeystrokes>();
        }
    });
}

Workspace &PortalRoutes::workspace()
{
    return workspace_.get<NoWorkspace>();
}

WindowList &PortalRoutes::windowList()
{
    return windows_.get<NoWindowList>();
}

HotkeyRegistrar &PortalRoutes::hotkeys()
{
    return hotkeys_.get([this]() -> std::unique_ptr<HotkeyRegistrar> {
        // A portal that answers without GlobalShortcuts belongs to a desktop
        // that has none, where nothing is silent; GNOME Shell's (before 48)
        // keeps custom shortcuts of its own that run Orvel's commands.
        const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        // Version 0 alone is not enough: after a timeout it says nothing about the interface, so 0
        // with no answer goes on to the portal registrar even under GNOME Shell. The bus pointer
        // is null without a session bus.
        if (shortcutsVersion_ == 0 && portalAnswered_ && bus
            && bus->isServiceRegistered(QStringLiteral("org.gnome.Shell"))) {
            qCDebug(lcHotkeys) << "shortcuts: GNOME's custom shortcuts (no GlobalShortcuts portal)";
            return std::make_unique<GnomeCustomShortcuts>();
        }
        // An empty name means the portal answered; otherwise the silent service's name is passed
        // along.
        return makePortalHotkeys(shortcutsVersion_, portalAnswered_ ? QString() : portalServiceName());
    });
}

} // namespace orvel
