// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace orvel {

// Key codes handed to monitors are the stored virtual key codes of the
// shortcut model (virtualKey::escape, virtualKey::v...), whatever the layout.

// Events that go to other programs: left-button releases and key presses
// anywhere on the desktop, observed without taking them away from their
// target. Handlers run on the main thread.
class GlobalInputMonitor {
public:
    using Token = std::uint64_t; // 0: the platform refused the monitor
    virtual ~GlobalInputMonitor() = default;
    virtual Token addLeftMouseUpMonitor(std::function<void()> handler) = 0;
    virtual Token addKeyDownMonitor(std::function<void(std::uint32_t keyCode)> handler) = 0;
    // Unknown tokens are ignored.
    virtual void removeMonitor(Token token) = 0;
};

// Key presses sent to Orvel's own windows. A handler returns true to swallow
// the event, false to let it through.
class LocalKeyMonitor {
public:
    using Token = std::uint64_t; // 0: the platform refused the monitor
    virtual ~LocalKeyMonitor() = default;
    virtual Token addKeyDownMonitor(std::function<bool(std::uint32_t keyCode)> handler) = 0;
    virtual void removeMonitor(Token token) = 0;
};

} // namespace orvel
