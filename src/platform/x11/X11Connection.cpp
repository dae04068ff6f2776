// SPDX-License-Identifier: MIT
#include "X11Connection.h"

#include <cstring>

namespace orvel {

// Opens a connection, finds the default screen in the setup data and ties both to one object,
// which closes the connection when destroyed. The screen pointer lies inside that setup data, so
// it is valid only as long as the object lives. The two queries each wait for a server round trip.
std::unique_ptr<X11Connection> X11Connection::open(const char *displayName)
{
    int screenNumber = 0;
    xcb_connection_t *conn = xcb_connect(displayName, &screenNumber);
    // xcb_connect reports failure through an error state on a non-null connection, which must
    // still be disconnected.
    if (!conn || xcb_connection_has_error(conn)) {
        if (conn)
            xcb_disconnect(conn);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(conn);
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(conn, it.data));
}

X11Connection::~X11Connection() { xcb_disconnect(conn_); }

bool X11Connection::hasExtension(const char *name) const
{
    auto cookie = xcb_query_extension(conn_, static_cast<uint16_t>(std::strlen(name)), name);
    XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(conn_, cookie, nullptr));
    return reply && reply->present;
}

// A failed request and, with onlyIfExists, an unknown name both give XCB_ATOM_NONE.
xcb_atom_t X11Connection::atom(const char *name, bool onlyIfExists) const
{
    auto cookie = xcb_intern_atom(conn_, onlyIfExists, static_cast<uint16_t>(std::strlen(name)), name);
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn_, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace orvel
