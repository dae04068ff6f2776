// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ScreenSource.h"

#include <xcb/xcb.h>

#include <vector>

namespace orvel {

// The RandR monitors of the display, primary first. Without RandR 1.5, or when
// it reports no monitor, the whole root window counts as one primary screen.
std::vector<MonitorInfo> readRandrMonitors(xcb_connection_t *conn, xcb_screen_t *screen);

} // namespace orvel
