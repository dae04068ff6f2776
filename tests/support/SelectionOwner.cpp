// SPDX-License-Identifier: MIT
#include "SelectionOwner.h"

#include "platform/x11/X11Connection.h"

#include <cstring>

using orvel::XcbReply;

// Opens a connection to the display for each call, looks up the selection's atom by name and asks
// the server for the owner's window. A step that fails ends in XCB_NONE.
xcb_window_t selectionOwner(const char *selection)
{
    const auto conn = orvel::X11Connection::open();
    if (!conn)
        return XCB_NONE;
    xcb_connection_t *c = conn->get();
    // The 1 is only_if_exists: asking about a selection does not create its atom.
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, uint16_t(std::strlen(selection)), selection), nullptr));
    if (!atom || atom->atom == XCB_NONE)
        return XCB_NONE; // no such atom: nobody ever owned it
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return owner ? owner->owner : XCB_NONE;
}
