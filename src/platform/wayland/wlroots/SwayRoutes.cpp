// SPDX-License-Identifier: MIT
#include "SwayRoutes.h"

#include "SwayConfigKeys.h"
#include "SwayFocusWatch.h"
#include "SwayIpc.h"
#include "SwayWindowList.h"
#include "SwayWorkspace.h"
#include "VirtualKeyboardSender.h"

#include <QJsonArray>
#include <QJsonObject>

namespace orvel {

// Gathers the sway implementations of the desktop services behind one object. Each service
// accessor asks its own Lazy member for the sway class and returns a reference, so the results
// must not be used after this object is gone. pointer() instead puts a fresh question to sway on
// each call.
SwayRoutes::SwayRoutes() = default;
SwayRoutes::~SwayRoutes() = default;

Capabilities SwayRoutes::capabilities()
{
    Capabilities c;
    c.clickWatch = false;
    c.globalShortcuts = false;
    c.countdownOnTop = false;
    c.placesWindows = false;
    c.liveBehindWindows = false;
    return c;
}

GlobalInputMonitor &SwayRoutes::inputMonitor()
{
    return input_.get<SwayFocusWatch>();
}

KeystrokeSender &SwayRoutes::keystrokes()
{
    // The inner lambda asks sway anew whenever it is called, so the names belong to the view
    // focused at that moment, not when the sender was made.
    return keystrokes_.get(
        [] { return std::make_unique<VirtualKeyboardSender>([] { return SwayIpc().focusedProgramNames(); }); });
}

Workspace &SwayRoutes::workspace()
{
    return workspace_.get<SwayWorkspace>();
}

WindowList &SwayRoutes::windowList()
{
    return windows_.get<SwayWindowList>();
}

HotkeyRegistrar &SwayRoutes::hotkeys()
{
    return hotkeys_.get<SwayConfigKeys>();
}

std::optional<RootPoint> SwayRoutes::pointer()
{
    const std::optional<QJsonArray> outputs = SwayIpc().outputs();
    if (!outputs)
        return std::nullopt;
    for (const QJsonValue &value : *outputs) {
        const QJsonObject output = value.toObject();
        if (!output.value(QStringLiteral("focused")).toBool())
            continue;
        const QJsonObject rect = output.value(QStringLiteral("rect")).toObject();
        // An output at x 1920, y 0 of 2560 by 1440 gives 1920 + 1280 = 3200 and 0 + 720 = 720.
        return RootPoint{rect.value(QStringLiteral("x")).toInt() + rect.value(QStringLiteral("width")).toInt() / 2,
                         rect.value(QStringLiteral("y")).toInt() + rect.value(QStringLiteral("height")).toInt() / 2};
    }
    return std::nullopt;
}

} // namespace orvel
