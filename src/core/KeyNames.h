// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace orvel {

using KeyNameTable = std::map<std::uint32_t, QString>;

// Fixed names of the keys that print nothing (space, arrows, function keys…),
// by virtual key code, as Linux desktops write them, in the language of the
// installed translations (context "Shortcut", disambiguation "key").
KeyNameTable specialKeyNames();

// What the user's current keyboard layout prints on a key, by its evdev code,
// with no modifiers held; nothing when no layout can be read. Core knows no
// desktop: the platform layer hands its lookup in when a backend is made.
using LayoutLabelLookup = std::optional<QString> (*)(std::uint32_t evdevCode);
void setLayoutLabelLookup(LayoutLabelLookup lookup);

// A key's name for display: its fixed name, else what the current keyboard
// layout prints on it (upper-cased), else "#" and the code.
QString keyName(std::uint32_t keyCode);

} // namespace orvel
