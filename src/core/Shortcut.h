// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace orvel {

// A global shortcut: a virtual key code of the ANSI reference keyboard (a
// position, whatever the layout prints on it; 21 carries 4, 23 carries 5)
// and modifiers in Carbon bits (ModifierFlags.h). This is also the stored form,
// so settings files move between machines and layouts unchanged.
struct Shortcut {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;

    friend bool operator==(const Shortcut &, const Shortcut &) = default;
};

// The two global shortcuts of the program.
enum class ShortcutSlot { interactive, fullScreen };

// The settings key holding a slot's shortcut.
const QString &shortcutKey(ShortcutSlot slot);

// "keyCode:modifiers" in decimal. Empty pieces between colons are ignored; each
// number is an unsigned 32-bit decimal with an optional '+' (or "-0"); the
// modifiers must not be 0. Anything else gives nothing.
std::optional<Shortcut> parseShortcut(const std::optional<QString> &text);
// The same reading with modifiers of 0 kept, so that a caller can say what is missing.
std::optional<Shortcut> decodeShortcut(const QString &text);
QString storageString(Shortcut shortcut);

// What keeps a decoded shortcut from being one the program can register and
// the settings window could have recorded.
enum class ShortcutFault {
    none,
    unknownKey,       // no key of the key map, or a modifier or lock key itself
    unknownModifiers, // a bit other than Ctrl, Alt, Shift and Super
    noModifier,       // none of Ctrl, Alt and Super: Shift alone does not make a global shortcut
};
ShortcutFault shortcutFault(Shortcut shortcut);

// Ctrl+Alt+Super+4 for interactive capture, Ctrl+Alt+Super+5 for full screen.
Shortcut defaultShortcut(ShortcutSlot slot);
// The stored shortcut of a slot, read afresh; its default when missing or undecodable.
Shortcut shortcut(ShortcutSlot slot);
void setShortcut(Shortcut shortcut, ShortcutSlot slot);

// The modifiers' names followed by the key's name, e.g. Ctrl+Alt+Super+4.
QString displayString(Shortcut shortcut);

} // namespace orvel
