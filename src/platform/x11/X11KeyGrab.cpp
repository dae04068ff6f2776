// SPDX-License-Identifier: MIT
#include "X11KeyGrab.h"

#include "X11Connection.h"

#include <algorithm>

namespace orvel {

std::unique_ptr<X11KeyGrab> X11KeyGrab::take(xcb_connection_t *conn, xcb_window_t root, xcb_keycode_t keycode,
                                             std::uint16_t modifiers, const std::vector<std::uint16_t> &lockVariants)
{
    std::vector<std::uint16_t> masks;
    for (const std::uint16_t lock : lockVariants) {
        const auto mask = static_cast<std::uint16_t>(modifiers | lock);
        if (std::find(masks.begin(), masks.end(), mask) == masks.end())
            masks.push_back(mask);
    }

    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(masks.size());
    for (const std::uint16_t mask : masks)
        cookies.push_back(xcb_grab_key_checked(conn, 0, root, mask, keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    std::vector<std::uint16_t> taken;
    bool refused = false;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(conn, cookies[i]));
        if (error)
            refused = true;
        else
            taken.push_back(masks[i]);
    }
    if (refused) {
        release(conn, root, keycode, taken);
        return nullptr;
    }
    return std::unique_ptr<X11KeyGrab>(new X11KeyGrab(conn, root, keycode, std::move(taken)));
}

X11KeyGrab::~X11KeyGrab() { release(conn_, root_, keycode_, masks_); }

void X11KeyGrab::release(xcb_connection_t *conn, xcb_window_t root, xcb_keycode_t keycode,
                         const std::vector<std::uint16_t> &masks)
{
    // Ungrabbing touches only our own grabs and cannot fail for a live window.
    for (const std::uint16_t mask : masks)
        xcb_ungrab_key(conn, keycode, root, mask);
    // Wait until the server has done it: another program (or a shortcut
    // recorder) told the combination is free must find it free, and the
    // server orders requests per client only.
    XcbReply<xcb_get_input_focus_reply_t> fence(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
}

} // namespace orvel
