// SPDX-License-Identifier: MIT
#include "SessionType.h"

#include <cstdlib>
#include <cstring>

namespace orvel {

namespace {

// Decides between Wayland and X11 from environment variables alone, an empty WAYLAND_DISPLAY
// counting as unset.
bool isSet(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v;
}

} // namespace

bool inWaylandSession()
{
    const char *chosen = std::getenv("ORVEL_PLATFORM");
    if (chosen && std::strcmp(chosen, "x11") == 0)
        return false;
    if (chosen && std::strcmp(chosen, "wayland") == 0)
        return true;
    // Reached when ORVEL_PLATFORM is unset or holds anything but those two exact, case-sensitive
    // values.
    const char *type = std::getenv("XDG_SESSION_TYPE");
    return isSet("WAYLAND_DISPLAY") || (type && std::strcmp(type, "wayland") == 0);
}

} // namespace orvel
