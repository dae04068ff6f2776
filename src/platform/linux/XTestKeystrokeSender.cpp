/*
 * Pastes by faking Control+V through XTest. mayControlComputer() and sendPaste() both go through
 * xtestConnection(), which opens, checks and caches the connection they share. sendPaste() then
 * finds the keycodes, queues four key events and waits for a reply.
 */
#include "XTestKeystrokeSender.h"

#include "X11Connection.h"
#include "XkbKeysymLocator.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace orvel {

XTestKeystrokeSender::XTestKeystrokeSender() = default;
XTestKeystrokeSender::~XTestKeystrokeSender() = default;

X11Connection *XTestKeystrokeSender::xtestConnection()
{
    if (connection_ && xcb_connection_has_error(connection_->get()))
        connection_.reset();
    // The extension is queried only for a new connection. A server without XTest keeps its
    // connection and gets null from the cached answer, until that connection fails.
    if (!connection_) {
        connection_ = X11Connection::open();
        if (!connection_)
            return nullptr;
        // The reply belongs to xcb's cache and must not be freed.
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection_->get(), &xcb_test_id);
        hasXTest_ = xtest && xtest->present;
    }
    return hasXTest_ ? connection_.get() : nullptr;
}

bool XTestKeystrokeSender::mayControlComputer() { return xtestConnection() != nullptr; }

bool XTestKeystrokeSender::sendPaste()
{
    X11Connection *connection = xtestConnection();
    if (!connection)
        return false;
    // Looked up at every paste: the user may have switched layout since.
    const XkbKeysymLocator keys(*connection);
    const std::optional<std::uint8_t> control = keys.keycode(XKB_KEY_Control_L);
    const std::optional<std::uint8_t> v = keys.keycode(XKB_KEY_v);
    // Checked before the first press, so a missing key never leaves Control held down.
    if (!control || !v)
        return false;

    xcb_connection_t *conn = connection->get();
    const auto fake = [&](std::uint8_t type, std::uint8_t keycode) {
        xcb_test_fake_input(conn, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    fake(XCB_KEY_PRESS, *control);
    fake(XCB_KEY_PRESS, *v);
    fake(XCB_KEY_RELEASE, *v);
    fake(XCB_KEY_RELEASE, *control);
    // A reply comes after every request before it has been handled.
    XcbReply<xcb_get_input_focus_reply_t> done(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    // No reply means that the connection broke.
    return done && !xcb_connection_has_error(conn);
}

} // namespace orvel
