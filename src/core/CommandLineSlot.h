// SPDX-License-Identifier: MIT
#pragma once

#include "Shortcut.h"

#include <QString>

#include <optional>

namespace orvel {

// The capture a desktop's key binding starts when its command line runs
// Orvel's `capture-interactive` or `capture-screen` (by any path, after
// `env` and its settings, quoted or not); nothing for any other command.
std::optional<ShortcutSlot> commandLineSlot(const QString &commandLine);

} // namespace orvel
