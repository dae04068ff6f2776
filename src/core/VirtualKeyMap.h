// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace orvel {

// The stored virtual key codes the program itself looks for (the shortcut
// text `21:6400` holds the same numbers: 21 is the key that carries 4).
namespace virtualKey {
inline constexpr std::uint32_t four = 21;
inline constexpr std::uint32_t five = 23;
inline constexpr std::uint32_t v = 9;
inline constexpr std::uint32_t deleteBackward = 51; // Backspace
inline constexpr std::uint32_t escape = 53;
inline constexpr std::uint32_t deleteForward = 117; // Delete
} // namespace virtualKey

// Where a virtual key code of the ANSI reference keyboard sits on a PC
// keyboard, as a Linux evdev code (an X keycode is that plus 8). Purely
// positional: the layout decides what the key prints. Nothing for codes
// with no PC counterpart.
std::optional<std::uint32_t> evdevCode(std::uint32_t virtualKeyCode);

// The reverse, for keys pressed on this machine.
std::optional<std::uint32_t> virtualKeyCode(std::uint32_t evdevCode);

} // namespace orvel
