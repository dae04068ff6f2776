// SPDX-License-Identifier: MIT
#pragma once

#include "WaylandDisplay.h"

#include <cstdint>
#include <memory>
#include <optional>

struct xkb_context;
struct xkb_keymap;

namespace orvel {

// The compositor's keyboard layout, as it hands it to every client with a
// keyboard (wl_keyboard.keymap), whether or not the client has the focus;
// kept up to date as the connection's events are read.
class WaylandKeymap {
public:
    // Asks for the keymap on this connection and waits for it.
    explicit WaylandKeymap(WaylandDisplay &display);
    ~WaylandKeymap();
    WaylandKeymap(const WaylandKeymap &) = delete;
    WaylandKeymap &operator=(const WaylandKeymap &) = delete;

    // The evdev code of the lowest key whose first level types the keysym in
    // the first layout (a client without the focus is not told which layout
    // is in use); nothing when there is no keymap or no such key.
    std::optional<std::uint32_t> evdevCode(std::uint32_t keysym) const;

private:
    struct Listeners;
    static void destroySeat(wl_seat *seat);
    static void destroyKeyboard(wl_keyboard *keyboard);
    struct ContextFree {
        void operator()(xkb_context *context) const;
    };
    struct KeymapFree {
        void operator()(xkb_keymap *keymap) const;
    };

    void takeKeymap(std::uint32_t format, int fd, std::uint32_t size);

    std::uint32_t capabilities_ = 0;
    std::unique_ptr<xkb_context, ContextFree> context_;
    std::unique_ptr<xkb_keymap, KeymapFree> keymap_;
    // The keyboard goes before the seat it came from.
    WaylandPtr<wl_seat, &WaylandKeymap::destroySeat> seat_;
    WaylandPtr<wl_keyboard, &WaylandKeymap::destroyKeyboard> keyboard_;
};

} // namespace orvel
