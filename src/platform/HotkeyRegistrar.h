#pragma once

#include <cstdint>
#include <functional>

namespace orvel {

// System-wide key combinations. A registration names a stored virtual key
// code and Carbon modifier bits (the shortcut model's form) and an identifier
// chosen by the caller; presses arrive on the main thread as that identifier.
class HotkeyRegistrar {
public:
    virtual ~HotkeyRegistrar() = default;
    // Called on the main thread for every press of a registered combination.
    virtual void setPressHandler(std::function<void(std::uint32_t id)> handler) = 0;
    // False when the combination is taken by another program or refused.
    virtual bool registerHotkey(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) = 0;
    virtual void unregisterHotkey(std::uint32_t id) = 0;
};

} // namespace orvel
