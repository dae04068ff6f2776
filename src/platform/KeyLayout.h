// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <QString>

namespace orvel {

// Names a physical key in the user's current keyboard layout and group, with no
// modifiers held; nothing when no layout can be read.
class KeyLayout {
public:
    virtual ~KeyLayout() = default;
    virtual std::optional<QString> label(std::uint32_t evdevCode) = 0;
};

} // namespace orvel
