// SPDX-License-Identifier: MIT
#include "LockKeyboardGroup.h"

#include "platform/x11/X11Connection.h"

// xcb's XKB header names a struct member `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

using orvel::XcbReply;

bool lockKeyboardGroup(std::uint8_t group)
{
    auto conn = orvel::X11Connection::open();
    if (!conn)
        return false;
    // The server accepts XKB requests only from a client that has first announced the version it
    // speaks, here 1.0, on that same connection.
    XcbReply<xcb_xkb_use_extension_reply_t> use(
        xcb_xkb_use_extension_reply(conn->get(), xcb_xkb_use_extension(conn->get(), 1, 0), nullptr));
    if (!use || !use->supported)
        return false;
    // The modifier masks are 0, so held or locked modifiers stay as they are; the 1 says that
    // `group` is to be locked.
    const xcb_void_cookie_t cookie =
        xcb_xkb_latch_lock_state_checked(conn->get(), XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0, 0);
    // Waits for the server's verdict, so the request has been handled before the connection goes.
    XcbReply<xcb_generic_error_t> error(xcb_request_check(conn->get(), cookie));
    return !error;
}
