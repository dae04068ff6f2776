// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InputMonitor.h"

#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;
struct xcb_get_pointer_mapping_reply_t;

namespace orvel {

class X11Connection;

// Left-button releases and key presses anywhere on the desktop, from XInput 2
// raw events selected on the root window of a connection of our own. Raw
// events take nothing away from the window they go to, so clicks and keys
// still reach their target. The connection lives while at least one monitor
// does; its events are read on the main thread. Keys with no place on the
// reference keyboard are not reported.
class XInputMonitor final : public GlobalInputMonitor {
public:
    XInputMonitor();
    ~XInputMonitor() override;
    XInputMonitor(const XInputMonitor &) = delete;
    XInputMonitor &operator=(const XInputMonitor &) = delete;

    Token addLeftMouseUpMonitor(std::function<void()> handler) override;
    Token addKeyDownMonitor(std::function<void(std::uint32_t keyCode)> handler) override;
    void removeMonitor(Token token) override;

private:
    struct Monitor {
        std::function<void()> mouseUp;             // set for mouse monitors
        std::function<void(std::uint32_t)> keyDown; // set for key monitors
    };

    Token add(Monitor monitor);
    bool connect();
    void disconnect();
    void readEvents();
    void dispatchRawEvent(const void *event);
    void leftMouseUp();
    bool releasedOverOwnWindow();
    void keyDown(std::uint32_t keyCode);
    void requestButtonMapping();
    void storeButtonMapping(const xcb_get_pointer_mapping_reply_t *mapping);
    void closeWhenUnused();

    std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::uint8_t xinputOpcode_ = 0;
    // Logical button of each physical one (raw events carry the physical
    // number; a left-handed user has swapped them).
    std::uint8_t buttonMap_[256] = {};
    std::uint8_t buttonMapLength_ = 0;
    std::map<Token, Monitor> monitors_;
    Token nextToken_ = 1;
    int dispatching_ = 0;
};

} // namespace orvel
