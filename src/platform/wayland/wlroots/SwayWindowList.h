// SPDX-License-Identifier: MIT
#pragma once

#include "SwayIpc.h"
#include "platform/WindowList.h"

namespace orvel {

// The windows sway shows, from its layout tree (see SwayTree::visibleViews
// for the order). Per window: bounds is the container's rectangle in the
// global layout, borders and title bar included; ownerPid its process;
// ownerName the app_id, or the WM_CLASS class of an Xwayland window;
// layer 0 (panels and backgrounds are not in the tree); number 0, as
// Wayland windows have no id a capture tool could name.
class SwayWindowList final : public WindowList {
public:
    explicit SwayWindowList(QString socketPath = qEnvironmentVariable("SWAYSOCK"));
    std::optional<std::vector<WindowDescription>> onScreenWindows() override;

private:
    SwayIpc ipc_;
};

} // namespace orvel
