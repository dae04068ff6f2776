// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orvel {

// A key named by its xkb keysym name ("minus", "s", "Print"), as Linux
// desktops show it in a shortcut: by the character it prints, upper-cased
// ("-", "S"), else by the name as given. Case does not matter in the name.
std::string shownKeysymName(const std::string &name);

} // namespace orvel
