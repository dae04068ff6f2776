// SPDX-License-Identifier: MIT
#pragma once

#include "CaptureToolArguments.h"
#include "OrvelBuild.h"

#include <string>

// The Wayland routes (screen copy, KWin's screenshot interface, the portal)
// need libwayland, libdbus and libspng, which on X11 would only slow every
// start of the tool: they live in orvel-capture-wayland.so beside it, loaded
// only in a Wayland session.
#define ORVEL_CAPTURE_WAYLAND_ENTRY "orvel_capture_on_wayland"
#define ORVEL_CAPTURE_WAYLAND_BUILD_SYMBOL "orvel_capture_wayland_build"
#define ORVEL_CAPTURE_WAYLAND_BUILD ORVEL_VERSION " (" ORVEL_BUILD_NUMBER ")"

namespace orvel {

// captureOnWayland() through the module: the tool's exit status, with a
// one-line reason in `why` when it is not captureToolCaptured (also when the
// module cannot be loaded).
int captureOnWaylandThroughModule(const CaptureToolArguments &args, std::string &why);

} // namespace orvel
