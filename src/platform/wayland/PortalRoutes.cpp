/*
 * Describes a desktop without global input, sent keystrokes, workspace control, a window list or
 * shortcuts. The capabilities say so in advance, and each maker still returns an object, never
 * null, so callers need no check.
 */
#include "PortalRoutes.h"

#include "Unavailable.h"

namespace orvel {

Capabilities PortalRoutes::capabilities()
{
    // WaylandPlatform::capabilities() starts from this and then settles grabsInput and
    // trayAppearsLater.
    Capabilities c;
    c.windowList = false;
    c.clickWatch = false;
    c.globalShortcuts = false;
    c.pasteKeystroke = false;
    c.countdownOnTop = false;
    c.placesWindows = false;
    c.liveBehindWindows = false;
    return c;
}

std::unique_ptr<GlobalInputMonitor> PortalRoutes::makeInputMonitor() { return std::make_unique<NoInputMonitor>(); }
std::unique_ptr<KeystrokeSender> PortalRoutes::makeKeystrokes() { return std::make_unique<NoKeystrokes>(); }
std::unique_ptr<Workspace> PortalRoutes::makeWorkspace() { return std::make_unique<NoWorkspace>(); }
std::unique_ptr<WindowList> PortalRoutes::makeWindowList() { return std::make_unique<NoWindowList>(); }
std::unique_ptr<HotkeyRegistrar> PortalRoutes::makeHotkeys() { return std::make_unique<NoHotkeys>(); }

} // namespace orvel
