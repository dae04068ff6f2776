#pragma once

#include "CaptureToolArguments.h"

#include <string>

namespace orvel {

// Whether this run is in a Wayland session, where the picture must come from
// the compositor: ORVEL_PLATFORM when set (x11 or wayland), else the
// session's own variables, as the program decides.
bool inWaylandSession();

// Captures what the arguments ask for through the first route the desktop
// offers (screencopy, KWin's screenshot interface, the portal), into the PNG
// they name. Returns the tool's exit status, with a one-line reason in `why`
// when it is not captureToolCaptured.
int captureOnWayland(const CaptureToolArguments &args, std::string &why);

} // namespace orvel
