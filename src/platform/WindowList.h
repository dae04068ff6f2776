// SPDX-License-Identifier: MIT
#pragma once

#include "WindowDescription.h"

#include <optional>
#include <vector>

namespace orvel {

// The desktop's on-screen top-level windows, front-most first. Nothing when
// the list cannot be read.
class WindowList {
public:
    virtual ~WindowList() = default;
    virtual std::optional<std::vector<WindowDescription>> onScreenWindows() = 0;
};

} // namespace orvel
