// SPDX-License-Identifier: MIT
#include "SwayRoutes.h"

#include "platform/wayland/shared/Unavailable.h"
#include "SwayFocusWatch.h"
#include "SwayIpc.h"
#include "SwayWindowList.h"
#include "SwayWorkspace.h"
#include "VirtualKeyboardSender.h"

#include <QJsonArray>
#include <QJsonObject>

namespace orvel {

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
    if (!input_)
        input_ = std::make_unique<SwayFocusWatch>();
    return *input_;
}

KeystrokeSender &SwayRoutes::keystrokes()
{
    if (!keystrokes_)
        keystrokes_ = std::make_unique<VirtualKeyboardSender>([] { return SwayIpc().focusedProgramNames(); });
    return *keystrokes_;
}

Workspace &SwayRoutes::workspace()
{
    if (!workspace_)
        workspace_ = std::make_unique<SwayWorkspace>();
    return *workspace_;
}

WindowList &SwayRoutes::windowList()
{
    if (!windows_)
        windows_ = std::make_unique<SwayWindowList>();
    return *windows_;
}

HotkeyRegistrar &SwayRoutes::hotkeys()
{
    if (!hotkeys_)
        hotkeys_ = std::make_unique<NoHotkeys>();
    return *hotkeys_;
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
        return RootPoint{rect.value(QStringLiteral("x")).toInt() + rect.value(QStringLiteral("width")).toInt() / 2,
                         rect.value(QStringLiteral("y")).toInt() + rect.value(QStringLiteral("height")).toInt() / 2};
    }
    return std::nullopt;
}

} // namespace orvel
