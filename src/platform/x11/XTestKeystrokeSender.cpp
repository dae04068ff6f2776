// SPDX-License-Identifier: MIT
#include "XTestKeystrokeSender.h"

#include "X11Connection.h"
#include "XkbKeysymLocator.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <vector>

namespace orvel {

XTestKeystrokeSender::XTestKeystrokeSender() = default;
XTestKeystrokeSender::~XTestKeystrokeSender() = default;

X11Connection *XTestKeystrokeSender::connection()
{
    if (connection_ && xcb_connection_has_error(connection_->get()))
        connection_.reset();
    if (!connection_) {
        connection_ = X11Connection::open();
        if (!connection_)
            return nullptr;
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection_->get(), &xcb_test_id);
        hasXTest_ = xtest && xtest->present;
    }
    return connection_.get();
}

X11Connection *XTestKeystrokeSender::xtestConnection()
{
    X11Connection *c = connection();
    return c && hasXTest_ ? c : nullptr;
}

bool XTestKeystrokeSender::mayControlComputer() { return xtestConnection() != nullptr; }

bool XTestKeystrokeSender::sendPaste(PasteKey key)
{
    X11Connection *connection = xtestConnection();
    if (!connection)
        return false;
    // Looked up at every paste: the user may have switched layout since.
    const XkbKeysymLocator keys(*connection);
    std::vector<std::uint32_t> held; // pressed in order, released in reverse
    std::uint32_t typed = XKB_KEY_v;
    switch (key) {
    case PasteKey::controlV:
        held = {XKB_KEY_Control_L};
        break;
    case PasteKey::controlShiftV:
        held = {XKB_KEY_Control_L, XKB_KEY_Shift_L};
        break;
    case PasteKey::shiftInsert:
        held = {XKB_KEY_Shift_L};
        typed = XKB_KEY_Insert;
        break;
    }
    std::vector<std::uint8_t> codes;
    for (std::uint32_t sym : held) {
        const std::optional<std::uint8_t> code = keys.keycode(sym);
        if (!code)
            return false;
        codes.push_back(*code);
    }
    const std::optional<std::uint8_t> main = keys.keycode(typed);
    if (!main)
        return false;

    xcb_connection_t *conn = connection->get();
    const auto fake = [&](std::uint8_t type, std::uint8_t keycode) {
        xcb_test_fake_input(conn, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    for (std::uint8_t code : codes)
        fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_PRESS, *main);
    fake(XCB_KEY_RELEASE, *main);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
    // A reply comes after every request before it has been handled.
    XcbReply<xcb_get_input_focus_reply_t> done(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    return done && !xcb_connection_has_error(conn);
}

QStringList XTestKeystrokeSender::focusedProgramNames()
{
    X11Connection *x = connection();
    if (!x)
        return {};
    xcb_connection_t *c = x->get();
    const xcb_window_t root = x->root();
    const xcb_atom_t active = x->atom("_NET_ACTIVE_WINDOW");
    const auto activeCookie = xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1);
    const auto focusCookie = xcb_get_input_focus(c);
    XcbReply<xcb_get_property_reply_t> activeReply(xcb_get_property_reply(c, activeCookie, nullptr));
    XcbReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, focusCookie, nullptr));

    // The window manager's word first; without one, the focus window and the
    // windows above it, up to the first that says what program it belongs to.
    std::vector<xcb_window_t> candidates;
    if (activeReply && xcb_get_property_value_length(activeReply.get()) == 4)
        candidates.push_back(*static_cast<const xcb_window_t *>(xcb_get_property_value(activeReply.get())));
    for (xcb_window_t w = focus ? focus->focus : XCB_NONE; w > XCB_INPUT_FOCUS_POINTER_ROOT && w != root;) {
        candidates.push_back(w);
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        w = tree ? tree->parent : XCB_NONE;
    }
    for (xcb_window_t w : candidates) {
        if (w == XCB_NONE)
            continue;
        XcbReply<xcb_get_property_reply_t> cls(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
        const int length = cls ? xcb_get_property_value_length(cls.get()) : 0;
        if (length <= 0)
            continue;
        // Instance and class, each ending in a zero byte.
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(cls.get())), length);
        QStringList names;
        for (const QByteArray &part : value.split('\0'))
            if (!part.isEmpty())
                names << QString::fromLocal8Bit(part);
        return names;
    }
    return {};
}

} // namespace orvel
