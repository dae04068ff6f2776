// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ScreenSource.h"

#include <functional>

namespace orvel {

// Outputs read from the compositor at every call, over a connection of the
// call's own (so any thread may ask). Wayland tells a client where the
// pointer is only over its own surfaces: the desktop's route says where it
// is, when it can.
class WaylandScreenSource final : public ScreenSource {
public:
    using PointerQuery = std::function<std::optional<RootPoint>()>;
    explicit WaylandScreenSource(PointerQuery pointer) : pointer_(std::move(pointer)) {}
    std::vector<MonitorInfo> monitors() override;
    std::optional<RootPoint> pointer() override { return pointer_ ? pointer_() : std::nullopt; }

private:
    PointerQuery pointer_;
};

} // namespace orvel
