// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// One physical output as the X server lays it out: root-window pixels.
struct MonitorInfo {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool primary = false;
    std::string name;
};

struct RootPoint {
    int x = 0;
    int y = 0;
};

// Where the screens are and where the pointer is, read afresh at every call so
// that a display plugged in between two captures is seen.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // Primary first, then the others in the server's order.
    virtual std::vector<MonitorInfo> monitors() = 0;
    virtual std::optional<RootPoint> pointer() = 0;
};

} // namespace orvel
