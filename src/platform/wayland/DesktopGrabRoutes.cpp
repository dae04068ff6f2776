// SPDX-License-Identifier: MIT
#include "DesktopGrabRoutes.h"

#include <utility>

namespace orvel {

std::optional<DesktopPicture> grabFromDesktop(const DesktopRect &area, std::string &why, const char **answered)
{
    using Route = std::optional<DesktopPicture> (*)(const DesktopRect &, std::string &);
    static const std::pair<const char *, Route> routes[] = {
        {"screencopy", grabWithScreencopy},
        {"KWin", grabWithKWin},
        {"portal", grabWithPortal},
    };
    std::string reasons;
    for (const auto &[name, grab] : routes) {
        std::string reason;
        if (std::optional<DesktopPicture> picture = grab(area, reason)) {
            if (answered)
                *answered = name;
            return picture;
        }
        reasons += (reasons.empty() ? "" : "; ") + std::string(name) + ": " + reason;
    }
    why = reasons;
    return std::nullopt;
}

} // namespace orvel
