// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace orvel {

// A stored shortcut as the GlobalShortcuts portal takes it: the XDG shortcut
// notation ("CTRL+ALT+LOGO+4": upper-case modifiers, then an xkb keysym
// name). The key is named as the reference US layout names its position,
// since the stored form is a position too.
struct PortalTrigger {
    // What the portal parses, as preferred_trigger.
    QString text;
    // A portal shortcut id made from the combination, e.g. "ctrl-alt-logo-4".
    QString id;
    // As the desktop shows it, e.g. "Ctrl+Alt+Super+4".
    QString display;
    // The four program modifiers in Carbon bits.
    std::uint32_t modifiers = 0;
    // The xkb keysym name, e.g. "4", "minus", "Prior".
    QString keysym;
};

// Nothing when the key has no PC counterpart or no modifier is held: a bare
// key would be taken from every other program.
std::optional<PortalTrigger> portalTrigger(std::uint32_t keyCode, std::uint32_t modifiers);

// Whether a portal's trigger_description ("Meta+Ctrl+Alt+4" from KDE, several
// joined by ", ") names this combination. Empty means unbound.
bool describesTrigger(const QString &description, const PortalTrigger &trigger);

} // namespace orvel
