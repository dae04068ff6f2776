// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <Qt>

#include <cstdint>

namespace orvel {

// Modifier bits of a stored Shortcut (the Carbon encoding). Any other bit is
// carried along but means nothing to the program.
namespace carbon {
inline constexpr std::uint32_t command = 0x0100;
inline constexpr std::uint32_t shift = 0x0200;
inline constexpr std::uint32_t alphaLock = 0x0400;
inline constexpr std::uint32_t option = 0x0800;
inline constexpr std::uint32_t control = 0x1000;
} // namespace carbon

// Modifier flags as keyboard events describe them (the Cocoa encoding), which
// the recorder and menu key equivalents work in.
using CocoaFlags = std::uint64_t;
namespace cocoa {
inline constexpr CocoaFlags capsLock = 0x10000;
inline constexpr CocoaFlags shift = 0x20000;
inline constexpr CocoaFlags control = 0x40000;
inline constexpr CocoaFlags option = 0x80000;
inline constexpr CocoaFlags command = 0x100000;
inline constexpr CocoaFlags numericPad = 0x200000;
inline constexpr CocoaFlags help = 0x400000;
inline constexpr CocoaFlags function = 0x800000;
} // namespace cocoa

// Only command, shift, option and control cross over; every other bit is dropped.
std::uint32_t carbonModifiers(CocoaFlags flags);
CocoaFlags cocoaModifiers(std::uint32_t carbonBits);

// Qt's modifiers as Cocoa flags: Meta (the Super key on X11) is command, Alt is option.
CocoaFlags cocoaFlags(Qt::KeyboardModifiers modifiers);

// The names of the set bits as Linux desktops write them, always in the order
// Ctrl, Alt, Shift, Super, each followed by "+" so that the key's name can
// follow directly ("Ctrl+Alt+Super+"); empty when none is set. In the
// language of the installed translations (context "Shortcut", disambiguation
// "modifier": "Strg+Alt+Super+" in German); the stored form never changes.
QString modifierGlyphs(std::uint32_t carbonBits);

} // namespace orvel
