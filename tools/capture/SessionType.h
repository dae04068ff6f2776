// SPDX-License-Identifier: MIT
#pragma once

namespace orvel {

// Whether this run is in a Wayland session, where the picture must come from
// the compositor: ORVEL_PLATFORM when set (x11 or wayland), else the
// session's own variables, as the program decides.
bool inWaylandSession();

} // namespace orvel
