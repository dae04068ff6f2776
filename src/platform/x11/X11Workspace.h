// SPDX-License-Identifier: MIT
#pragma once

#include "X11Connection.h"
#include "platform/Workspace.h"

#include <xcb/xproto.h>

#include <memory>
#include <optional>

namespace orvel {


// The front application as the window manager publishes it (the EWMH active
// window and its process id), over a connection of our own opened at first
// use. Without a window manager that publishes one, nothing is in front.
class X11Workspace final : public Workspace {
public:
    X11Workspace();
    ~X11Workspace() override;
    X11Workspace(const X11Workspace &) = delete;
    X11Workspace &operator=(const X11Workspace &) = delete;

    std::optional<RunningApplication> frontApplication() override;
    bool isActive(const RunningApplication &app) override;
    // Asks the window manager to bring the window forward, as a pager does;
    // returns without waiting for it to happen.
    void activate(const RunningApplication &app) override;

private:
    // The connection with its atoms; reconnects after a loss.
    X11Connection *connection();
    // 0 when no window is active or the window manager does not say.
    xcb_window_t activeWindow();

    ReopeningX11Connection connection_;
    xcb_atom_t activeWindowAtom_ = XCB_ATOM_NONE;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

} // namespace orvel
