// SPDX-License-Identifier: MIT
#pragma once

namespace orvel {

// Which backend a process in this environment gets: ORVEL_PLATFORM
// (x11 or wayland) when set, else wayland in a Wayland session
// (XDG_SESSION_TYPE, WAYLAND_DISPLAY), else x11.
enum class PlatformKind { x11, wayland };
PlatformKind platformKind();

} // namespace orvel
