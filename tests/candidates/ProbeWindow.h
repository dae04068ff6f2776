// SPDX-License-Identifier: MIT
#pragma once

#include "platform/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A top-level window of another X client, on a connection of its own (so it
// goes away with the probe), with the properties a program would set.
struct ProbeWindow {
    struct Options {
        int x = 0, y = 0, width = 200, height = 100;
        int border = 0;
        std::optional<std::uint32_t> pid{};
        std::string windowClass = std::string("probe\0Probe\0", 12);
        const char *type = nullptr; // an _NET_WM_WINDOW_TYPE_* name
        std::optional<std::uint32_t> opacity{};
        bool overrideRedirect = false;
        bool inputOnly = false;
        bool map = true;
    };

    explicit ProbeWindow(const Options &o) : connection(orvel::X11Connection::open())
    {
        if (!connection)
            return;
        xcb_connection_t *conn = connection->get();
        id = xcb_generate_id(conn);
        const std::uint32_t values[] = {o.overrideRedirect ? 1u : 0u};
        xcb_create_window(conn, o.inputOnly ? 0 : XCB_COPY_FROM_PARENT, id, connection->root(), std::int16_t(o.x),
                          std::int16_t(o.y), std::uint16_t(o.width), std::uint16_t(o.height),
                          std::uint16_t(o.inputOnly ? 0 : o.border),
                          o.inputOnly ? XCB_WINDOW_CLASS_INPUT_ONLY : XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        // Placed where asked: a user-specified position and size.
        std::uint32_t hints[18] = {};
        hints[0] = 1 | 2; // USPosition | USSize
        hints[1] = std::uint32_t(o.x);
        hints[2] = std::uint32_t(o.y);
        hints[3] = std::uint32_t(o.width);
        hints[4] = std::uint32_t(o.height);
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                            hints);
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            std::uint32_t(o.windowClass.size()), o.windowClass.data());
        if (o.pid)
            xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, connection->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                                32, 1, &*o.pid);
        if (o.type) {
            const xcb_atom_t type = connection->atom(o.type);
            xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, connection->atom("_NET_WM_WINDOW_TYPE"),
                                XCB_ATOM_ATOM, 32, 1, &type);
        }
        if (o.opacity)
            xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, connection->atom("_NET_WM_WINDOW_OPACITY"),
                                XCB_ATOM_CARDINAL, 32, 1, &*o.opacity);
        if (o.map)
            xcb_map_window(conn, id);
        xcb_flush(conn);
    }

    // Puts the window on top of its siblings, as a program without a window manager would.
    void raise() const
    {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection->get(), id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        sync();
    }

    // Waits until the server has handled everything sent so far.
    void sync() const
    {
        xcb_connection_t *conn = connection->get();
        orvel::XcbReply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    }

    std::unique_ptr<orvel::X11Connection> connection;
    xcb_window_t id = 0;
};
