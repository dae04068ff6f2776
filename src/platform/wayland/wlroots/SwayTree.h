// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvel {

// Readings of sway's layout tree (the get_tree reply): outputs hold
// workspaces, workspaces hold tiled containers ("nodes") and floating ones
// ("floating_nodes"), and the leaves are views, the programs' windows.
namespace SwayTree {

// Whether the node is a program's window rather than a container of them.
bool isView(const QJsonObject &node);

// The views sway shows now, front-most first: on each output the floating
// ones above the tiled ones, floating ones in sway's stacking order (the
// last raised first), the rest most recently focused first. A view is shown
// when sway says it is visible: on a visible workspace, not behind another
// tab or a full-screen window, not in the scratchpad.
QList<QJsonObject> visibleViews(const QJsonObject &root);

// The view with the keyboard focus, if a view has it.
std::optional<QJsonObject> focusedView(const QJsonObject &root);

// What the view's program is called: its app_id, or for an Xwayland window
// the instance and class of WM_CLASS; empty when it does not say.
QStringList programNames(const QJsonObject &view);

// The one name of the application: the app_id, else the class of WM_CLASS,
// else its instance; empty when the view does not say.
QString ownerName(const QJsonObject &view);

// The view's container id (what `[con_id=N]` criteria take); 0 for none.
std::uint32_t conId(const QJsonObject &node);

} // namespace SwayTree

} // namespace orvel
