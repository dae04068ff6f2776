// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ScreenSource.h"

#include <vector>

namespace orvel {

class WaylandDisplay;

// The compositor's outputs in its global logical layout (xdg-output where
// offered, else the outputs' own geometry at scale 1). The first output the
// compositor announces counts as the primary, as it does for Qt's screens.
// Empty when the compositor does not answer.
std::vector<MonitorInfo> readWaylandOutputs(const WaylandDisplay &display);
// The same over a short-lived connection of its own.
std::vector<MonitorInfo> readWaylandOutputs();

} // namespace orvel
