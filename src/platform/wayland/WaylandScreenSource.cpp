// SPDX-License-Identifier: MIT
#include "WaylandScreenSource.h"

#include "platform/wayland/shared/WaylandOutputs.h"

namespace orvel {

// Hands each request for monitors to the shared output reader, caching nothing.
std::vector<MonitorInfo> WaylandScreenSource::monitors() { return readWaylandOutputs(); }

} // namespace orvel
