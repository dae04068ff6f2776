// SPDX-License-Identifier: MIT
#include "WaylandPlatform.h"

#include "DataControlClipboard.h"
#include "DesktopGrabRoutes.h"
#include "LayerCover.h"
#include "LayerPanel.h"
#include "WaylandScreenSource.h"
#include "core/Logging.h"
#include "platform/freedesktop/DBusNotifier.h"
#include "platform/freedesktop/DesktopOpener.h"
#include "platform/freedesktop/QtLocalKeyMonitor.h"
#include "platform/freedesktop/QtScheduler.h"
#include "platform/freedesktop/QtScreenChanges.h"
#include "platform/freedesktop/XdgAutostartItem.h"
#include "platform/wayland/shared/WaylandDisplay.h"
#include "platform/x11/XcbClipboard.h"
#include "platform/x11/XkbKeyLayout.h"

#include <cstring>

namespace orvel {

WaylandPlatform::WaylandPlatform() = default;
WaylandPlatform::~WaylandPlatform() = default;

DesktopRoutes &WaylandPlatform::routes()
{
    return routes_.get(pickDesktopRoutes);
}

ScreenSource &WaylandPlatform::screens()
{
    return screens_.get([this] {
        // The pointer is looked up through the routes at each call, not once here. The lambda
        // holds `this`, so the source must not outlive the platform.
        return std::make_unique<WaylandScreenSource>([this] { return routes().pointer(); });
    });
}

KeyLayout &WaylandPlatform::keyLayout()
{
    return layout_.get([]() -> std::unique_ptr<KeyLayout> {
        // Xwayland carries the compositor's keymap and follows its changes;
        // without it, the layout the session names (XKB_DEFAULT_LAYOUT...).
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            return std::make_unique<XkbKeyLayout>();
        return XkbKeyLayout::fromNames({});
    });
}

Scheduler &WaylandPlatform::scheduler()
{
    return scheduler_.get<QtScheduler>();
}

// Input, keystrokes, workspace, window list and hotkeys all depend on the desktop, so they come
// from the routes picked for it.
GlobalInputMonitor &WaylandPlatform::globalInput() { return routes().inputMonitor(); }

LocalKeyMonitor &WaylandPlatform::localKeys()
{
    return local_.get<QtLocalKeyMonitor>();
}

KeystrokeSender &WaylandPlatform::keystrokes() { return routes().keystrokes(); }

Workspace &WaylandPlatform::workspace() { return routes().workspace(); }

Clipboard &WaylandPlatform::clipboard()
{
    return clipboard_.get([]() -> std::unique_ptr<Clipboard> {
        // Orvel has no keyboard focus when it publishes: only data-control
        // lets a client set the selection then. Without it, through Xwayland
        // where the compositor bridges its selections (GNOME).
        std::string why;
        // This connection only asks what the compositor offers and closes when the lambda returns.
        const std::unique_ptr<WaylandDisplay> display = WaylandDisplay::connect(why);
        // Xwayland is taken only if the compositor answered, lacks data-control and DISPLAY is
        // set. In every other case, a failed connection included, the choice falls on
        // data-control.
        if (display && !display->has("zwlr_data_control_manager_v1") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
            qCDebug(lcClipboard) << "clipboard: through Xwayland (the compositor offers no data-control)";
            return std::make_unique<XcbClipboard>();
        }
        qCDebug(lcClipboard) << "clipboard: data-control";
        return std::make_unique<DataControlClipboard>();
    });
}

WindowList &WaylandPlatform::windowList() { return routes().windowList(); }

HotkeyRegistrar &WaylandPlatform::hotkeys() { return routes().hotkeys(); }

ScreenChanges &WaylandPlatform::screenChanges()
{
    return screenChanges_.get<QtScreenChanges>();
}

Notifier &WaylandPlatform::notifier()
{
    return notifier_.get<DBusNotifier>();
}

Opener &WaylandPlatform::opener()
{
    return opener_.get<DesktopOpener>();
}

LoginItem &WaylandPlatform::loginItem()
{
    return loginItem_.get<XdgAutostartItem>();
}

QImage WaylandPlatform::screenSnapshot(const QRect &rootRect)
{
    // The same routes as the capture tool, in the same order.
    const DesktopRect area{rootRect.x(), rootRect.y(), rootRect.width(), rootRect.height()};
    std::string why;
    const char *route = "";
    const std::optional<DesktopPicture> picture = grabFromDesktop(area, why, &route);
    if (!picture) {
        qCDebug(lcCapture) << "screen picture: none from the desktop:" << why.c_str();
        // A null image is the sign of failure; callers have to test for it.
        return {};
    }
    qCDebug(lcCapture) << "screen picture: from" << route;
    // Sized by the picture that came back, which need not match rootRect.
    QImage image(picture->width, picture->height, QImage::Format_RGB888);
    // Row by row, because QImage pads its lines to four bytes: 1366 pixels make 4098 bytes of
    // colour but a line of 4100, and one copy of the whole would slant the picture.
    for (int y = 0; y < picture->height; ++y)
        std::memcpy(image.scanLine(y), picture->row(y), std::size_t(picture->width) * 3);
    return image;
}

std::unique_ptr<FloatingPanel> WaylandPlatform::makeFloatingPanel()
{
    // Null without a layer shell, so the caller needs another way to show its panel. Each panel
    // has its own connection.
    return LayerPanel::open();
}

std::unique_ptr<ScreenCover> WaylandPlatform::makeScreenCover(const QRect &rootScreen, ScreenCover::Handlers handlers)
{
    // Null also when the compositor does not configure the surface; `handlers` has been moved from
    // by then and cannot be used for a second attempt.
    return LayerCover::open(rootScreen, std::move(handlers));
}

Capabilities WaylandPlatform::capabilities()
{
    // The desktop's own answer comes first, and the two fields below are then set over it, so they
    // hold for every desktop on Wayland, whatever its routes say.
    Capabilities c = routes().capabilities();
    // Wayland gives grabs to popups only, and Qt looks for a tray (a
    // StatusNotifierWatcher) once, when the program starts.
    c.grabsInput = false;
    c.trayAppearsLater = false;
    return c;
}

} // namespace orvel
