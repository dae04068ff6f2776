// SPDX-License-Identifier: MIT
#include "SwayWorkspace.h"

#include "SwayTree.h"

namespace orvel {

// Finds and sets the focused window by container id. frontApplication() reads the id from a fresh
// tree, isActive() compares it with a given one, and activate() sends it back in a focus command.
SwayWorkspace::SwayWorkspace(QString socketPath) : ipc_(std::move(socketPath)) {}

std::optional<RunningApplication> SwayWorkspace::frontApplication()
{
    const std::optional<QJsonObject> root = ipc_.tree();
    if (!root)
        return std::nullopt;
    const std::optional<QJsonObject> view = SwayTree::focusedView(*root);
    if (!view)
        return std::nullopt;
    return RunningApplication{SwayTree::conId(*view),
                              std::max<qint64>(0, view->value(QLatin1String("pid")).toInteger())};
}

bool SwayWorkspace::isActive(const RunningApplication &app)
{
    // Zero means no id, so it must not match a front view that lacks one.
    if (app.window == 0)
        return false;
    const std::optional<RunningApplication> front = frontApplication();
    return front && front->window == app.window;
}

void SwayWorkspace::activate(const RunningApplication &app)
{
    // Window 12 sends "[con_id=12] focus"; the outcome is not reported.
    if (app.window != 0)
        ipc_.runCommand(QStringLiteral("[con_id=%1] focus").arg(app.window));
}

} // namespace orvel
