// SPDX-License-Identifier: MIT
#include "CompositingManager.h"

#include <string>

namespace orvel {

namespace {

// The number of the connection's screen, which names its selection.
int screenNumber(const X11Connection &conn)
{
    int n = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(conn.get())); it.rem; xcb_screen_next(&it), ++n)
        if (it.data->root == conn.root())
            return n;
    return 0;
}

} // namespace

bool compositingManagerRuns(const X11Connection &conn)
{
    xcb_connection_t *c = conn.get();
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber(conn));
    // Only if it exists: an atom nobody interned has no owner either.
    const xcb_atom_t selection = conn.atom(name.c_str(), true);
    if (selection == XCB_ATOM_NONE)
        return false;
    const auto ownerCookie = xcb_get_selection_owner(c, selection);
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(c, ownerCookie, nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace orvel
