// SPDX-License-Identifier: MIT
#pragma once

#include "platform/wayland/shared/WaylandDisplay.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace orvel {

// A keyboard of Orvel's own on the compositor's seat (the virtual-keyboard
// protocol of wlroots compositors), on a connection of its own. It carries
// a plain US keymap Orvel uploads, so the key codes it sends mean the keys
// Orvel means whatever layout the user types with. Qt-free.
//
// Make it ahead of time: the compositor announces a new keyboard to the
// programs, and a key sent right after it appears can be lost.
class VirtualKeyboard {
public:
    // Nothing, with a one-line reason, when the compositor offers no such keyboard.
    static std::unique_ptr<VirtualKeyboard> create(std::string &why);
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard &) = delete;
    VirtualKeyboard &operator=(const VirtualKeyboard &) = delete;

    // Presses the keys (keysyms of the US layout) in order, the modifiers
    // they make held as the keymap says, and releases them in reverse; returns
    // once the compositor has handled them. False when a key is not on the
    // keymap or the connection broke.
    bool chord(const std::vector<std::uint32_t> &keysyms);

    // The connection's socket, for a reader of the events the compositor
    // sends meanwhile (seat changes), and the read itself; false once the
    // connection has broken.
    int fd() const;
    bool readEvents();
    bool broken() const;

private:
    VirtualKeyboard() = default;
    // The evdev code of the keysym's key in our keymap; 0 when it has none.
    std::uint32_t evdevCode(std::uint32_t keysym) const;
    void sendModifiers();

    struct XkbFree {
        void operator()(xkb_context *) const;
        void operator()(xkb_keymap *) const;
        void operator()(xkb_state *) const;
    };

    std::unique_ptr<WaylandDisplay> display_;
    std::unique_ptr<xkb_context, XkbFree> context_;
    std::unique_ptr<xkb_keymap, XkbFree> keymap_;
    std::unique_ptr<xkb_state, XkbFree> state_;
    void *seat_ = nullptr; // wl_seat
    zwp_virtual_keyboard_manager_v1 *manager_ = nullptr;
    zwp_virtual_keyboard_v1 *keyboard_ = nullptr;
};

} // namespace orvel
