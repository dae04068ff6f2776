// SPDX-License-Identifier: MIT
#pragma once

#include "X11Connection.h"
#include "platform/WindowList.h"

#include <xcb/xproto.h>

#include <memory>

namespace orvel {


// The desktop's top-level windows, over a connection of our own opened at
// first use (and again after a loss).
//
// With a window manager, the windows are its clients in its stacking order
// (_NET_CLIENT_LIST_STACKING), reversed to put the front-most first. A client
// counts as on screen when it is viewable (which, by the X rules, also means
// its frame and every other ancestor is mapped), not hidden
// (_NET_WM_STATE_HIDDEN) and on the current desktop or on all of them.
// Without a window manager (no stacking list on the root), the windows are
// the root's mapped children in the server's stacking order, reversed;
// override-redirect windows (menus, tooltips, popups, our own overlay) and
// input-only windows are left out, as a window manager would not list them.
// (A window manager that publishes no stacking list shows up this way too,
// as its frames, which the capture tool takes as they are.)
//
// Per window: number is the client window, which the capture tool walks
// up to its frame; bounds is the client's rectangle (its border included)
// grown by the decorations the window manager declares in
// _NET_FRAME_EXTENTS; ownerPid is _NET_WM_PID; alpha is
// _NET_WM_WINDOW_OPACITY over its opaque value; ownerName is the class
// part of WM_CLASS (the application, not the window title), else its
// instance part. layer follows the first window type the window names
// that Orvel knows (see layerOf in the source); normal windows, dialogs,
// utility windows, windows without a type and windows naming only unknown
// types are on layer 0.
class X11WindowList final : public WindowList {
public:
    X11WindowList();
    ~X11WindowList() override;
    X11WindowList(const X11WindowList &) = delete;
    X11WindowList &operator=(const X11WindowList &) = delete;

    std::optional<std::vector<WindowDescription>> onScreenWindows() override;

    struct Atoms;

private:
    // The connection with its atoms interned; nothing when the server cannot be reached.
    X11Connection *connection();

    ReopeningX11Connection connection_;
    std::unique_ptr<Atoms> atoms_;
};

} // namespace orvel
