// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvel {

// A passive grab of one key and modifier set on a root window, taken in every
// lock-key variant so the key works whatever lock is on. Released when
// destroyed, and free for others once the destructor returns; the connection
// must outlive it.
class X11KeyGrab {
public:
    // Every variant, or nothing when the server refuses any one of them (most
    // often BadAccess: another client holds it); the variants already taken
    // are released then.
    static std::unique_ptr<X11KeyGrab> take(xcb_connection_t *conn, xcb_window_t root, xcb_keycode_t keycode,
                                            std::uint16_t modifiers, const std::vector<std::uint16_t> &lockVariants);
    ~X11KeyGrab();
    X11KeyGrab(const X11KeyGrab &) = delete;
    X11KeyGrab &operator=(const X11KeyGrab &) = delete;

private:
    X11KeyGrab(xcb_connection_t *conn, xcb_window_t root, xcb_keycode_t keycode, std::vector<std::uint16_t> masks)
        : conn_(conn), root_(root), keycode_(keycode), masks_(std::move(masks))
    {
    }
    static void release(xcb_connection_t *conn, xcb_window_t root, xcb_keycode_t keycode,
                        const std::vector<std::uint16_t> &masks);

    xcb_connection_t *conn_;
    xcb_window_t root_;
    xcb_keycode_t keycode_;
    std::vector<std::uint16_t> masks_;
};

} // namespace orvel
