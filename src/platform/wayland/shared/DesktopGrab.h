// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// A rectangle of the compositor's global layout, in logical pixels: what
// windows and outputs are placed in on a Wayland desktop.
struct DesktopRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A picture of the desktop taken through the compositor rather than read from
// an X server: 8-bit RGB, rows top-down, no padding. It may hold more pixels
// than the rectangle it shows when outputs are scaled.
struct DesktopPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t *row(int y) const { return rgb.data() + std::size_t(y) * std::size_t(width) * 3; }
};

// The routes a Wayland desktop offers, each nothing with a one-line reason
// in `why` when it is not there or fails.
// KWin's screenshot interface (needs the grant of Orvel's desktop entry).
std::optional<DesktopPicture> grabWithKWin(const DesktopRect &area, std::string &why);
// wlroots compositors' screencopy protocol.
std::optional<DesktopPicture> grabWithScreencopy(const DesktopRect &area, std::string &why);
// Told when a route starts (true) and stops (false) waiting for the user's
// answer to a question the desktop asks before its first picture (GNOME's
// "Allow Applications to Take Screenshots?"): that time is the user's, not
// the route's.
using UserWait = std::function<void(bool waiting)>;

// The desktop portal's Screenshot call, without its picker. Where the desktop
// asks the user first, the picture that follows the answer may show the
// question itself: it is taken again once the question has left the screen.
// Told through `userWait`, the route waits for the answer as long as the
// user takes; untold, as long as for any answer. `refused`, when given, is
// set when the desktop denies programs its screenshots (the user said no,
// now or before).
std::optional<DesktopPicture> grabWithPortal(const DesktopRect &area, std::string &why, bool *refused = nullptr,
                                             const UserWait &userWait = {});

} // namespace orvel
