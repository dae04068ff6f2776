// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// What a layout switcher does: locks the keyboard's group on the server of
// $DISPLAY. False when the server refuses or has no XKB.
bool lockKeyboardGroup(std::uint8_t group);
