// SPDX-License-Identifier: MIT
#pragma once

#include <QVariantList>

#include <optional>

namespace orvel {

// The desktop's on-screen top-level windows, front-most first, as neutral
// key/value entries (QVariantMap) with the keys:
//   "layer" (int: 0 for normal windows; docks, desktops, panels and other
//            non-normal types get a non-zero layer),
//   "ownerPID" (int, absent when the window does not say),
//   "alpha" (double 0...1, absent when the window does not say),
//   "number" (the X id of the client window),
//   "bounds" (QVariantMap with "X", "Y", "Width", "Height": the frame in the
//             top-left space, window-manager decorations included),
//   "ownerName" (string, absent when unknown).
// Nothing when the list cannot be read.
class WindowList {
public:
    virtual ~WindowList() = default;
    virtual std::optional<QVariantList> onScreenWindows() = 0;
};

} // namespace orvel
