// SPDX-License-Identifier: MIT
#include "X11Workspace.h"

#include "X11Connection.h"

#include <cstring>

namespace orvel {

namespace {

// _NET_ACTIVE_WINDOW source indication: a pager or similar tool acting for
// the user, which window managers obey without focus-stealing checks.
constexpr std::uint32_t sourceIsPager = 2;

// Only sends the request, so several names can share one round trip; atomFrom() waits for the
// answer. The 0 has the server create a name it does not know yet.
xcb_intern_atom_cookie_t internAtom(xcb_connection_t *conn, const char *name)
{
    return xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

// A failed request becomes XCB_ATOM_NONE, which connection() treats as a failed setup.
xcb_atom_t atomFrom(xcb_connection_t *conn, xcb_intern_atom_cookie_t cookie)
{
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The first 32-bit item of a property, if it has one of the given type.
std::optional<std::uint32_t> cardinalFrom(const xcb_get_property_reply_t *reply, xcb_atom_t type)
{
    // The value length is in bytes, so an empty property, with length 0, is turned away here
    // before four bytes are copied.
    if (!reply || reply->type != type || reply->format != 32 || xcb_get_property_value_length(reply) < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply), sizeof value);
    return value;
}

} // namespace

X11Workspace::X11Workspace() = default;
X11Workspace::~X11Workspace() = default;

X11Connection *X11Workspace::connection()
{
    // Atom numbers hold only for one run of the server, so looking them up is part of setting up a
    // connection.
    return connection_.get([this](X11Connection &connection) {
        xcb_connection_t *conn = connection.get();
        const auto active = internAtom(conn, "_NET_ACTIVE_WINDOW");
        const auto pid = internAtom(conn, "_NET_WM_PID");
        activeWindowAtom_ = atomFrom(conn, active);
        pidAtom_ = atomFrom(conn, pid);
        return activeWindowAtom_ != XCB_ATOM_NONE && pidAtom_ != XCB_ATOM_NONE;
    });
}

xcb_window_t X11Workspace::activeWindow()
{
    X11Connection *connection = this->connection();
    if (!connection)
        return XCB_WINDOW_NONE;
    xcb_connection_t *conn = connection->get();
    const auto cookie = xcb_get_property(conn, 0, connection->root(), activeWindowAtom_, XCB_ATOM_WINDOW, 0, 1);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(conn, cookie, nullptr));
    return cardinalFrom(reply.get(), XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
}

std::optional<RunningApplication> X11Workspace::frontApplication()
{
    const xcb_window_t window = activeWindow();
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    // Relies on activeWindow() having gone through connection(): a window other than none means
    // there was a connection to read it from.
    xcb_connection_t *conn = connection_.current()->get();
    const auto cookie = xcb_get_property(conn, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1);
    xcb_generic_error_t *rawError = nullptr;
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(conn, cookie, &rawError));
    XcbReply<xcb_generic_error_t> error(rawError);
    // Some window managers leave the property naming a window that has gone.
    if (error && error->error_code == XCB_WINDOW)
        return std::nullopt;
    // A window that gives no process id still counts as in front, with 0 as its pid.
    return RunningApplication{window, cardinalFrom(reply.get(), XCB_ATOM_CARDINAL).value_or(0)};
}

bool X11Workspace::isActive(const RunningApplication &app)
{
    // Compares windows, not processes, so another window of the same application does not count.
    // Without the first test, an app with no window would equal "nothing active".
    return app.window != XCB_WINDOW_NONE && activeWindow() == app.window;
}

void X11Workspace::activate(const RunningApplication &app)
{
    X11Connection *connection = this->connection();
    if (!connection || app.window == XCB_WINDOW_NONE)
        return;
    // Zeroed first, so the data items not set below go out as 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = app.window;
    message.type = activeWindowAtom_;
    message.data.data32[0] = sourceIsPager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = XCB_WINDOW_NONE; // we have no window in front of our own
    // The event goes to the root, where the window manager listens with these masks;
    // message.window names the window to activate.
    xcb_send_event(connection->get(), 0, connection->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    // No reply is awaited here that would push the request out, so without the flush it could stay
    // in xcb's buffer.
    xcb_flush(connection->get());
}

} // namespace orvel
