// SPDX-License-Identifier: MIT
#pragma once

#include "platform/x11/X11Connection.h"

// xcb's XKB header names a struct member `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdint>
#include <memory>

// Another X client on the test display: it holds key combinations the way a
// rival program would, and reads or resets the keyboard's lock state.
class X11Peer {
public:
    // Xvfb's keycodes for the keys the tests use.
    static constexpr xcb_keycode_t key4 = 13, key5 = 14;
    static constexpr std::uint16_t controlOptionCommand = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

    X11Peer() : connection_(orvel::X11Connection::open())
    {
        if (!connection_)
            return;
        xcb_connection_t *conn = connection_->get();
        orvel::XcbReply<xcb_xkb_use_extension_reply_t> xkb(
            xcb_xkb_use_extension_reply(conn, xcb_xkb_use_extension(conn, 1, 0), nullptr));
        hasXkb_ = xkb && xkb->supported;
    }
    bool ok() const { return connection_ && hasXkb_; }

    // True when the server let this client take the combination.
    bool grab(xcb_keycode_t keycode, std::uint16_t modifiers)
    {
        xcb_connection_t *conn = connection_->get();
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(conn, 0, connection_->root(), modifiers, keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        orvel::XcbReply<xcb_generic_error_t> error(xcb_request_check(conn, cookie));
        return !error;
    }
    // Takes and gives back at once: true when nobody else holds it.
    bool isFree(xcb_keycode_t keycode, std::uint16_t modifiers)
    {
        if (!grab(keycode, modifiers))
            return false;
        ungrab(keycode, modifiers);
        return true;
    }
    void ungrab(xcb_keycode_t keycode, std::uint16_t modifiers)
    {
        xcb_ungrab_key(connection_->get(), keycode, connection_->root(), modifiers);
        sync();
    }
    void ungrabAll() { ungrab(XCB_GRAB_ANY, XCB_MOD_MASK_ANY); }

    // The core modifiers now in effect, locked ones included.
    std::uint16_t modifierState()
    {
        xcb_connection_t *conn = connection_->get();
        orvel::XcbReply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(conn, xcb_query_pointer(conn, connection_->root()), nullptr));
        return pointer ? pointer->mask & 0xff : 0xffff;
    }
    // Switches every lock off, whichever key locked it.
    void unlockAll()
    {
        xcb_connection_t *conn = connection_->get();
        const xcb_void_cookie_t cookie =
            xcb_xkb_latch_lock_state_checked(conn, XCB_XKB_ID_USE_CORE_KBD, 0xff, 0, 0, 0, 0, 0, 0);
        orvel::XcbReply<xcb_generic_error_t> error(xcb_request_check(conn, cookie));
    }

private:
    void sync()
    {
        xcb_connection_t *conn = connection_->get();
        orvel::XcbReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    }

    std::unique_ptr<orvel::X11Connection> connection_;
    bool hasXkb_ = false;
};
