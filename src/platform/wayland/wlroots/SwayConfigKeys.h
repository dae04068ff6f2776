// SPDX-License-Identifier: MIT
#pragma once

#include "platform/HotkeyRegistrar.h"

namespace orvel {

// sway binds no keys for programs: the user's config runs Orvel's commands
// (bindsym ... exec orvel capture-screen). Registers nothing, and reads the
// config sway loaded, with the files it includes, to say which keys it binds.
class SwayConfigKeys final : public HotkeyRegistrar {
public:
    void setPressHandler(std::function<void(std::uint32_t)>) override {}
    bool registerHotkey(std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
    void unregisterHotkey(std::uint32_t) override {}
    // Read afresh: a reload of sway's config may have changed the keys.
    std::optional<DesktopKeys> desktopKeys() override;
};

} // namespace orvel
