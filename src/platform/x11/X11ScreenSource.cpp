// SPDX-License-Identifier: MIT
#include "X11ScreenSource.h"

#include "RandrMonitors.h"
#include "X11Connection.h"

namespace orvel {

// Answers each query with a fresh request to the X server, holding the mutex for the whole call
// because both queries share one connection. A null connection gives an empty result.
X11ScreenSource::X11ScreenSource() = default;
X11ScreenSource::~X11ScreenSource() = default;

std::vector<MonitorInfo> X11ScreenSource::monitors()
{
    std::lock_guard lock(mutex_);
    X11Connection *c = conn_.get();
    if (!c)
        return {};
    return readRandrMonitors(c->get(), c->screen());
}

std::optional<RootPoint> X11ScreenSource::pointer()
{
    std::lock_guard lock(mutex_);
    X11Connection *c = conn_.get();
    if (!c)
        return std::nullopt;
    auto cookie = xcb_query_pointer(c->get(), c->root());
    XcbReply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c->get(), cookie, nullptr));
    // When same_screen is 0, the pointer's coordinates belong to another screen's root.
    if (!reply || !reply->same_screen)
        return std::nullopt;
    return RootPoint{reply->root_x, reply->root_y};
}

} // namespace orvel
