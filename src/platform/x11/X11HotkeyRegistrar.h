// SPDX-License-Identifier: MIT
#pragma once

#include "X11LockModifiers.h"
#include "platform/HotkeyRegistrar.h"

#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;

namespace orvel {

class X11Connection;
class X11KeyGrab;

// Global hotkeys as passive key grabs on the root window, through a
// connection of our own whose events are read on the main thread. Each
// combination is grabbed with every state of Caps Lock, Num Lock and Scroll
// Lock, so it works whichever of them is on; a keymap change re-grabs
// everything, because the lock keys may have moved to other modifiers.
// Made on the main thread while the application object exists.
class X11HotkeyRegistrar final : public HotkeyRegistrar {
public:
    X11HotkeyRegistrar();
    ~X11HotkeyRegistrar() override;
    X11HotkeyRegistrar(const X11HotkeyRegistrar &) = delete;
    X11HotkeyRegistrar &operator=(const X11HotkeyRegistrar &) = delete;

    void setPressHandler(std::function<void(std::uint32_t id)> handler) override;
    bool registerHotkey(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) override;
    void unregisterHotkey(std::uint32_t id) override;

private:
    struct Registration {
        std::uint8_t keycode;
        std::uint16_t modifiers;
        // Empty when a re-grab after a keymap change was refused.
        std::unique_ptr<X11KeyGrab> grab;
    };

    bool connect();
    void readEvents();
    void keyPressed(std::uint8_t keycode, std::uint16_t state);
    void regrabAll();
    void readQueuedEventsSoon();

    std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::uint8_t xkbFirstEvent_ = 0;
    bool hasXkb_ = false;
    X11LockModifiers locks_;
    std::map<std::uint32_t, Registration> registrations_;
    std::function<void(std::uint32_t)> pressHandler_;
};

} // namespace orvel
