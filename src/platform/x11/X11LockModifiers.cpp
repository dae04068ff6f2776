// SPDX-License-Identifier: MIT
#include "X11LockModifiers.h"

#include "X11Connection.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>

namespace orvel {

// Works out which modifier bits the lock keys use and which masks they can form. query matches the
// keycodes bound to Mod1 through Mod5 against the keyboard's keysym table and records the bits;
// combinations then expands them into the states a key grab has to cover. The bits are a snapshot
// of one keymap, so a keymap change calls for a new query.
std::vector<std::uint16_t> X11LockModifiers::combinations() const
{
    const std::uint16_t locks[] = {XCB_MOD_MASK_LOCK, numLock, scrollLock};
    std::vector<std::uint16_t> result;
    for (unsigned subset = 0; subset < 8; ++subset) {
        std::uint16_t mask = 0;
        for (unsigned i = 0; i < 3; ++i)
            if (subset & (1u << i))
                mask |= locks[i];
        // An absent lock is 0 and two locks may share a modifier, so subsets can repeat a mask:
        // numLock 0x10 with scrollLock 0 leaves 0, 0x02, 0x10 and 0x12.
        if (std::find(result.begin(), result.end(), mask) == result.end())
            result.push_back(mask);
    }
    return result;
}

X11LockModifiers X11LockModifiers::query(xcb_connection_t *conn)
{
    const xcb_setup_t *setup = xcb_get_setup(conn);
    const xcb_keycode_t first = setup->min_keycode;
    const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const auto modifierCookie = xcb_get_modifier_mapping(conn);
    const auto keyboardCookie = xcb_get_keyboard_mapping(conn, first, count);
    XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(xcb_get_modifier_mapping_reply(conn, modifierCookie, nullptr));
    XcbReply<xcb_get_keyboard_mapping_reply_t> keyboard(xcb_get_keyboard_mapping_reply(conn, keyboardCookie, nullptr));

    X11LockModifiers result;
    // On failure both locks stay 0, and combinations still covers Caps Lock.
    if (!modifiers || !keyboard || keyboard->keysyms_per_keycode == 0)
        return result;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int keysymCount = xcb_get_keyboard_mapping_keysyms_length(keyboard.get());
    const int perKeycode = keyboard->keysyms_per_keycode;
    const auto keycodeCarries = [&](xcb_keycode_t keycode, xcb_keysym_t wanted) {
        if (keycode < first)
            return false;
        // The table is flat and begins at the lowest keycode: with first 8 and 7 keysyms per
        // keycode, keycode 77 starts at index 483.
        const int start = (keycode - first) * perKeycode;
        for (int i = start; i < start + perKeycode && i < keysymCount; ++i)
            if (keysyms[i] == wanted)
                return true;
        return false;
    };

    const xcb_keycode_t *map = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int perModifier = modifiers->keycodes_per_modifier;
    // Shift, Lock and Control have fixed meanings; only Mod1..Mod5 can hold these locks.
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            // One row of perModifier slots per modifier, with 0 marking an unused slot; a match in
            // row 4 (Mod2) sets 1 << 4, or 0x10.
            const xcb_keycode_t keycode = map[modifier * perModifier + i];
            if (keycode == 0)
                continue;
            if (keycodeCarries(keycode, XKB_KEY_Num_Lock))
                result.numLock |= static_cast<std::uint16_t>(1u << modifier);
            if (keycodeCarries(keycode, XKB_KEY_Scroll_Lock))
                result.scrollLock |= static_cast<std::uint16_t>(1u << modifier);
        }
    }
    return result;
}

} // namespace orvel
