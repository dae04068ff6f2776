// SPDX-License-Identifier: MIT
#include "RandrMonitors.h"

#include "X11Connection.h"

#include <xcb/randr.h>

#include <algorithm>

namespace orvel {

namespace {

// Builds the monitor list from RandR's monitor objects, which need version 1.5: a server answering
// 1.4 fails the check here, one answering 1.6 passes. The reader then collects geometry, fills in
// names by index, and puts the primary in front. A failed check, a failed reply and an empty list
// all end in the same whole-screen fallback, so callers get at least one monitor, with a primary
// first.
bool randrHasMonitors(xcb_connection_t *conn)
{
    // xcb caches this reply and keeps ownership of it, so it is not wrapped in XcbReply.
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn, &xcb_randr_id);
    if (!ext || !ext->present)
        return false;
    auto cookie = xcb_randr_query_version(conn, 1, 5);
    XcbReply<xcb_randr_query_version_reply_t> v(xcb_randr_query_version_reply(conn, cookie, nullptr));
    return v && (v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 5));
}

} // namespace

std::vector<MonitorInfo> readRandrMonitors(xcb_connection_t *conn, xcb_screen_t *screen)
{
    std::vector<MonitorInfo> out;
    if (randrHasMonitors(conn)) {
        auto cookie = xcb_randr_get_monitors(conn, screen->root, 1);
        XcbReply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(conn, cookie, nullptr));
        if (reply) {
            std::vector<xcb_atom_t> names;
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t *m = it.data;
                // Skipped before either push, so names[i] still belongs to out[i] below.
                if (m->width == 0 || m->height == 0)
                    continue;
                out.push_back({m->x, m->y, m->width, m->height, m->primary != 0, {}});
                names.push_back(m->name);
            }
            // Send every name request first, read the replies after.
            std::vector<xcb_get_atom_name_cookie_t> cookies;
            for (xcb_atom_t a : names)
                cookies.push_back(xcb_get_atom_name(conn, a));
            for (std::size_t i = 0; i < cookies.size(); ++i) {
                XcbReply<xcb_get_atom_name_reply_t> n(xcb_get_atom_name_reply(conn, cookies[i], nullptr));
                // Without a reply the monitor stays in the list with an empty name.
                if (n)
                    out[i].name.assign(xcb_get_atom_name_name(n.get()),
                                       static_cast<std::size_t>(xcb_get_atom_name_name_length(n.get())));
            }
        }
    }
    if (out.empty()) {
        out.push_back({0, 0, screen->width_in_pixels, screen->height_in_pixels, true, "screen"});
        return out;
    }
    // A layout with no primary output: the server's first monitor stands in.
    if (std::none_of(out.begin(), out.end(), [](const MonitorInfo &m) { return m.primary; }))
        out.front().primary = true;
    // Stable, so the others keep the server's order: A, B, C with B primary becomes B, A, C.
    std::stable_partition(out.begin(), out.end(), [](const MonitorInfo &m) { return m.primary; });
    return out;
}

} // namespace orvel
