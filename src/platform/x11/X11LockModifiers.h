// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace orvel {

// The modifier bits of the lock keys. Caps Lock is always Lock; Num Lock and
// Scroll Lock sit on whichever modifiers the keymap gives their keysyms (0
// when none), and move when the keymap changes.
struct X11LockModifiers {
    std::uint16_t numLock = 0;
    std::uint16_t scrollLock = 0;

    // Every bit a lock key may add to an event's state.
    std::uint16_t all() const { return XCB_MOD_MASK_LOCK | numLock | scrollLock; }
    // Each combination of the lock modifiers, the empty one included, without repeats.
    std::vector<std::uint16_t> combinations() const;

    // Reads the modifier and keyboard mappings (two round trips, sent together).
    static X11LockModifiers query(xcb_connection_t *conn);
};

} // namespace orvel
