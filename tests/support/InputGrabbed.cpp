// SPDX-License-Identifier: MIT
#include "InputGrabbed.h"

#include "platform/x11/X11Connection.h"

using orvel::XcbReply;

// True only when both replies say ALREADY_GRABBED. A pointer held without the keyboard gives
// false, and so does a missing reply or no connection, so a caller can poll until it turns true.
bool inputGrabbed()
{
    auto conn = orvel::X11Connection::open();
    if (!conn)
        return false;
    xcb_connection_t *c = conn->get();
    // Both asked before either answer is read.
    const xcb_grab_pointer_cookie_t pointerCookie = xcb_grab_pointer(
        c, 0, conn->root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    const xcb_grab_keyboard_cookie_t keyboardCookie =
        xcb_grab_keyboard(c, 0, conn->root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    XcbReply<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(c, pointerCookie, nullptr));
    XcbReply<xcb_grab_keyboard_reply_t> keyboard(xcb_grab_keyboard_reply(c, keyboardCookie, nullptr));
    // Only a grab this call obtained is released; each of the two is judged by its own reply.
    if (pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    // Ungrab requests have no reply to wait for, so they could stay in xcb's output buffer without
    // this flush.
    xcb_flush(c);
    return pointer && pointer->status == XCB_GRAB_STATUS_ALREADY_GRABBED && keyboard &&
           keyboard->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}
