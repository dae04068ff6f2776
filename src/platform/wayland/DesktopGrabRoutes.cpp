// SPDX-License-Identifier: MIT
#include "DesktopGrabRoutes.h"

#include <functional>
#include <utility>

namespace orvel {

std::optional<DesktopPicture> grabFromDesktop(const DesktopRect &area, std::string &why, const char **answered,
                                              bool *refused, const UserWait &userWait)
{
    using Route = std::function<std::optional<DesktopPicture>(const DesktopRect &, std::string &)>;
    // `refused` is passed only to the portal: when an earlier route gives the picture, it stays as
    // the caller set it.
    const std::pair<const char *, Route> routes[] = {
        {"screencopy", grabWithScreencopy},
        {"KWin", grabWithKWin},
        {"portal",
         [&](const DesktopRect &asked, std::string &reason) { return grabWithPortal(asked, reason, refused, userWait); }},
    };
    std::string reasons;
    // The first picture ends the loop, so later routes are not even asked.
    for (const auto &[name, grab] : routes) {
        std::string reason;
        if (std::optional<DesktopPicture> picture = grab(area, reason)) {
            if (answered)
                *answered = name;
            return picture;
        }
        reasons += (reasons.empty() ? "" : "; ") + std::string(name) + ": " + reason;
    }
    // Reached only when all three failed, as "screencopy: a; KWin: b; portal: c"; on success `why`
    // is left untouched.
    why = reasons;
    return std::nullopt;
}

} // namespace orvel
