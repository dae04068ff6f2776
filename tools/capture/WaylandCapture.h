// SPDX-License-Identifier: MIT
#pragma once

#include "CaptureToolArguments.h"

#include <string>

namespace orvel {

// Captures what the arguments ask for through the first route the desktop
// offers (screencopy, KWin's screenshot interface, the portal), into the PNG
// they name. Returns the tool's exit status, with a one-line reason in `why`
// when it is not captureToolCaptured.
int captureOnWayland(const CaptureToolArguments &args, std::string &why);

} // namespace orvel
