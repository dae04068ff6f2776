// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace orvel {

// A running program as the desktop knows it: its top-level window and process.
struct RunningApplication {
    std::uint32_t window = 0;
    std::int64_t pid = 0; // 0 when the window does not say
    friend bool operator==(const RunningApplication &, const RunningApplication &) = default;
};

// The desktop around Orvel: which program is in front, and bringing one forward.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual std::optional<RunningApplication> frontApplication() = 0;
    virtual bool isActive(const RunningApplication &app) = 0;
    virtual void activate(const RunningApplication &app) = 0;
};

} // namespace orvel
