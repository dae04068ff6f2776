// SPDX-License-Identifier: MIT
#pragma once

#include "platform/wayland/shared/DesktopGrab.h"

#include <optional>
#include <string>

namespace orvel {

// The picture of `area` from the first desktop route that serves it, the
// cheapest first (screencopy, KWin, the portal); the program and the capture
// tool ask in the same order. Without a picture, `why` names each route
// tried with its reason; with one, `answered` (when given) names its route.
// `refused` and `userWait` go to the portal's route (grabWithPortal).
std::optional<DesktopPicture> grabFromDesktop(const DesktopRect &area, std::string &why,
                                              const char **answered = nullptr, bool *refused = nullptr,
                                              const UserWait &userWait = {});

} // namespace orvel
