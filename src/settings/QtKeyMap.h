// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace orvel {

// The virtual key code (ANSI reference keyboard position) a Qt key stands for,
// reading it the way a US layout prints its keys. Only needed for events that
// carry no hardware code, such as synthesised ones; keypad keys are told apart
// by Qt::KeypadModifier.
std::optional<std::uint32_t> virtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers);

// The virtual key code of a pressed key: from its X keycode (evdev + 8) when
// the event has one, which is right whatever the layout, else from its Qt key.
std::optional<std::uint32_t> virtualKeyOf(const QKeyEvent &event);

// Qt's modifier bit for a key that is itself a modifier (Shift, Control, Alt,
// Meta or Super), else none.
Qt::KeyboardModifier modifierOfKey(int key);
// Keys that only change the state of the others (modifiers and locks): never
// a shortcut's key.
bool isModifierKey(int key);

} // namespace orvel
