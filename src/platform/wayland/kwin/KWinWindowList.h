// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WindowList.h"

#include <memory>

namespace orvel {

class KWinScript;

// The windows KWin manages, read by a script (a Plasma Wayland session tells
// clients nothing about other programs' windows).
//
// Windows that are minimised, hidden or on another desktop or activity are
// left out; the others come front-most first (KWin's stacking order). Per
// window: bounds is KWin's frame geometry, decorations included, in the
// global logical layout; ownerPid is the process KWin knows the window by;
// alpha its opacity; ownerName its resource class. number is the X id
// of an Xwayland window and 0 for a native Wayland one, which no X id names:
// such a window is captured by its bounds. (KWin 6 tells scripts no X id:
// there every window has 0.) layer follows the window type as
// in the X11 list: 0 for normal windows, dialogs and utility windows, the
// desktop below, docks, notifications, menus and tooltips above.
// Nothing when KWin does not answer in time.
class KWinWindowList final : public WindowList {
public:
    explicit KWinWindowList(std::shared_ptr<KWinScript> script);
    ~KWinWindowList() override;

    std::optional<std::vector<WindowDescription>> onScreenWindows() override;

private:
    std::shared_ptr<KWinScript> script_;
};

} // namespace orvel
