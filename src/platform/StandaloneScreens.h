// SPDX-License-Identifier: MIT
#pragma once

#include "ScreenSource.h"

namespace orvel {

// The screens and the pointer without the desktop backend (no GUI toolkit,
// no D-Bus), for the command line: the X server answers both itself. Null
// where only the full backend can say: a Wayland compositor tells where the
// pointer is only through the desktop's own routes, and the fake backend
// lives in memory.
ScreenSource *standaloneScreens();

} // namespace orvel
