// SPDX-License-Identifier: MIT
#include "KeysymNames.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace orvel {

// Looks the keysym up by name and returns its upper-cased character, falling back to the given
// name when the keysym is unknown or prints nothing visible, as with "Print" or "space".
std::string shownKeysymName(const std::string &name)
{
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (keysym == XKB_KEY_NoSymbol)
        return name;
    const std::uint32_t printed = xkb_keysym_to_utf32(keysym);
    if (printed <= 0x20 || printed == 0x7f)
        return name;
    char text[8] = {};
    // The count includes the closing NUL, so 1 or less means no text was written.
    if (xkb_keysym_to_utf8(xkb_keysym_to_upper(keysym), text, sizeof text) <= 1)
        return name;
    return text;
}

} // namespace orvel
