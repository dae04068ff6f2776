// SPDX-License-Identifier: MIT
#include "PlatformKind.h"

#include <QByteArray>

namespace orvel {

// Kept apart from the backends so that the command line can ask without
// linking any of them.
PlatformKind platformKind()
{
    const QByteArray chosen = qgetenv("ORVEL_PLATFORM");
    if (chosen == "x11")
        return PlatformKind::x11;
    if (chosen == "wayland")
        return PlatformKind::wayland;
    if (!qgetenv("WAYLAND_DISPLAY").isEmpty() || qgetenv("XDG_SESSION_TYPE") == "wayland")
        return PlatformKind::wayland;
    return PlatformKind::x11;
}

} // namespace orvel
