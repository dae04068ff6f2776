// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace orvel {

// Where a virtual key code of the ANSI reference keyboard sits on a PC
// keyboard, as a Linux evdev code (an X keycode is that plus 8). Purely
// positional: the layout decides what the key prints. Nothing for codes
// with no PC counterpart.
std::optional<std::uint32_t> evdevCode(std::uint32_t virtualKeyCode);

// The reverse, for keys pressed on this machine.
std::optional<std::uint32_t> virtualKeyCode(std::uint32_t evdevCode);

} // namespace orvel
